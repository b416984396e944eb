// Sound with SDL's dummy driver (as in CI): one log line at start, every call harmless,
// and the clip cache and channel pool still do their work.
#include <unistd.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/sdl/SdlAudio.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Drives SdlAudio on two generated WAV files and watches it through the log, the number of cached
// clips and the playing flag. The fixture points Resources at a temporary folder before a test
// creates its device, and puts the old roots back afterwards. A device becomes the current
// AudioDevice when it is constructed and gives that place up when it is destroyed, so each one
// lives in a test's own scope. Where a test needs an open device and there is none, it skips.
void WriteWav(const fs::path& file, int samples) {
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the integer as it lies in memory, which matches WAV's little-endian
    // fields on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 36 bytes of header follow, then two bytes a
    // sample. For 4410 samples that is 36 + 8820 = 8856.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    // Bytes per second: 44100 samples of one 16-bit channel, 2 bytes each.
    u32(88200);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // A ramp from 0 to 99 * 300 = 29700, which stays inside the signed 16-bit range, repeated
    // every 100 samples.
    for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 100) * 300));
}

class AudioTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("nf_audio_test_" + std::to_string(::getpid()));
    // Taken when the fixture is constructed, before SetUp replaces the roots.
    std::vector<fs::path> roots = Resources::Roots();
    void SetUp() override {
        // This must come before a device is created, because SDL looks at the variable when its
        // audio starts. The 1 replaces a value already set.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::remove_all(dir);
        fs::create_directories(dir / "Sound");
        // A tenth of a second; the music below lasts one second.
        WriteWav(dir / "Sound" / "click.wav", 4410);
        WriteWav(dir / "Sound" / "bgm.wav", 44100);
        Resources::SetRoots({dir});
    }
    void TearDown() override {
        Resources::SetRoots(roots);
        fs::remove_all(dir);
    }
};

TEST_F(AudioTest, DummyDriverStartsSilentlyWithOneLine) {
    // The capture starts before the device so that it sees the start line, and outlives it so that
    // it would see a closing line too.
    LogCapture log;
    {
        SdlAudio audio;
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
        EXPECT_EQ(log.Lines()[0].text, "Sound off: no audio device (driver dummy), running silently");
        EXPECT_FALSE(audio.audible());
        EXPECT_EQ(&AudioDevice::Current(), &audio);
    }
    EXPECT_EQ(log.Lines().size(), 1u) << "closing says nothing";
    EXPECT_FALSE(AudioDevice::Current().audible()) << "back to the silent device";
}

TEST_F(AudioTest, EffectsOverMusicOnAPoolOfChannels) {
    SdlAudio audio;
    if (!audio.open()) GTEST_SKIP() << "SDL_mixer could not open even the dummy driver";
    // Started after the device, so the start line is not in it and the log can be expected empty
    // at the end.
    LogCapture log;
    audio.PlayMusic("bgm", true);
    EXPECT_TRUE(audio.musicPlaying());
    // More effects than channels: the oldest give way, nothing fails.
    for (int i = 0; i < SdlAudio::kChannels * 2; ++i) audio.PlayEffect("click.mp3", 0.5f);
    EXPECT_EQ(audio.cachedClips(), 1u) << "one clip, loaded once, found under another extension";
    // Volumes above 1 and below 0 are passed on purpose; the empty log at the end shows they bring
    // no complaint.
    audio.SetEffectsVolume(2.0f);
    audio.SetMusicVolume(-1.0f);
    audio.StopMusic();
    EXPECT_FALSE(audio.musicPlaying());
    audio.PlayMusic("bgm", false);
    EXPECT_TRUE(audio.musicPlaying()) << "the same music plays again from the start";
    EXPECT_TRUE(log.Lines().empty());
}

// A window leaves the device closed until its first frame: what the scene asked for by then
// (clips to preload, the music) is taken up when it opens, and a stop in between holds.
TEST_F(AudioTest, AnOutputLeftForLaterTakesUpWhatWasAskedMeanwhile) {
    struct Case {
        bool stopBeforeOpen;
        bool musicAfterOpen;
    };
    // The cases differ only in whether the music is stopped before opening. The preloaded clip is
    // expected in both, so a stop withdraws the music request and not the preload.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        LogCapture log;
        SdlAudio audio(SdlAudio::Start::Later);
        EXPECT_EQ(&AudioDevice::Current(), &audio);
        audio.PreloadEffect("click.mp3");
        audio.PlayMusic("bgm", true);
        audio.PlayEffect("click.mp3");  // before the first frame: nobody could hear it
        if (c.stopBeforeOpen) audio.StopMusic();
        EXPECT_TRUE(audio.waiting());
        EXPECT_FALSE(audio.open());
        EXPECT_FALSE(audio.musicPlaying());
        EXPECT_EQ(audio.cachedClips(), 0u);
        EXPECT_TRUE(log.Lines().empty()) << "the device is not even asked yet";

        audio.Open();
        EXPECT_FALSE(audio.waiting());
        EXPECT_EQ(log.Lines().size(), 1u) << "the start line, once the device is asked";
        // A skip returns from the whole test, so the second case is not tried either.
        if (!audio.open()) GTEST_SKIP() << "SDL_mixer could not open even the dummy driver";
        EXPECT_EQ(audio.cachedClips(), 1u) << "the preloaded clip";
        EXPECT_EQ(audio.musicPlaying(), c.musicAfterOpen) << "stopped before opening: " << c.stopBeforeOpen;
        audio.Open();
        EXPECT_EQ(log.Lines().size(), 1u) << "a second Open does nothing";
    }
}

TEST_F(AudioTest, MissingClipsAreReportedOnce) {
    SdlAudio audio;
    if (!audio.open()) GTEST_SKIP() << "SDL_mixer could not open even the dummy driver";
    LogCapture log;
    audio.PlayEffect("nothing_here");
    audio.PlayEffect("nothing_here");
    // The second request for the same missing name adds no line.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Sound \"Sound/nothing_here\" not found"));
    audio.PlayMusic("no_music", true);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Music \"Sound/no_music\" not found"));
    EXPECT_FALSE(audio.musicPlaying());
}

}  // namespace
