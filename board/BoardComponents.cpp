/*
 * Adds the component types that board templates are built from to the shared registry, which has
 * to happen before a template such as the cell's is loaded.
 */
#include "board/BoardComponents.h"

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/UIComponents.h"
#include "ui/GameObjectPool.h"

void RegisterBoardComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterUIComponents();
    // The Has checks keep a type already in the registry from being registered again.
    if (!r.Has(engine::ParticleEffect::kTypeName)) r.Register<engine::ParticleEffect>();
    if (!r.Has(engine::Animator::kTypeName)) r.Register<engine::Animator>();
    r.Register<BlockMap>();
    r.Register<Block>();
    r.Register<BlockContainer>();
    r.Register<MainMap>();
    r.Register<SaveBox>();
    r.Register<GameObjectPool>();
}
