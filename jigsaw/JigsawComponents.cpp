/*
 * Registers the jigsaw component types with the engine's registry once, taking the presence of
 * PieceContainer as the sign that the set is already there.
 */
#include "jigsaw/JigsawComponents.h"

#include "jigsaw/PieceContainer.h"
#include "jigsaw/UIJigsaw.h"
#include "platform/engine/Prefab.h"

void RegisterJigsawComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    if (r.Has(PieceContainer::kTypeName)) return;
    r.Register<PieceContainer>();
    r.Register<UIJigsaw>();
    r.Register<ItemJigsawLevel>();
    r.Register<ItemPageFooter>();
    r.Register<ScrollViewController>();
    r.Register<UIJigsawAccount>();
    r.Register<UIJigsawLockTip>();
}
