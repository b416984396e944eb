#pragma once
// Sound in the browser through Web Audio: the page decodes each clip file once and plays it
// on an effects bus (at most eight at a time, the oldest giving way) or as the music. Browsers
// start audio only after the player's first tap or key, so sound begins from then on.
#include <string>

#include "platform/engine/Audio.h"

namespace engine {

class WebAudio : public AudioDevice {
public:
    WebAudio();
    void PlayMusic(const std::string& name, bool loop) override;
    void StopMusic() override;
    void PlayEffect(const std::string& name, float volume) override;
    void PreloadEffect(const std::string& name) override;
    void SetMusicVolume(float volume) override;
    void SetEffectsVolume(float volume) override;
    bool audible() const override { return available_; }

private:
    bool available_ = false;
};

}  // namespace engine
