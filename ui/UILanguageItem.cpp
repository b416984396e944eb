/*
 * Ties a language row's name, selection mark and callback to its toggle, with Init as the entry
 * point that connects them.
 */
#include "ui/UILanguageItem.h"

#include "platform/engine/ui/ToggleGroup.h"

void UILanguageItem::ShowMark() {
    engine::Toggle* t = mToggle.Get();
    if (engine::GameObject* mark = selectedMark.Get()) mark->SetActive(t && t->isOn());
}

void UILanguageItem::SetLanguage(std::string language) {
    mLanguage = std::move(language);
    if (engine::Text* t = languageNameText.Get()) t->text = mLanguage;
}

void UILanguageItem::Init(int itemId, std::string language, std::function<void(int)> cb, engine::ToggleGroup* group) {
    id = itemId;
    callback = std::move(cb);
    SetLanguage(std::move(language));
    engine::Toggle* t = mToggle.Get();
    if (!t) return;
    t->SetGroup(group);
    ShowMark();
    // The listener reads callback and id when the toggle changes, so a repeated Init only replaces
    // them; a second listener would report each choice twice.
    if (listening_) return;
    listening_ = true;
    t->onValueChanged.AddListener([this](bool on) {
        ShowMark();
        // A row being switched off reports nothing.
        if (on && callback) callback(id);
    });
}

void UILanguageItem::SetToggle(bool on) {
    if (engine::Toggle* t = mToggle.Get()) t->SetIsOn(on);
}

NF_LISTED_FIELDS_DEFINE(UILanguageItem)
