#pragma once
// Sounds by file name for the clicking buttons, through a pool of sound sources on the
// pool's object: the first source that is free plays the sound, and a new one is added
// only when every source is busy. The sound switch is not consulted.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"
#include "ui/AudioSource.h"
#include "ui/Singleton.h"

class AudioSourcePool : public engine::ComponentT<AudioSourcePool, Singleton<AudioSourcePool>> {
public:
    static constexpr const char* kTypeName = "AudioSourcePool";

    std::vector<engine::Ref<AudioSource>> mAudioSourceList;

    AudioSourcePool() = default;
    AudioSourcePool(const AudioSourcePool& o) : ComponentT(o), defaultPath_(o.defaultPath_) {}

    const std::string& defaultPath() const { return defaultPath_; }
    void SetDefaultPath(std::string path) { defaultPath_ = std::move(path); }

    // Plays defaultPath + filePath once ("btn_click.mp3" is looked for as "Sound/btn_click.mp3").
    void PlaySound(std::string_view filePath);

private:
    engine::Routine LoadAndPlay(std::string path);
    AudioSource* FreeSource();

    std::string defaultPath_ = "Sound/";
    std::mutex listLock_;  // load completions choose a source from here
};
