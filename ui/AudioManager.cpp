#include "ui/AudioManager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "progress/DataGameSettingSaver.h"

namespace {
constexpr int kMaxComboClips = 32;
}

const std::vector<AudioManager::Field>& AudioManager::Fields() {
    static const std::vector<Field> fields = {
        {"mBGM", &AudioManager::mBGM},
        {"mUISwitch", &AudioManager::mUISwitch},
        {"mUISwitchIn", &AudioManager::mUISwitchIn},
        {"mUISwitchOut", &AudioManager::mUISwitchOut},
        {"mButtonClick", &AudioManager::mButtonClick},
        {"mButtonClose", &AudioManager::mButtonClose},
        {"mPlaceBlock", &AudioManager::mPlaceBlock},
        {"mBackBlock", &AudioManager::mBackBlock},
        {"mCombo", &AudioManager::mCombo},
        {"mGameOver", &AudioManager::mGameOver},
        {"mDailyChallengeWin", &AudioManager::mDailyChallengeWin},
        {"mDailyCollectItem", &AudioManager::mDailyCollectItem},
        {"mGiftBoxOpen", &AudioManager::mGiftBoxOpen},
        {"mRankUp", &AudioManager::mRankUp},
        {"mRotate", &AudioManager::mRotate},
        {"mRefresh", &AudioManager::mRefresh},
        {"mGetProp", &AudioManager::mGetProp},
        {"mScoreUpdate", &AudioManager::mScoreUpdate},
        {"mGetTrophy", &AudioManager::mGetTrophy},
    };
    return fields;
}

AudioManager::AudioManager(const AudioManager& o)
    : ComponentT(o), RoundSounds(o), mMusic(o.mMusic), mSound(o.mSound), mCombos(o.mCombos) {
    for (const Field& f : Fields()) this->*f.clip = o.*f.clip;
}

void AudioManager::Load(const nlohmann::json& fields, engine::PrefabContext& ctx) {
    for (const Field& f : Fields())
        if (auto it = fields.find(f.name); it != fields.end()) {
            if (it->is_string()) this->*f.clip = AudioClip::Load("Sound/" + it->get<std::string>());
            else ctx.Error(std::string("AudioManager: ") + f.name + " is not a sound name");
        }
    if (auto it = fields.find("mCombos"); it != fields.end()) {
        mCombos.clear();
        if (it->is_array()) {
            for (const auto& n : *it)
                if (n.is_string())
                    if (Clip c = AudioClip::Load("Sound/" + n.get<std::string>())) mCombos.push_back(c);
        } else {
            ctx.Error("AudioManager: mCombos is not a list of sound names");
        }
    }
    if (auto it = fields.find("mMusic"); it != fields.end()) ctx.Bind(mMusic, *it);
    if (auto it = fields.find("mSound"); it != fields.end()) ctx.Bind(mSound, *it);
}

void AudioManager::Awake() {
    // Clips the scene left unset are the sound files named after their fields.
    for (const Field& f : Fields())
        if (!(this->*f.clip)) this->*f.clip = AudioClip::Load(std::string("Sound/") + f.name);
    if (mCombos.empty())
        for (int i = 0; i < kMaxComboClips; ++i) {
            Clip c = AudioClip::Load("Sound/mCombos" + std::to_string(i), true);
            if (!c) break;
            mCombos.push_back(c);
        }
    // The effects belong to the scene, as its other assets do: loaded with it, not on the first
    // clear or game over in the middle of play.
    engine::AudioDevice& device = engine::AudioDevice::Current();
    for (const Field& f : Fields())
        if (const Clip& c = this->*f.clip; c && c != mBGM) device.PreloadEffect(c->name);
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
    mMusic->SetEnabled(true);
    mSound->SetEnabled(true);
    if (!mMusic->clip) mMusic->clip = mBGM;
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
