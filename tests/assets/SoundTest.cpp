// The synthesised sounds as the audio manager will load them: one valid WAV for every clip field,
// sane lengths, no clipping or clicks, a rising strike ladder and a seamless music loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "assets/AssetPaths.h"

namespace {

struct Wav {
    int rate = 0;
    int channels = 0;
    std::vector<double> samples;  // first channel, -1..1
    double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

uint32_t U32(const char* p) {
    return uint8_t(p[0]) | uint8_t(p[1]) << 8 | uint8_t(p[2]) << 16 | uint32_t(uint8_t(p[3])) << 24;
}
uint16_t U16(const char* p) { return static_cast<uint16_t>(uint8_t(p[0]) | uint8_t(p[1]) << 8); }

// Reads 16-bit PCM; any other or malformed file gives nullopt with the reason in `why`.
std::optional<Wav> ReadWav(const std::string& stem, std::string& why) {
    std::ifstream in(asset_paths::SoundDir() / (stem + ".wav"), std::ios::binary);
    if (!in) return why = "missing", std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE"))
        return why = "not a RIFF/WAVE file", std::nullopt;
    if (U32(&bytes[4]) + 8 != bytes.size()) return why = "RIFF size does not match the file", std::nullopt;
    Wav wav;
    int bits = 0;
    bool haveFmt = false;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const char* chunk = &bytes[pos];
        uint32_t size = U32(chunk + 4);
        if (pos + 8 + size > bytes.size()) return why = "chunk runs past the end", std::nullopt;
        if (!std::memcmp(chunk, "fmt ", 4) && size >= 16) {
            if (U16(chunk + 8) != 1) return why = "not PCM", std::nullopt;
            wav.channels = U16(chunk + 10);
            wav.rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            haveFmt = true;
        } else if (!std::memcmp(chunk, "data", 4)) {
            if (!haveFmt || bits != 16 || wav.channels < 1) return why = "data before fmt, or not 16-bit", std::nullopt;
            size_t frames = size / (2u * wav.channels);
            for (size_t i = 0; i < frames; ++i)
                wav.samples.push_back(static_cast<int16_t>(U16(chunk + 8 + i * 2 * wav.channels)) / 32768.0);
            return wav;
        }
        pos += 8 + size + (size & 1);
    }
    return why = "no data chunk", std::nullopt;
}

double Rms(const std::vector<double>& s, size_t from, size_t to) {
    double acc = 0;
    for (size_t i = from; i < to; ++i) acc += s[i] * s[i];
    return to > from ? std::sqrt(acc / static_cast<double>(to - from)) : 0;
}

// Fundamental by autocorrelation over a short window after the attack: the smallest lag that is
// a local maximum within 10% of the best correlation (longer lags only repeat the period).
double PitchHz(const Wav& w) {
    const size_t from = static_cast<size_t>(0.02 * w.rate), n = static_cast<size_t>(0.10 * w.rate);
    const int minLag = w.rate / 2500, maxLag = w.rate / 150;
    if (w.samples.size() < from + n + maxLag) return 0;
    std::vector<double> r(maxLag + 2, 0.0);
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = from; i < from + n; ++i) {
            double x = w.samples[i], y = w.samples[i + lag];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    }
    double best = *std::max_element(r.begin() + minLag, r.end());
    for (int lag = minLag + 1; lag <= maxLag; ++lag)
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) return double(w.rate) / lag;
    return 0;
}

// Every sound field of the audio manager, named as the game loads it ("Sound/" + name), plus the
// file the buttons play by default.
const char* const kEffects[] = {
    "mUISwitch",   "mUISwitchIn",  "mUISwitchOut",       "mButtonClick",      "mButtonClose",
    "mPlaceBlock", "mBackBlock",   "mCombo",             "mGameOver",         "mDailyChallengeWin",
    "mDailyCollectItem", "mGiftBoxOpen", "mRankUp",      "mRotate",           "mRefresh",
    "mGetProp",    "mScoreUpdate", "mGetTrophy",         "btn_click",         "btn_close",
};
constexpr int kStrikeClips = 8;

void ExpectCleanEffect(const std::string& stem) {
    SCOPED_TRACE(stem);
    std::string why;
    auto wav = ReadWav(stem, why);
    ASSERT_TRUE(wav) << why;
    EXPECT_GE(wav->rate, 22050);
    EXPECT_LE(wav->rate, 48000);
    EXPECT_GE(wav->Seconds(), 0.05);
    EXPECT_LE(wav->Seconds(), 4.0) << "an effect this long would pile up over quick moves";
    double peak = 0;
    for (double v : wav->samples) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.98) << "clipped or right at full scale";
    EXPECT_GT(peak, 0.2) << "too quiet to hear over the music";
    // Starting or stopping away from zero is heard as a click.
    EXPECT_LT(std::fabs(wav->samples.front()), 0.01);
    EXPECT_LT(std::fabs(wav->samples.back()), 0.01);
}

}  // namespace

TEST(Sound, EveryEffectClipIsACleanWav) {
    for (const char* stem : kEffects) ExpectCleanEffect(stem);
    for (int i = 0; i < kStrikeClips; ++i) ExpectCleanEffect("mCombos" + std::to_string(i));
}

TEST(Sound, ButtonDefaultClickIsTheSameSoundAsTheManagersClick) {
    std::string why;
    auto a = ReadWav("btn_click", why), b = ReadWav("mButtonClick", why);
    ASSERT_TRUE(a && b) << why;
    EXPECT_EQ(a->samples, b->samples);
}

TEST(Sound, StrikeLadderRisesInPitchFromClipToClip) {
    double previous = 0;
    for (int i = 0; i < kStrikeClips; ++i) {
        std::string why;
        auto wav = ReadWav("mCombos" + std::to_string(i), why);
        ASSERT_TRUE(wav) << "mCombos" << i << ": " << why;
        double hz = PitchHz(*wav);
        ASSERT_GT(hz, 0) << "mCombos" << i << " has no clear pitch";
        // At least a semitone above the previous rung, so each strike is heard as a step up.
        EXPECT_GT(hz, previous * 1.05) << "mCombos" << i << " at " << hz << " Hz after " << previous << " Hz";
        previous = hz;
    }
    // No ninth rung: the round plays the last clip once the strike outgrows the list.
    EXPECT_FALSE(std::filesystem::exists(asset_paths::SoundDir() / ("mCombos" + std::to_string(kStrikeClips) + ".wav")));
}

TEST(Sound, MusicLoopsWithoutAJumpOrAGap) {
    std::string why;
    auto wav = ReadWav("mBGM", why);
    ASSERT_TRUE(wav) << why;
    const auto& s = wav->samples;
    EXPECT_GE(wav->Seconds(), 10.0);
    EXPECT_LE(wav->Seconds(), 120.0);
    double peak = 0;
    std::vector<double> steps;
    for (size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::fabs(s[i]));
        if (i + 1 < s.size()) steps.push_back(std::fabs(s[i + 1] - s[i]));
    }
    EXPECT_LT(peak, 0.98);
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    double typicalStep = steps[steps.size() * 99 / 100];
    // Last sample into first: no larger than the steps the music takes anyway.
    EXPECT_LE(std::fabs(s.front() - s.back()), typicalStep) << "audible click at the loop point";
    // And it plays on through the seam instead of dropping out and restarting.
    const size_t quarter = static_cast<size_t>(0.25 * wav->rate);
    double whole = Rms(s, 0, s.size());
    EXPECT_GT(Rms(s, s.size() - quarter, s.size()), 0.2 * whole);
    EXPECT_GT(Rms(s, 0, quarter), 0.2 * whole);
}
