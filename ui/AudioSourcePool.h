#pragma once
// Sounds by file name for the clicking buttons, through a pool of sound sources on the
// pool's object: the first source that is free plays the sound, and a new one is added
// only when every source is busy. The sound switch is not consulted.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Ref.h"
#include "ui/AudioSource.h"
#include "ui/Singleton.h"

class AudioSourcePool : public engine::FieldsT<AudioSourcePool, Singleton<AudioSourcePool>> {
public:
    static constexpr const char* kTypeName = "AudioSourcePool";

    std::vector<engine::Ref<AudioSource>> mAudioSourceList;

    // The sources are its own and are not copied.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("defaultPath", s.defaultPath_...);
    }

    AudioSourcePool() = default;
    NF_LISTED_FIELDS(AudioSourcePool);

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
