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

class AudioManager : public engine::FieldsT<AudioManager, Singleton<AudioManager>>, public RoundSounds {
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

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("mMusic", s.mMusic...);
        v("mSound", s.mSound...);
        v("mBGM", s.mBGM...);
        v("mUISwitch", s.mUISwitch...);
        v("mUISwitchIn", s.mUISwitchIn...);
        v("mUISwitchOut", s.mUISwitchOut...);
        v("mButtonClick", s.mButtonClick...);
        v("mButtonClose", s.mButtonClose...);
        v("mPlaceBlock", s.mPlaceBlock...);
        v("mBackBlock", s.mBackBlock...);
        v("mCombo", s.mCombo...);
        v("mCombos", s.mCombos...);
        v("mGameOver", s.mGameOver...);
        v("mDailyChallengeWin", s.mDailyChallengeWin...);
        v("mDailyCollectItem", s.mDailyCollectItem...);
        v("mGiftBoxOpen", s.mGiftBoxOpen...);
        v("mRankUp", s.mRankUp...);
        v("mRotate", s.mRotate...);
        v("mRefresh", s.mRefresh...);
        v("mGetProp", s.mGetProp...);
        v("mScoreUpdate", s.mScoreUpdate...);
        v("mGetTrophy", s.mGetTrophy...);
    }

    AudioManager() = default;
    NF_LISTED_FIELDS(AudioManager);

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


protected:
    void Awake() override;

private:
    // Plays a clip on mSound when the sound switch is on.
    void PlayEffect(const Clip& clip);
};
