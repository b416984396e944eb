/*
 * Plays sounds by file name on reusable sources. PlaySound starts a LoadAndPlay routine, which
 * gets the clip from the shared cache, then takes an idle source from FreeSource and plays on it.
 */
#include "ui/AudioSourcePool.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void AudioSourcePool::PlaySound(std::string_view filePath) {
    if (!isActiveAndEnabled()) {
        engine::Log::Warning("AudioSourcePool is not active; \"" + std::string(filePath) + "\" not played");
        return;
    }
    StartRoutine(LoadAndPlay(defaultPath_ + std::string(filePath)));
}

engine::Routine AudioSourcePool::LoadAndPlay(std::string path) {
    std::shared_ptr<const AudioClip> clip;
    bool loaded = false;
    // Local sound files load at once; the wait keeps callers free of that assumption.
    clip = AudioClip::Load(path);
    loaded = true;
    co_await engine::WaitUntil([&loaded] { return loaded; });
    if (!clip) co_return;
    // Locked only after the wait, so the mutex is not held while the routine is suspended.
    std::lock_guard<std::mutex> guard(listLock_);
    if (AudioSource* source = FreeSource()) {
        source->clip = clip;
        source->loop = false;
        source->volume = 1;
        source->Play();
    }
}

AudioSource* AudioSourcePool::FreeSource() {
    // Entries of destroyed sources go first, because the loop below dereferences each one.
    std::erase_if(mAudioSourceList, [](const engine::Ref<AudioSource>& s) { return !s; });
    for (auto& s : mAudioSourceList)
        if (!s->isPlaying()) return s.Get();
    AudioSource* made = gameObject()->AddComponent<AudioSource>();
    mAudioSourceList.emplace_back(made);
    return made;
}

NF_LISTED_FIELDS_DEFINE(AudioSourcePool)
