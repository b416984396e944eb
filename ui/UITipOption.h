#pragma once
// The options: music and sound switches (saved at once), and the ways to the language list,
// the statistics and the guide.
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Toggle.h"
#include "ui/UIFloatDialog.h"

class UITipOption : public engine::FieldsT<UITipOption, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipOption";

    engine::Ref<engine::Toggle> ToggleMusic;
    engine::Ref<engine::Toggle> ToggleSound;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnSetLanguage;
    engine::Ref<engine::Button> btnScoreRecord;
    // The guide button of the layout (ShowTutorial); may be absent.
    engine::Ref<engine::Button> btnHowToPlay;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("ToggleMusic", s.ToggleMusic...);
        v("ToggleSound", s.ToggleSound...);
        v("btnClose", s.btnClose...);
        v("btnSetLanguage", s.btnSetLanguage...);
        v("btnScoreRecord", s.btnScoreRecord...);
        v("btnHowToPlay", s.btnHowToPlay...);
    }

    UITipOption() = default;
    NF_LISTED_FIELDS(UITipOption);

    virtual void AddListener();
    virtual void OnBtnClose();
    void BackKey() override { OnBtnClose(); }

    void SetGameMusic(bool isOn);
    void SetGameSound(bool isOn);
    void ShowTutorial();
    void OnBtnBackToUITipChallengeMode();
    void SetVideoPlay(bool isOn);

protected:
    void Start() override { AddListener(); }
};
