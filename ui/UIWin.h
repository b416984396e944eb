#pragma once
// The end of a classic game: the score and the best score, one revive for a rewarded video,
// a new game, or the way home. The back key is ignored: the player must choose.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "services/AnalyticsEvents.h"
#include "ui/UIFloatDialog.h"

class UIWin : public engine::FieldsT<UIWin, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UIWin";
    static constexpr const char* RVEvent_CoinsRevived = "CoinsRevived";
    static constexpr const char* kReviveTag = AnalyticsEvents::kTagRevive;

    engine::Ref<engine::Text> textScore;
    engine::Ref<engine::Text> textBestSocre;  // may be absent
    engine::Ref<engine::Button> btnAdRevive;
    engine::Ref<engine::Button> btnCoinRevive;
    engine::Ref<engine::Button> btnNewGame;
    engine::Ref<engine::Button> btnBackHome;
    // Where the new-best layout shows the trophy; the dialog's centre when absent.
    engine::Ref<engine::GameObject> trophyStage;
    int gettingTrophyId = -1;
    bool hasNewRecord = false;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("textScore", s.textScore...);
        v("textBestSocre", s.textBestSocre...);
        v("btnAdRevive", s.btnAdRevive...);
        v("btnCoinRevive", s.btnCoinRevive...);
        v("btnNewGame", s.btnNewGame...);
        v("btnBackHome", s.btnBackHome...);
        v("trophyStage", s.trophyStage...);
    }

    UIWin() = default;
    NF_LISTED_FIELDS(UIWin);

    void SetGetTrophyId(int id) { gettingTrophyId = id; }
    void SetData(bool newRecord) { hasNewRecord = newRecord; }

    void BeforeShow() override;
    void AfterShow() override;
    void BackKey() override {}

    void OnBtnNewGame();
    void OnBtnShowUIHome();
    void OnBtnWatchAdRevive();
    void OnBtnUseCoinsRevive();
    // The trophy of the rank this game reached, over the dialog; nothing when it reached
    // none (-1). The argument is not used.
    void PlayNewBestGettingTrophyAnim(int trophyId);

protected:
    void Start() override;

private:
    // Reports the finished classic game to the analytics.
    void FinishGame();
    bool busy_ = false;  // a button already chose what happens next
};
