/*
 * Sends clips to the sound device and works out from game time whether they are still sounding.
 * Play and PlayOneShot record an end time, which isPlaying compares with the clock; Stop clears
 * it.
 */
#include "ui/AudioSource.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/Audio.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    engine::AudioDevice& device = engine::AudioDevice::Current();
    if (music) {
        device.SetMusicVolume(volume);
        device.PlayMusic(clip->name, loop);
    } else {
        device.PlayEffect(clip->name, volume);
    }
    looping_ = music && loop;
    playingUntil_ = engine::Time::time() + clip->length;
}

void AudioSource::Stop() {
    // The device has one music stream, so a source that is not playing must leave it alone.
    if (music && (looping_ || isPlaying())) engine::AudioDevice::Current().StopMusic();
    looping_ = false;
    playingUntil_ = -1;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& shot, float volumeScale) {
    if (!isActiveAndEnabled() || !shot) return;
    engine::AudioDevice::Current().PlayEffect(shot->name, std::clamp(volume * volumeScale, 0.0f, 1.0f));
    // The later end wins: a 0.5 s shot at 11 s keeps an end of 13 s.
    playingUntil_ = std::max(playingUntil_, engine::Time::time() + shot->length);
}

bool AudioSource::isPlaying() const { return looping_ || engine::Time::time() < playingUntil_; }

void AudioSource::OnDisable() { Stop(); }

NF_LISTED_FIELDS_DEFINE(AudioSource)
