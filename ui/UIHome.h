#pragma once
// The home screen: coin balance and best classic score, and the ways into every mode, the
// trophies, the options, the shop and the leaderboard. No banner shows while it is up.
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIDialog.h"

class UIHome : public engine::FieldsT<UIHome, UIDialog> {
public:
    static constexpr const char* kTypeName = "UIHome";

    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::Button> btnDailyChallenge;
    engine::Ref<engine::Button> btnOptioin;
    engine::Ref<engine::Button> btnScoreRecord;
    engine::Ref<engine::Button> btnTrophyDisplay;
    engine::Ref<engine::Button> btnUIJigsaw;
    std::vector<engine::Ref<engine::Button>> btnsShop;
    engine::Ref<engine::Text> textBestScore;
    engine::Ref<engine::Text> textPlayerCoins;
    engine::Ref<engine::Image> imgPlayerRank;
    std::vector<engine::Ref<engine::GameObject>> gosTipPlayLevel;
    bool hasGameRecord = false;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("btnPlay", s.btnPlay...);
        v("btnDailyChallenge", s.btnDailyChallenge...);
        v("btnOptioin", s.btnOptioin...);
        v("btnScoreRecord", s.btnScoreRecord...);
        v("btnTrophyDisplay", s.btnTrophyDisplay...);
        v("btnUIJigsaw", s.btnUIJigsaw...);
        v("btnsShop", s.btnsShop...);
        v("textBestScore", s.textBestScore...);
        v("textPlayerCoins", s.textPlayerCoins...);
        v("imgPlayerRank", s.imgPlayerRank...);
        v("gosTipPlayLevel", s.gosTipPlayLevel...);
    }

    UIHome() = default;
    NF_LISTED_FIELDS(UIHome);

    void Show(bool playAnim) override;
    void Close(bool playAnim) override;
    void BackKey() override;

    void InitShow();
    void UpdateText();
    void StartGame();
    void ShowUITipOption();
    void OnBtnShowUITipShop();
    void OnBtnShowUIDailyChallenge();
    void OnBtnShowUITrophyDisplay();
    void OnBtnShowUIJigsaw();
    void OnBtnShowLeaderBoards();

    // While shown and not closing: the banner must stay hidden.
    bool BlocksBanner() const { return IsShow() && !IsClosing(); }

protected:
    void Start() override;

private:
    bool wired_ = false;
};
