#pragma once
// The language list: one row per language of the term table, the current one selected and
// scrolled into view; choosing another switches every translated label at once.
#include <map>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "ui/UIFloatDialog.h"
#include "ui/UILanguageItem.h"

class UITipLanguage : public engine::FieldsT<UITipLanguage, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipLanguage";
    static constexpr const char* kItemResource = "ItemLanguage";
    static constexpr float mYOffset = 105;
    static constexpr int mPerPageItemCount = 5;
    // The list's visible height and the margin kept below it, for the scroll limit.
    static constexpr float kViewHeight = 800, kBottomMargin = 250;

    engine::Ref<engine::ScrollRect> mScrollRect;
    engine::Ref<engine::GameObject> languageManagerList;
    engine::Ref<engine::Button> closeButton;
    int selectedId = 0;
    engine::Ref<engine::ToggleGroup> mToggleGroup;
    std::vector<float> pagePositions;
    std::map<int, engine::Ref<UILanguageItem>> languageItems;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("mScrollRect", s.mScrollRect...);
        v("languageManagerList", s.languageManagerList...);
        v("closeButton", s.closeButton...);
    }

    UITipLanguage() = default;
    NF_LISTED_FIELDS(UITipLanguage);

    void InitShow();
    void OnItemSelected(int id);
    void SetItemToggle(int id, bool on);
    void OnBtnClose();
    UILanguageItem* Item(int id) const;
    // Where the list content is placed to show an item at `itemY` (its distance from the top).
    static float ScrollOffsetFor(float itemY, float contentHeight);

protected:
    void Start() override;

private:
    void BuildList();
    engine::Routine InitShowLater();
};
