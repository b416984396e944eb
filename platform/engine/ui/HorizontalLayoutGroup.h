/*
 * A row-direction variant: answering false to IsVertical makes the shared base lay children out
 * along x.
 */
#pragma once
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    static constexpr const char* kTypeName = "HorizontalLayoutGroup";

protected:
    bool IsVertical() const override { return false; }
};

}  // namespace engine
