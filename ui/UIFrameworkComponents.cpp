/*
 * Fills the component registry with the engine's UI and animation types and then the classes of
 * ui/, so that templates naming them can be instantiated. Nothing is kept here; the registry
 * singleton holds the result, so this has to run before the first template using these types is
 * made.
 */
#include "ui/UIFrameworkComponents.h"

#include "platform/engine/AnimationComponents.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/UIComponents.h"
#include "ui/AnimationController.h"
#include "ui/AudioManager.h"
#include "ui/AudioSource.h"
#include "ui/AudioSourcePool.h"
#include "ui/CurrentTopDialog.h"
#include "ui/DestroyByDelay.h"
#include "ui/Localize.h"
#include "ui/UIButton.h"
#include "ui/UIDialog.h"
#include "ui/UIFloatDialog.h"
#include "ui/ZeltoCommonMsgDialog.h"
#include "ui/ZeltoFloatDialog.h"
#include "ui/ZeltoView.h"

void RegisterUIFrameworkComponents() {
    engine::RegisterUIComponents();
    engine::RegisterAnimationComponents();
    auto& r = engine::ComponentRegistry::Instance();
    // Each class has its own entry, the base UIDialog as well as the UIFloatDialog derived from
    // it.
    r.Register<ZeltoView>();
    r.Register<UIDialog>();
    r.Register<UIFloatDialog>();
    r.Register<ZeltoFloatDialog>();
    r.Register<ZeltoCommonMsgDialog>();
    r.Register<CurrentTopDialog>();
    r.Register<UIButton>();
    r.Register<AudioSource>();
    r.Register<AudioManager>();
    r.Register<AudioSourcePool>();
    r.Register<AnimationController>();
    r.Register<DestroyByDelay>();
    r.Register<Localize>();
}
