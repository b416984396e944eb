/*
 * Keeps a Text in step with its term. Enabling adds a language listener and translates at once,
 * disabling removes it; a term set while inactive is only stored and appears on the next enable.
 */
#include "ui/Localize.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Text.h"

void Localize::SetTerm(std::string newTerm) {
    term = std::move(newTerm);
    if (isActiveAndEnabled()) OnLocalize();
}

void Localize::OnLocalize() {
    if (term.empty()) return;
    auto* label = gameObject()->GetComponent<engine::Text>();
    if (!label) {
        engine::Log::Error("Localize on \"" + gameObject()->Path() + "\" has no Text for \"" + term + "\"");
        return;
    }
    label->text = engine::Localization::Translate(term);
}

void Localize::OnEnable() {
    // Zero means not registered, so a repeated enable adds no second listener.
    if (listener_ == 0) {
        engine::Ref<Localize> self = this;
        listener_ = engine::Localization::AddListener([self] {
            // Goes through the Ref because the component may be gone by then.
            if (Localize* l = self.Get(); l && l->isActiveAndEnabled()) l->OnLocalize();
        });
    }
    OnLocalize();
}

void Localize::OnDisable() {
    if (listener_ != 0) engine::Localization::RemoveListener(listener_);
    listener_ = 0;
}

void Localize::OnDestroy() { OnDisable(); }

NF_LISTED_FIELDS_DEFINE(Localize)
