#pragma once
// The sound output as game code sees it. A backend installs its device at start-up; until
// then (unit tests, a machine without sound) the silent device answers every call.
// Clip names are resource names under "Sound/" ("bgm", "btn_click.mp3"); the extension is
// optional and the file found may have another one.
#include <string>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void PlayMusic(const std::string& name, bool loop) {}
    virtual void StopMusic() {}
    virtual void PlayEffect(const std::string& name, float volume = 1.0f) {}
    // Loads an effect ahead of its first play, so that play costs no file read mid-game.
    virtual void PreloadEffect(const std::string& name) {}
    virtual void SetMusicVolume(float volume) {}
    virtual void SetEffectsVolume(float volume) {}
    // False for the silent device and for a backend that found no output.
    virtual bool audible() const { return false; }

    // The installed device, or the silent one.
    static AudioDevice& Current();
    // Installs a device (not owned); null goes back to the silent one.
    static void SetCurrent(AudioDevice* device);
};

}  // namespace engine
