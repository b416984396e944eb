#pragma once
// A sound source of the scene: plays a clip on the sound device, either as the music
// stream (one at a time, may loop) or as effects mixed over each other. It knows it is
// playing until its last sound has run its length (a looping music until it is stopped).
#include <memory>

#include "platform/engine/Component.h"
#include "ui/AudioClip.h"

class AudioSource : public engine::FieldsT<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool music = false;  // the device's music stream rather than its effects
    float volume = 1;

    // "clip" is a name under "Sound/".
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("clip", s.clip...);
        v("loop", s.loop...);
        v("music", s.music...);
        v("volume", s.volume...);
    }

    AudioSource() = default;
    NF_LISTED_FIELDS(AudioSource);

    // Plays `clip` from its start (the music restarts).
    void Play();
    void Stop();
    // `shot` once, over whatever this source plays; not when the source is disabled.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& shot, float volumeScale = 1);
    bool isPlaying() const;


protected:
    void OnDisable() override;

private:
    double playingUntil_ = -1;  // game time the last sound ends
    bool looping_ = false;
};
