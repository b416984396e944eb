#pragma once
// The home screen's daily task button: opens today's task tip, and wears a badge while the
// task is neither done nor seen today.
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"

class ItemDailyTaskButton : public engine::FieldsT<ItemDailyTaskButton> {
public:
    static constexpr const char* kTypeName = "ItemDailyTaskButton";

    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> goBadge;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("button", s.button...);
        v("goBadge", s.goBadge...);
    }

    ItemDailyTaskButton() = default;
    NF_LISTED_FIELDS(ItemDailyTaskButton);

    void RefreshBadge();

protected:
    void Start() override;
    void Update() override;
};
