/*
 * Picks the vertical axis for the shared layout code in the base class, which asks through
 * IsVertical().
 */
#pragma once
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    static constexpr const char* kTypeName = "VerticalLayoutGroup";

protected:
    bool IsVertical() const override { return true; }
};

}  // namespace engine
