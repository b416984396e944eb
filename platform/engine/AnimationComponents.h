#pragma once
// Registers the animation components with the template loader (ComponentRegistry), so
// that templates can name them: Animator, ParticleEffect, TweenAnimation. Safe to call more than once.
namespace engine {
void RegisterAnimationComponents();
}
