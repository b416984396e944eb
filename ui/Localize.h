#pragma once
// A label that shows a term of the localisation table in the current language: it sets the
// Text on its object when it is enabled and again after every change of language.
//   { "type": "Localize", "term": "PUBLIC_TEXT_PLAY" }
#include <string>

#include "platform/engine/Component.h"

class Localize : public engine::ComponentT<Localize> {
public:
    static constexpr const char* kTypeName = "Localize";

    std::string term;

    Localize() = default;
    Localize(const Localize& o) : ComponentT(o), term(o.term) {}

    void SetTerm(std::string newTerm);
    // Writes the translation into the Text (nothing for an empty term).
    void OnLocalize();

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};
