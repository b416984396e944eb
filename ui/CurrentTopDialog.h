#pragma once
// The view shown last that is still open: the one floating dialogs open over.
#include "platform/engine/Ref.h"
#include "ui/Singleton.h"

class ZeltoView;

class CurrentTopDialog : public engine::ComponentT<CurrentTopDialog, Singleton<CurrentTopDialog>> {
public:
    static constexpr const char* kTypeName = "CurrentTopDialog";

    // Null when nothing was shown yet or the top view is gone (or being destroyed).
    ZeltoView* GetCurrentTopDialog() const;
    void SetCurrentTopDialog(ZeltoView* view);

private:
    engine::Ref<ZeltoView> mCurrentTopDialog;
};
