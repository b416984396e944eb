#include "platform/engine/Tween.h"
namespace engine {
namespace {
TweenManager* g_tweens = nullptr;
}
TweenManager::TweenManager() : previous_(g_tweens) { g_tweens = this; }
TweenManager::~TweenManager() {
    if (g_tweens == this) g_tweens = previous_;
}
TweenManager* TweenManager::Current() { return g_tweens; }
void TweenManager::Update(float) {}
void TweenManager::KillAll() {}
}  // namespace engine
