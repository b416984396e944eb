/*
 * Registers the three types in the shared ComponentRegistry; run it before loading templates that
 * use them.
 */
#include "platform/engine/AnimationComponents.h"

#include "platform/engine/Animator.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/TweenAnimation.h"

namespace engine {

void RegisterAnimationComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<Animator>();
    r.Register<ParticleEffect>();
    r.Register<TweenAnimation>();
}

}  // namespace engine
