/*
 * Connects the option controls to the saved settings and to other dialogs. AddListener runs from
 * Start and is extended by the pause dialog; a flipped switch is saved at once. The language list
 * and score record open over this dialog, while the guide closes it first.
 */
#include "ui/UITipOption.h"

#include <string>

#include "progress/DataGameSettingSaver.h"
#include "ui/ScreenKit.h"
#include "services/AnalyticsEvents.h"
#include "services/ServiceHub.h"
#include "ui/UIControlStandIn.h"

void UITipOption::AddListener() {
    DataGameSettingSaver& settings = DataGameSettingSaver::Instance();
    // The saved switches first, the handlers after, so showing them changes nothing.
    if (engine::Toggle* t = ToggleMusic.Get()) {
        t->SetIsOnWithoutNotify(settings.GetMusicOn());
        t->onValueChanged.AddListener([this](bool on) { SetGameMusic(on); });
    }
    if (engine::Toggle* t = ToggleSound.Get()) {
        t->SetIsOnWithoutNotify(settings.GetSoundOn());
        t->onValueChanged.AddListener([this](bool on) { SetGameSound(on); });
    }
    ScreenKit::Wire(btnClose, [this] { OnBtnClose(); });
    ScreenKit::Wire(btnSetLanguage, [ctl = &Control()] {
        ScreenKit::Click();
        ctl->ShowUITipLanguage();
    });
    ScreenKit::Wire(btnScoreRecord, [ctl = &Control()] {
        ScreenKit::Click();
        ctl->ShowUITipScoreRecord();
    });
    ScreenKit::Wire(btnHowToPlay, [this] {
        ScreenKit::Click();
        ShowTutorial();
    });
}

void UITipOption::SetGameMusic(bool isOn) {
    ScreenKit::Click();
    // The audio manager may be absent; the choice is saved either way.
    if (AudioManager* a = AudioManager::Instance()) a->SetGameMusic(isOn);
    DataGameSettingSaver::Instance().SetGameMusic(isOn);
}

void UITipOption::SetGameSound(bool isOn) {
    ScreenKit::Click();
    DataGameSettingSaver::Instance().SetGameSound(isOn);
}

void UITipOption::OnBtnClose() {
    if (IsClosing()) return;
    ScreenKit::CloseSound();
    Close(true);
}

void UITipOption::ShowTutorial() {
    ZeltoView* parent = FloatParent();
    // The home screen stays open under the guide; another parent is closed.
    if (parent && parent != Control().GetUIHome()) parent->Close(true);
    // A virtual call: in the pause dialog it also releases the pause.
    OnBtnClose();
    Control().ShowUITipHelp();
}

void UITipOption::OnBtnBackToUITipChallengeMode() {
    if (ZeltoView* parent = FloatParent()) {
        // Replaced with an empty callback, so that whatever the parent was to do after closing
        // does not happen.
        parent->afterCloseCallback = [] {};
        parent->Close(true);
    }
    OnBtnClose();
}

void UITipOption::SetVideoPlay(bool isOn) {
    Services().analytics->LogOptionSetting(AnalyticsEvents::VideoReviveOption(isOn));
}

NF_LISTED_FIELDS_DEFINE(UITipOption)
