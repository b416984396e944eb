#include "ui/UIControlStandIn.h"

#include "platform/engine/Log.h"

UIControlStandIn& UIControlStandIn::Get() {
    static UIControlStandIn none;
    return current_ ? *current_ : none;
}

UIControlStandIn* UIControlStandIn::Set(UIControlStandIn* control) {
    UIControlStandIn* old = current_;
    current_ = control;
    return old;
}

void UIControlStandIn::Missing(const std::string& what) { engine::Log::Info(what + ": no screen control to open it"); }
