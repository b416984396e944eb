#pragma once
// Sizes its own rect to what its content asks for (a text's measured size, a layout
// group's children), per axis.
#include "platform/engine/Component.h"

namespace engine {

class ContentSizeFitter : public ComponentT<ContentSizeFitter> {
public:
    static constexpr const char* kTypeName = "ContentSizeFitter";
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;
    void SetLayout();

protected:
    void OnEnable() override { SetLayout(); }
};

}  // namespace engine
