#pragma once
// Sizes its own rect to what its content asks for (a text's measured size, a layout
// group's children), per axis.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"

namespace engine {

class ContentSizeFitter : public FieldsT<ContentSizeFitter> {
public:
    static constexpr const char* kTypeName = "ContentSizeFitter";
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("horizontal", s.horizontalFit...);
        v("vertical", s.verticalFit...);
    }

    ContentSizeFitter() = default;
    NF_LISTED_FIELDS(ContentSizeFitter);
    void SetLayout();

protected:
    void OnEnable() override { SetLayout(); }
};

// "PreferredSize" or "Unconstrained"; true and false stand for them.
template <>
struct FieldKind<ContentSizeFitter::FitMode> {
    static void Load(const nlohmann::json& j, PrefabContext& ctx, const char* name, ContentSizeFitter::FitMode& member);
    static std::string Describe(const ContentSizeFitter::FitMode& m) {
        return m == ContentSizeFitter::FitMode::PreferredSize ? "PreferredSize" : "Unconstrained";
    }
};

}  // namespace engine
