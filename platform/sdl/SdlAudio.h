#pragma once
// Sound through SDL_mixer: one looping music stream and one-shot effects on a small pool
// of channels, over each other. Clips are "Sound/<name>" resources, loaded once and kept.
// Without an output device the game runs silently: one log line, every call harmless.
#include <string>
#include <vector>
#include <unordered_map>

#include "platform/engine/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudio : public AudioDevice {
public:
    // Now: opens the output at once. Later: leaves the output closed until Open(), so a
    // window's first frame does not wait for the sound device (ALSA's set-up alone takes
    // several milliseconds); clips preloaded and music started meanwhile are taken up then.
    enum class Start { Now, Later };
    // Installs itself as AudioDevice::Current().
    explicit SdlAudio(Start start = Start::Now);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayMusic(const std::string& name, bool loop) override;
    void StopMusic() override;
    void PlayEffect(const std::string& name, float volume = 1.0f) override;
    void PreloadEffect(const std::string& name) override;
    void SetMusicVolume(float volume) override;
    void SetEffectsVolume(float volume) override;
    bool audible() const override { return open_ && !dummy_; }

    // Opens the output left for later; nothing when it was opened already.
    void Open();
    bool open() const { return open_; }
    bool waiting() const { return waiting_; }
    size_t cachedClips() const { return chunks_.size(); }
    bool musicPlaying() const;

    static constexpr int kChannels = 8;

private:
    Mix_Chunk* Clip(const std::string& name);
    void OpenDevice();

    bool open_ = false;
    bool waiting_ = false;  // Start::Later until Open()
    // Asked for while waiting: clips to load and the music to start once open.
    std::vector<std::string> preloads_;
    std::string wantedMusic_;
    bool wantedLoop_ = false;
    bool dummy_ = false;
    bool subsystem_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    Mix_Music* music_ = nullptr;
    std::string musicName_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: known missing
};

}  // namespace engine
