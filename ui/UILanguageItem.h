#pragma once
// One row of the language list: the language's name and its switch in the list's group.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

class UILanguageItem : public engine::FieldsT<UILanguageItem> {
public:
    static constexpr const char* kTypeName = "UILanguageItem";

    int id = 0;  // from 1
    engine::Ref<engine::Text> languageNameText;
    engine::Ref<engine::Toggle> mToggle;
    std::function<void(int)> callback;
    // The layout's selection look (with its children), shown exactly while the toggle is on;
    // may be absent.
    engine::Ref<engine::GameObject> selectedMark;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("languageNameText", s.languageNameText...);
        v("mToggle", s.mToggle...);
        v("selectedMark", s.selectedMark...);
    }

    UILanguageItem() = default;
    NF_LISTED_FIELDS(UILanguageItem);

    const std::string& GetLanguage() const { return mLanguage; }
    void SetLanguage(std::string language);
    // Id, selection callback, name and group; switching the toggle on calls back with the id.
    void Init(int itemId, std::string language, std::function<void(int)> cb, engine::ToggleGroup* group);
    void SetToggle(bool on);

private:
    void ShowMark();
    std::string mLanguage;
    bool listening_ = false;
};
