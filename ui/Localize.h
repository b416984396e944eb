#pragma once
// A label that shows a term of the localisation table in the current language: it sets the
// Text on its object when it is enabled and again after every change of language.
//   { "type": "Localize", "term": "PUBLIC_TEXT_PLAY" }
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"

class Localize : public engine::FieldsT<Localize> {
public:
    static constexpr const char* kTypeName = "Localize";

    std::string term;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("term", s.term...);
    }

    Localize() = default;
    NF_LISTED_FIELDS(Localize);

    void SetTerm(std::string newTerm);
    // Writes the translation into the Text (nothing for an empty term).
    void OnLocalize();


protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};
