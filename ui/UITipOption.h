#pragma once
// The options: music and sound switches (saved at once), and the ways to the language list,
// the statistics and the guide.
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Toggle.h"
#include "ui/UIFloatDialog.h"

class UITipOption : public engine::ComponentT<UITipOption, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipOption";

    engine::Ref<engine::Toggle> ToggleMusic;
    engine::Ref<engine::Toggle> ToggleSound;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnSetLanguage;
    engine::Ref<engine::Button> btnScoreRecord;
    // The guide button of the layout (ShowTutorial); may be absent.
    engine::Ref<engine::Button> btnHowToPlay;

    UITipOption() = default;
    UITipOption(const UITipOption& o)
        : ComponentT(o), ToggleMusic(o.ToggleMusic), ToggleSound(o.ToggleSound), btnClose(o.btnClose),
          btnSetLanguage(o.btnSetLanguage), btnScoreRecord(o.btnScoreRecord),
          btnHowToPlay(o.btnHowToPlay) {}

    virtual void AddListener();
    virtual void OnBtnClose();
    void BackKey() override { OnBtnClose(); }

    void SetGameMusic(bool isOn);
    void SetGameSound(bool isOn);
    void ShowTutorial();
    void OnBtnBackToUITipChallengeMode();
    void SetVideoPlay(bool isOn);

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override { AddListener(); }
};
