/*
 * Fills the clip fields, prepares the two sources and routes each named sound to the right one.
 * Awake has to run first: until then the sources may be empty, and SetGameMusic and PlayEffect do
 * nothing without theirs. The PlayIn methods defined here pass their clip to PlayEffect, which
 * checks the sound switch and plays on mSound, while SetGameMusic starts and stops mMusic.
 */
#include "ui/AudioManager.h"

#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "progress/DataGameSettingSaver.h"

namespace {
constexpr int kMaxComboClips = 32;

// Calls f(name, clip) for every single clip of the list (not the sources, not mCombos).
template <class F>
void ForEachClip(AudioManager& m, F&& f) {
    // Fields is given one object, so the visitor gets one member per name; the type test drops the
    // sources and the list at compile time.
    AudioManager::Fields(
        [&](const char* name, auto& member) {
            if constexpr (std::is_same_v<std::decay_t<decltype(member)>, AudioManager::Clip>) f(name, member);
        },
        m);
}
}  // namespace

void AudioManager::Awake() {
    // Clips the scene left unset are the sound files named after their fields.
    ForEachClip(*this, [](const char* name, Clip& clip) {
        if (!clip) clip = AudioClip::Load(std::string("Sound/") + name);
    });
    if (mCombos.empty())
        for (int i = 0; i < kMaxComboClips; ++i) {
            // Numbers start at 0 and the first gap ends the list: with files 0, 1 and 3, two clips
            // are loaded. The load is quiet because a miss is the normal end.
            Clip c = AudioClip::Load("Sound/mCombos" + std::to_string(i), true);
            if (!c) break;
            mCombos.push_back(c);
        }
    // The effects belong to the scene, as its other assets do: loaded with it, not on the first
    // clear or game over in the middle of play.
    engine::AudioDevice& device = engine::AudioDevice::Current();
    ForEachClip(*this, [&](const char*, const Clip& c) {
        // mBGM goes to the music stream, not the effects, so it is not preloaded here.
        if (c && c != mBGM) device.PreloadEffect(c->name);
    });
    for (const Clip& c : mCombos) device.PreloadEffect(c->name);
    if (!mMusic) {
        engine::GameObject* go = engine::GameObject::Create("Music", gameObject());
        AudioSource* s = go->AddComponent<AudioSource>();
        s->music = true;
        s->loop = true;
        s->clip = mBGM;
        mMusic = s;
    }
    if (!mSound) mSound = engine::GameObject::Create("Sound", gameObject())->AddComponent<AudioSource>();
    // A disabled source ignores Play and PlayOneShot, so both are enabled before the music can
    // start.
    mMusic->SetEnabled(true);
    mSound->SetEnabled(true);
    if (!mMusic->clip) mMusic->clip = mBGM;
    // Comes last, because Play needs the source enabled and its clip set.
    SetGameMusic(DataGameSettingSaver::Instance().GetMusicOn());
}


void AudioManager::SetGameMusic(bool isOn) {
    AudioSource* music = mMusic.Get();
    if (!music) return;
    if (isOn) music->Play();
    else music->Stop();
}

void AudioManager::PlayEffect(const Clip& clip) {
    if (!DataGameSettingSaver::Instance().GetSoundOn()) return;
    if (AudioSource* s = mSound.Get()) s->PlayOneShot(clip);
}

void AudioManager::PlayInSwitchUI() { PlayEffect(mUISwitch); }
void AudioManager::PlayInUISlideIn() { PlayEffect(mUISwitchIn); }
void AudioManager::PlayInUISlideOut() { PlayEffect(mUISwitchOut); }
void AudioManager::PlayInButtonClick() { PlayEffect(mButtonClick); }
void AudioManager::PlayInButtonClose() { PlayEffect(mButtonClose); }
void AudioManager::PlayInPlaceBlock() { PlayEffect(mPlaceBlock); }
void AudioManager::PlayInBackBlock() { PlayEffect(mBackBlock); }
void AudioManager::PlayInCombo() { PlayEffect(mCombo); }
void AudioManager::PlayInStrike(const Clip& clip) { PlayEffect(clip); }
void AudioManager::PlayInStrike(int clipIndex) {
    if (mCombos.empty()) return;
    // Clamps to the list: with 5 clips, -1 plays clip 0 and 7 plays clip 4. An empty list has to
    // leave above, or the last index would be -1.
    int i = clipIndex < 0 ? 0 : clipIndex >= static_cast<int>(mCombos.size()) ? static_cast<int>(mCombos.size()) - 1
                                                                                : clipIndex;
    PlayInStrike(mCombos[i]);
}
void AudioManager::PlayInGameOver() { PlayEffect(mGameOver); }
void AudioManager::PlayInDailyChallengeWin() { PlayEffect(mDailyChallengeWin); }
void AudioManager::PlayInCollectFlower() { PlayEffect(mDailyCollectItem); }
void AudioManager::PlayInRotation() { PlayEffect(mRotate); }
void AudioManager::PlayInRefresh() { PlayEffect(mRefresh); }
void AudioManager::PlayInBoxOpen() { PlayEffect(mGiftBoxOpen); }
void AudioManager::PlayInGetProp() { PlayEffect(mGetProp); }

NF_LISTED_FIELDS_DEFINE(AudioManager)
