// The music and sound effects: the switches, the strike clips, the button sounds through the
// pool of sound sources, and every clip of the audio manager found among the sound files.
#include <algorithm>
#include <fstream>
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "progress/DataGameSettingSaver.h"
#include "rules/RoundSounds.h"
#include "board/BlockSounds.h"
#include "tests/ui/UIFixture.h"
#include "ui/AudioManager.h"
#include "ui/AudioSourcePool.h"
#include "ui/UIButton.h"

using namespace uitest;

namespace {

// Plays sounds through the audio manager, the buttons and the source pool, then reads what reached
// the recorder `audio`, whose calls hold the kind of request, the clip name and the loop flag. The
// manager's effects obey the saved sound switch, while a UIButton plays its file whatever that
// switch says. Each test starts with effects on and music off, and the test of the music's start
// changes its switch before it asks for the manager. Tests that compare exact lists within a loop
// clear the recorded calls on each pass.
class AudioTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        DataGameSettingSaver::Instance().SetGameSound(true);
        // With the music off, starting the manager adds no music call to the record that the tests
        // count.
        DataGameSettingSaver::Instance().SetGameMusic(false);
    }
    // Calls the button's handler directly, with no raycast or press before it. The button's own
    // interactable check still applies.
    static void Click(engine::Button* b) {
        engine::PointerEventData e;
        b->OnPointerClick(e);
    }
};

