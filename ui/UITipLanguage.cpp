/*
 * Fills the language list and applies the player's choice. Start hides the template's own rows,
 * BuildList makes a row for each language, and InitShow, run a moment later, switches on the
 * current language's row and scrolls to it. Rows report taps by id to OnItemSelected, which finds
 * them again in languageItems.
 */
#include "ui/UITipLanguage.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Localization.h"
#include "platform/engine/Prefab.h"
#include "ui/LanguageSetting.h"
#include "ui/ScreenKit.h"

void UITipLanguage::Start() {
    engine::ToggleGroup* group = gameObject()->GetComponent<engine::ToggleGroup>();
    if (!group) group = gameObject()->AddComponent<engine::ToggleGroup>();
    mToggleGroup = group;
    ScreenKit::Wire(closeButton, [this] { OnBtnClose(); });
    // Has to come before BuildList, which adds its rows to the same parent; afterwards it would
    // hide those too.
    if (engine::GameObject* list = languageManagerList.Get())
        for (size_t i = 0; i < list->childCount(); ++i) list->GetChild(i)->SetActive(false);
    BuildList();
    StartRoutine(InitShowLater());
}

void UITipLanguage::BuildList() {
    engine::GameObject* list = languageManagerList.Get();
    if (!list) {
        engine::Log::Error("UITipLanguage: no list to fill");
        return;
    }
    int id = 1;
    for (const std::string& language : engine::Localization::Languages()) {
        engine::GameObject* go = engine::Prefabs::Instantiate(kItemResource, list);
        // Ends the whole build, as the remaining rows would need the same prefab.
        if (!go) return;  // logged by the loader
        go->transform().SetLocalPosition({0, 0, 0});
        go->transform().localScale = {1, 1, 1};
        UILanguageItem* item = go->GetComponent<UILanguageItem>();
        if (!item) {
            engine::Log::Error("Prefabs/ItemLanguage has no UILanguageItem");
            engine::GameObject::Destroy(go);
            continue;
        }
        go->name = "ItemLanguage" + std::to_string(id);
        item->Init(id, language, [this](int selected) { OnItemSelected(selected); }, mToggleGroup.Get());
        languageItems[id] = item;
        // Raised only for a finished row, so ids run from 1 without gaps and 0 stays free for
        // "nothing selected".
        ++id;
    }
}

engine::Routine UITipLanguage::InitShowLater() {
    // InitShow reads row positions and the content height, so it waits until the new rows have had
    // time to settle.
    co_await engine::WaitSeconds(0.1f);
    InitShow();
}

UILanguageItem* UITipLanguage::Item(int id) const {
    auto it = languageItems.find(id);
    return it == languageItems.end() ? nullptr : it->second.Get();
}

// With a content height of 1500 the limit is 1500 - 800 - 250 = 450: an item at 300 gives 195, one
// at 900 gives 795 and is cut to 450. A height of 900 makes the limit -150, which ends as 0.
float UITipLanguage::ScrollOffsetFor(float itemY, float contentHeight) {
    float offset = itemY > mYOffset ? itemY - mYOffset : 0;
    // Never past the end of the list, and never above its start when the list is short.
    offset = std::min(offset, contentHeight - kViewHeight - kBottomMargin);
    return std::max(offset, 0.0f);
}

void UITipLanguage::InitShow() {
    const std::string& current = engine::Localization::CurrentLanguage();
    for (auto& [id, ref] : languageItems) {
        UILanguageItem* item = ref.Get();
        if (!item || item->GetLanguage() != current) continue;
        SetItemToggle(id, true);
        engine::GameObject* content = languageManagerList.Get();
        if (!content) return;
        // The scroll offset needs a distance from the top, whatever the sign of the row's y.
        const float y = std::fabs(item->transform().anchoredPosition.y);
        const float offset = ScrollOffsetFor(y, content->transform().rect().height);
        engine::Vec2 pos = content->transform().anchoredPosition;
        content->transform().anchoredPosition = {pos.x, offset};
        return;
    }
}

void UITipLanguage::SetItemToggle(int id, bool on) {
    if (UILanguageItem* item = Item(id)) item->SetToggle(on);
}

void UITipLanguage::OnItemSelected(int id) {
    ScreenKit::Click();
    // A second tap on the chosen row only clicks. The first tap always gets past this, because ids
    // start at 1.
    if (id == selectedId) return;
    UILanguageItem* item = Item(id);
    if (!item) return;
    item->SetToggle(true);
    selectedId = id;
    if (engine::Localization::HasLanguage(item->GetLanguage())) LanguageSetting::Choose(item->GetLanguage());
}

void UITipLanguage::OnBtnClose() {
    if (IsClosing()) return;
    ScreenKit::CloseSound();
    Close(true);
}

NF_LISTED_FIELDS_DEFINE(UITipLanguage)
