#pragma once
// The pause dialog: the options with resume, restart and home. The game screen pauses the
// round as it opens it; however the dialog goes (a button, the back key, being closed or
// destroyed by something else), the round it paused is unpaused once.
#include "ui/UITipOption.h"

class UITipPause : public engine::FieldsT<UITipPause, UITipOption> {
public:
    static constexpr const char* kTypeName = "UITipPause";
    static constexpr const char* kInterstitialSetting = "show_inti_back_home";

    engine::Ref<engine::Button> btnHome;
    engine::Ref<engine::Button> btnRestart;
    engine::Ref<engine::Button> btnResume;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("btnHome", s.btnHome...);
        v("btnRestart", s.btnRestart...);
        v("btnResume", s.btnResume...);
    }

    UITipPause() = default;
    NF_LISTED_FIELDS(UITipPause);

    void AddListener() override;
    void OnBtnClose() override;
    void OnBtnShowUIHome();
    void OnBtnRestartGame();

    // Ends the pause this dialog stands for; later calls do nothing.
    void ReleasePause();
    bool HoldsPause() const { return pauseHeld_; }

protected:
    void Awake() override { pauseHeld_ = true; }
    void BeforeClose() override { ReleasePause(); }
    void OnDestroy() override { ReleasePause(); }

private:
    void MaybeShowInterstitial();
    bool pauseHeld_ = false;
    bool leaving_ = false;  // home or restart was chosen
};