TEST_F(AudioTest, EveryClipOfTheManagerIsAShippedSound) {
    // Set up before the manager is asked for, so that an error logged while it loads its clips is
    // caught by the last check.
    engine::LogCapture log;
    AudioManager* m = AudioManager::Instance();
    ASSERT_NE(m, nullptr);
    // Each field is paired with its own name, which must also be the clip's name, so two clips
    // swapped between fields would fail.
    const std::pair<const char*, AudioManager::Clip> clips[] = {
        {"mBGM", m->mBGM}, {"mUISwitch", m->mUISwitch}, {"mUISwitchIn", m->mUISwitchIn},
        {"mUISwitchOut", m->mUISwitchOut}, {"mButtonClick", m->mButtonClick}, {"mButtonClose", m->mButtonClose},
        {"mPlaceBlock", m->mPlaceBlock}, {"mBackBlock", m->mBackBlock}, {"mCombo", m->mCombo},
        {"mGameOver", m->mGameOver}, {"mDailyChallengeWin", m->mDailyChallengeWin},
        {"mDailyCollectItem", m->mDailyCollectItem}, {"mGiftBoxOpen", m->mGiftBoxOpen}, {"mRankUp", m->mRankUp},
        {"mRotate", m->mRotate}, {"mRefresh", m->mRefresh}, {"mGetProp", m->mGetProp},
        {"mScoreUpdate", m->mScoreUpdate}, {"mGetTrophy", m->mGetTrophy}};
    for (auto& [name, clip] : clips) {
        SCOPED_TRACE(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        // AudioClip::WavLength gives 0 for a file it cannot read, so a bound above zero also
        // catches a clip without a usable length.
        EXPECT_GT(clip->length, 0.05f);
    }
    ASSERT_EQ(m->mCombos.size(), 8u);
    EXPECT_EQ(m->mCombos[7]->name, "mCombos7");
    EXPECT_GT(m->mBGM->length, 20.0f);  // the 24 s loop
    EXPECT_FALSE(log.ContainsAt(engine::LogLevel::Error, "Sound"));
}

TEST_F(AudioTest, EveryEffectIsLoadedWithTheSceneAndTheMusicIsNot) {
    AudioManager* m = AudioManager::Instance();
    ASSERT_NE(m, nullptr);
    std::vector<std::string> preloaded;
    for (auto& c : audio.calls)
        if (c.what == "preload") preloaded.push_back(c.name);
    // The count must be exactly 1: a clip that was not preloaded and one preloaded twice both
    // fail.
    for (const char* effect : {"mPlaceBlock", "mCombo", "mGameOver", "mButtonClick", "mCombos0", "mCombos7"})
        EXPECT_EQ(std::count(preloaded.begin(), preloaded.end(), effect), 1) << effect;
    EXPECT_EQ(std::count(preloaded.begin(), preloaded.end(), "mBGM"), 0);
    EXPECT_EQ(audio.Count("effect"), 0);  // loading plays nothing
}

TEST_F(AudioTest, EachEffectPlaysItsClipOnlyWhileTheSoundSwitchIsOn) {
    AudioManager* m = AudioManager::Instance();
    using Op = void (AudioManager::*)();
    // Method and clip names do not always agree, so both are spelled out: PlayInCollectFlower
    // plays mDailyCollectItem and PlayInBoxOpen plays mGiftBoxOpen.
    const std::pair<Op, const char*> ops[] = {
        {&AudioManager::PlayInSwitchUI, "mUISwitch"},           {&AudioManager::PlayInUISlideIn, "mUISwitchIn"},
        {&AudioManager::PlayInUISlideOut, "mUISwitchOut"},      {&AudioManager::PlayInButtonClick, "mButtonClick"},
        {&AudioManager::PlayInButtonClose, "mButtonClose"},     {&AudioManager::PlayInPlaceBlock, "mPlaceBlock"},
        {&AudioManager::PlayInBackBlock, "mBackBlock"},         {&AudioManager::PlayInCombo, "mCombo"},
        {&AudioManager::PlayInGameOver, "mGameOver"},           {&AudioManager::PlayInDailyChallengeWin, "mDailyChallengeWin"},
        {&AudioManager::PlayInCollectFlower, "mDailyCollectItem"}, {&AudioManager::PlayInRotation, "mRotate"},
        {&AudioManager::PlayInRefresh, "mRefresh"},             {&AudioManager::PlayInBoxOpen, "mGiftBoxOpen"},
        {&AudioManager::PlayInGetProp, "mGetProp"},
    };
    for (auto& [op, clip] : ops) {
        SCOPED_TRACE(clip);
        // Dropping the earlier calls lets the comparison below demand exactly one effect from this
        // method.
        audio.calls.clear();
        (m->*op)();
        EXPECT_EQ(audio.Effects(), std::vector<std::string>{clip});
    }
    audio.calls.clear();
    // Neither of these makes an audio call even with the switch on, which is why they are not in
    // the table.
    m->PlayInGetTrophy();
    m->StopPlayScoreUpdate();
    EXPECT_TRUE(audio.calls.empty());

    DataGameSettingSaver::Instance().SetGameSound(false);
    // The record is still empty from the check above, so one look at the end covers all these
    // calls. PlayInButtonClick is silenced here too, unlike the click sound of a UIButton.
    for (auto& [op, clip] : ops) (m->*op)();
    m->PlayInStrike(2);
    EXPECT_TRUE(audio.Effects().empty());
}

TEST_F(AudioTest, TheStrikeClipFollowsTheCountAndStopsAtTheLast) {
    AudioManager* m = AudioManager::Instance();
    // Leaves clips 0 to 4. The count is used as the index and held at the last clip: 3 plays
    // mCombos3, 4 plays mCombos4, and 7 also plays mCombos4 instead of reading past the end.
    m->mCombos.resize(5);
    struct Case {
        int count;
        const char* clip;
    };
    for (const Case& c : {Case{0, "mCombos0"}, Case{3, "mCombos3"}, Case{4, "mCombos4"}, Case{7, "mCombos4"}}) {
        SCOPED_TRACE(c.count);
        audio.calls.clear();
        m->PlayInStrike(c.count);
        EXPECT_EQ(audio.Effects(), std::vector<std::string>{c.clip});
    }
    // A round and its pieces reach the manager through the interface they are handed.
    audio.calls.clear();
    RoundSounds& round = *m;
    // A RoundSounds is also a BlockSounds, so a round can hand its own sounds on to its pieces;
    // calls through either reference must end in the manager.
    BlockSounds& pieces = round;
    round.PlayInStrike(1);
    pieces.PlayInPlaceBlock();
    round.PlayInCollectFlower();
    EXPECT_EQ(audio.Effects(), (std::vector<std::string>{"mCombos1", "mPlaceBlock", "mDailyCollectItem"}));
    // The count follows the list as it is now, shortened to 5 above, and is not a fixed 8.
    EXPECT_EQ(round.ComboClipCount(), 5);
}

TEST_F(AudioTest, TheMusicFollowsTheSavedSwitchAndRestartsWhenTurnedOn) {
    // Saved before the manager is asked for, because the manager decides from this switch whether
    // to start the music.
    DataGameSettingSaver::Instance().SetGameMusic(true);
    AudioManager* m = AudioManager::Instance();
    ASSERT_EQ(audio.Count("music"), 1);
    EXPECT_EQ(audio.calls.back().name, "mBGM");
    EXPECT_TRUE(audio.calls.back().loop);
    m->SetGameMusic(false);
    EXPECT_EQ(audio.Count("stop"), 1);
    m->SetGameMusic(true);
    m->SetGameMusic(true);  // each time from its start
    // One start with the manager plus one for each of the two calls with true, the second made
    // while the music was already on.
    EXPECT_EQ(audio.Count("music"), 3);
    EXPECT_TRUE(m->mMusic->isPlaying());
}

TEST_F(AudioTest, WithTheMusicSwitchOffStartUpPlaysNoMusic) {
    AudioManager::Instance();
    EXPECT_EQ(audio.Count("music"), 0);
}

TEST_F(AudioTest, ButtonClicksPlayTheirFileEvenWithTheSoundSwitchOff) {
    DataGameSettingSaver::Instance().SetGameSound(false);
    engine::GameObject* go = engine::GameObject::Create("Btn");
    auto* plain = go->AddComponent<UIButton>();
    auto* named = engine::GameObject::Create("Close")->AddComponent<UIButton>();
    // A button with no name of its own falls back to btn_click.mp3, as the other one does below.
    named->mAudioName = "btn_close.mp3";
    int clicks = 0;
    plain->onClick.AddListener([&] {
        ++clicks;
        EXPECT_EQ(audio.Effects().size(), 1u);  // the sound comes first
    });
    Click(plain);
    Click(named);
    // Only the first button has a listener, so two buttons clicked give one count.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(audio.Effects(), (std::vector<std::string>{"btn_click.mp3", "btn_close.mp3"}));
    // A button that cannot be clicked makes no sound either.
    plain->interactable = false;
    Click(plain);
    EXPECT_EQ(audio.Effects().size(), 2u);
}

TEST_F(AudioTest, BusySourcesAreAddedOnlyWhenAllArePlaying) {
    AudioSourcePool* pool = AudioSourcePool::Instance();
    ASSERT_EQ(pool->defaultPath(), "Sound/");
    // No frame passes between the three requests, so each finds the earlier sources still playing
    // and has to add one.
    for (int i = 0; i < 3; ++i) pool->PlaySound("btn_click.mp3");
    ASSERT_EQ(pool->mAudioSourceList.size(), 3u);
    AudioSource* first = pool->mAudioSourceList[0].Get();
    EXPECT_TRUE(first->isPlaying());
    // After they finish, the first is used again.
    Frames(static_cast<int>(first->clip->length * 60) + 2);
    EXPECT_FALSE(first->isPlaying());
    pool->PlaySound("btn_click.mp3");
    // The fourth request reuses a finished source, so the list stays at three. The search takes
    // the first free one in list order, which leaves the second idle.
    EXPECT_EQ(pool->mAudioSourceList.size(), 3u);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(pool->mAudioSourceList[1]->isPlaying());
    EXPECT_EQ(audio.Effects().size(), 4u);
}

TEST_F(AudioTest, AMissingSoundFileIsLoggedOnceAndPlaysNothing) {
    AudioSourcePool* pool = AudioSourcePool::Instance();
    engine::LogCapture log;
    pool->PlaySound("no_such_sound.mp3");
    pool->PlaySound("no_such_sound.mp3");
    EXPECT_TRUE(audio.Effects().empty());
    int errors = 0;
    // Adds 1 for each error line. Both requests name the same file, so logging every failure would
    // give 2.
    for (auto& l : log.Lines()) errors += l.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains("Sound/no_such_sound.mp3"));
}

TEST_F(AudioTest, ARiffFileGivesItsLengthAndAnythingElseZero) {
    namespace fs = std::filesystem;
    fs::path wav = fs::path(NF_BINARY_DIR) / "assets" / "Sound" / "mBGM.wav";
    EXPECT_NEAR(AudioClip::WavLength(wav.string()), 24.0f, 0.05f);
    // The text has the RIFF and WAVE tags in their places but no valid chunk after them, so the
    // tags alone must not yield a length. The stream sits in its own block to be flushed and
    // closed before the file is read.
    fs::path junk = dir / "junk.wav";
    { std::ofstream(junk) << "RIFF....WAVEnot a chunk"; }
    EXPECT_EQ(AudioClip::WavLength(junk.string()), 0.0f);
    EXPECT_EQ(AudioClip::WavLength((dir / "missing.wav").string()), 0.0f);
}

}  // namespace
