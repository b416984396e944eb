#pragma once
// The calendar's key: what a day's marks and a month's crown mean. It only closes.
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "ui/UIFloatDialog.h"

class UITipCalendar : public engine::FieldsT<UITipCalendar, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipCalendar";
    static constexpr const char* kResource = "UITipCalendar";

    engine::Ref<engine::Button> closeBtn;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("closeBtn", s.closeBtn...);
    }

    UITipCalendar() = default;
    NF_LISTED_FIELDS(UITipCalendar);

protected:
    void Start() override;
};
