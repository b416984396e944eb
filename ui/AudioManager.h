#pragma once
// The game's music and named sound effects, through two sound sources: `mMusic` for the
// background music, `mSound` for the effects (one-shots over each other). Effects play only
// while the saved sound switch is on (read at every call); the music follows the saved
// music switch from start-up and then SetGameMusic.
//
// Each clip is "Sound/" + its field name unless a template names another; a template may
// also give the two sources by path ("mMusic": "Music"). Missing ones are made.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "rules/RoundSounds.h"
#include "ui/AudioClip.h"
#include "ui/AudioSource.h"
#include "ui/Singleton.h"

class AudioManager : public engine::ComponentT<AudioManager, Singleton<AudioManager>>, public RoundSounds {
public:
    static constexpr const char* kTypeName = "AudioManager";
    using Clip = std::shared_ptr<const AudioClip>;

    engine::Ref<AudioSource> mMusic;
    engine::Ref<AudioSource> mSound;
    Clip mBGM;
    Clip mUISwitch;
    Clip mUISwitchIn;
    Clip mUISwitchOut;
    Clip mButtonClick;
    Clip mButtonClose;
    Clip mPlaceBlock;
    Clip mBackBlock;
    Clip mCombo;
    std::vector<Clip> mCombos;
    Clip mGameOver;
    Clip mDailyChallengeWin;
    Clip mDailyCollectItem;
    Clip mGiftBoxOpen;
    Clip mRankUp;
    Clip mRotate;
    Clip mRefresh;
    Clip mGetProp;
    Clip mScoreUpdate;
    Clip mGetTrophy;

    AudioManager() = default;
    AudioManager(const AudioManager& o);

    void SetGameMusic(bool isOn);

    void PlayInSwitchUI();
    void PlayInUISlideIn();
    void PlayInUISlideOut();
    void PlayInButtonClick() override;
    void PlayInButtonClose();
    void PlayInPlaceBlock() override;
    void PlayInBackBlock() override;
    void PlayInCombo() override;
    void PlayInStrike(const Clip& clip);
    // The strike clip for a strike count: the count's clip, the last one past the end.
    void PlayInStrike(int clipIndex) override;
    int ComboClipCount() const override { return static_cast<int>(mCombos.size()); }
    void PlayInGameOver();
    void PlayInDailyChallengeWin();
    void PlayInCollectFlower() override;
    void PlayInRotation() override;
    void PlayInRefresh() override;
    void PlayInBoxOpen() override;
    void PlayInGetProp();
    void PlayInGetTrophy() {}
    void StopPlayScoreUpdate() {}

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(mMusic);
        map.Remap(mSound);
    }

protected:
    void Awake() override;

private:
    // Plays a clip on mSound when the sound switch is on.
    void PlayEffect(const Clip& clip);
    struct Field {
        const char* name;
        Clip AudioManager::*clip;
    };
    static const std::vector<Field>& Fields();
};
