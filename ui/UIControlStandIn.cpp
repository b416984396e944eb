/*
 * Supplies one shared fallback control, built on first use, and its log message.
 */
#include "ui/UIControlStandIn.h"

#include "platform/engine/Log.h"

UIControlStandIn& UIControlStandIn::None() {
    static UIControlStandIn none;
    return none;
}

void UIControlStandIn::Missing(const std::string& what) { engine::Log::Info(what + ": no screen control to open it"); }
