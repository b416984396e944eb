#pragma once
// What UI roles an object's components play (graphics, mask, groups, canvas, layouts),
// remembered per object so that the per-frame walks do not repeat dynamic casts. An
// entry is reused only while the object's components are the same objects of the same
// types, so it is always exact; entries of objects not seen for a while are dropped.
#include <typeinfo>
#include <vector>

#include "platform/engine/GameObject.h"

namespace engine {

class Graphic;
class Mask;
class CanvasGroup;
class Canvas;
class LayoutGroup;
class ContentSizeFitter;
class LayoutElement;
class ILayoutElement;

struct UINode {
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<Canvas*> canvases;
    std::vector<LayoutGroup*> layouts;
    std::vector<ContentSizeFitter*> fitters;
    std::vector<std::pair<Component*, ILayoutElement*>> sizeSources;
    LayoutElement* layoutElement = nullptr;
    Mask* mask = nullptr;

    // Cache bookkeeping.
    std::vector<std::pair<const Component*, const std::type_info*>> key;
    uint64_t seen = 0;
};

class UINodeCache {
public:
    // The reference stays valid until the next NextPass().
    static const UINode& Of(const GameObject& obj);
    // Called once per walk of the tree; ages out entries of objects no longer seen.
    static void NextPass();
};

}  // namespace engine
