/*
 * Keeps one process-wide device pointer; while it is null, callers get a function-local silent
 * instance instead.
 */
#include "platform/engine/Audio.h"

namespace engine {
namespace {
AudioDevice* g_device = nullptr;
}  // namespace

AudioDevice& AudioDevice::Current() {
    static AudioDevice silent;
    return g_device ? *g_device : silent;
}

void AudioDevice::SetCurrent(AudioDevice* device) { g_device = device; }

}  // namespace engine
