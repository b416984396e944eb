/*
 * Hands the UI component types to the component registry in one call. Register is a template
 * instantiated for each type listed, which is why the full headers are included here rather than
 * forward declarations.
 */
#include "platform/engine/ui/UIComponents.h"

#include "platform/engine/Prefab.h"
#include "platform/engine/ui/BoxCollider2D.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/ScaleToFit.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"

namespace engine {

// Call this before loading templates that use these components. A new UI component needs both its
// include above and a line here. Shared bases such as Selectable, Graphic and LayoutGroup are left
// out; the list holds the concrete types built on them.
void RegisterUIComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<Canvas>();
    r.Register<CanvasScaler>();
    r.Register<CanvasGroup>();
    r.Register<Image>();
    r.Register<Text>();
    r.Register<Button>();
    r.Register<Toggle>();
    r.Register<ToggleGroup>();
    r.Register<Slider>();
    r.Register<ScrollRect>();
    r.Register<Mask>();
    r.Register<HorizontalLayoutGroup>();
    r.Register<VerticalLayoutGroup>();
    r.Register<GridLayoutGroup>();
    r.Register<ContentSizeFitter>();
    r.Register<ScaleToFit>();
    r.Register<LayoutElement>();
    r.Register<BoxCollider2D>();
    r.Register<EventSystem>();
}

}  // namespace engine
