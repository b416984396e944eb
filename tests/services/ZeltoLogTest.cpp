/*
 * Checks the log's line layout, the bit mask that picks its levels, and how that mask is read from
 * settings. Lines are caught with LogCapture, which sees them after the mask and the engine's own
 * threshold have been applied. Mask, threshold and clock are static state, so TearDown restores
 * all three after each test.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/engine/Log.h"
#include "services/TimerUtils.h"
#include "services/ZeltoLog.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

class ZeltoLogTest : public ::testing::Test {
protected:
    void TearDown() override {
        ZeltoLog::flag = 15;
        engine::Log::SetMinimumLevel(LogLevel::Info);
        TimerUtils::SetClock({});
    }
    // Each text is one short word without spaces, so the end of a captured line tells which level
    // wrote it.
    static void WriteOneOfEach() {
        ZeltoLog::Debug("d");
        ZeltoLog::Info("i");
        ZeltoLog::Warning("w");
        ZeltoLog::Error("e");
    }
};

TEST_F(ZeltoLogTest, LinesCarryLocalTimeTagAndText) {
    // Runs on the real clock, so only the shape of the line can be checked; exact times follow
    // once the clock is pinned.
    EXPECT_TRUE(std::regex_match(ZeltoLog::Format("[Zelto.AdSdk]", "ready"),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \[Zelto\.AdSdk\] ready)")));
    // The wall time is converted in the machine's own zone, so the printed time is 14:03:07
    // wherever the test runs.
    const std::int64_t at = DateTime(2026, 3, 5, 14, 3, 7).LocalToUnix();
    TimerUtils::SetClock([at] { return at; });
    ZeltoLog::SetLogType(15);
    LogCapture log;
    ZeltoLog::Warning("low memory");
    ZeltoLog::IntegrationLog("Init...AdSdk");
    ZeltoLog::Error("[Zelto.ANALYTICS]", "no key");
    // Stops here on a wrong count, since the checks below index the lines directly.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "2026-03-05 14:03:07 [Zelto] low memory");
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[1].text, "2026-03-05 14:03:07 [Zelto.Integration] Init...AdSdk");
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[2].text, "2026-03-05 14:03:07 [Zelto.ANALYTICS] no key");
    EXPECT_EQ(log.Lines()[2].level, LogLevel::Error);
}

TEST_F(ZeltoLogTest, TheMaskPicksTheLevelsWritten) {
    struct Case {
        int mask;
        std::vector<std::string> written;
    } cases[] = {
        {15, {"d", "i", "w", "e"}}, {ZeltoLog::Enable_Error, {"e"}},
        {ZeltoLog::Enable_Info | ZeltoLog::Enable_Warning, {"i", "w"}}, {ZeltoLog::Enable_Debug, {"d"}},
    };
    for (const auto& c : cases) {
        ZeltoLog::SetLogType(c.mask);
        LogCapture log;
        WriteOneOfEach();
        std::vector<std::string> written;
        // Keeps what follows the last space: a line ending in "[Zelto] d" becomes d.
        for (const auto& line : log.Lines()) written.push_back(line.text.substr(line.text.rfind(' ') + 1));
        EXPECT_EQ(written, c.written) << "mask " << c.mask;
    }
    ZeltoLog::SetLogType(ZeltoLog::Enable_Info | ZeltoLog::Enable_Error);
    EXPECT_TRUE(ZeltoLog::IsAllow(ZeltoLog::Enable_Info | ZeltoLog::Enable_Error));
    // IsAllow wants every bit it is given: Info is on, but Debug is not, so the pair is refused.
    EXPECT_FALSE(ZeltoLog::IsAllow(ZeltoLog::Enable_Info | ZeltoLog::Enable_Debug));
}

TEST_F(ZeltoLogTest, SetLogTypeReportsTheMaskAndNoneSilencesTheEngineToo) {
    LogCapture log;
    ZeltoLog::SetLogType(ZeltoLog::Enable_Debug | ZeltoLog::Enable_Error);
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"IsAllow Enable_DebugTrue", "IsAllow Enable_InfoFalse",
                                               "IsAllow Enable_WarningFalse", "IsAllow Enable_ErrorTrue"}));
    ZeltoLog::SetLogType(ZeltoLog::Enable_None);
    // Removes the lines written so far, so that anything found afterwards was written with the
    // mask at none.
    log.Clear();
    WriteOneOfEach();
    engine::Log::Error("the engine's own error");
    EXPECT_TRUE(log.Lines().empty());
    ZeltoLog::SetLogType(ZeltoLog::Enable_Error);
    // With one level on again the engine writes even its Info lines, although the mask itself
    // names only errors.
    engine::Log::Info("back on");
    EXPECT_TRUE(log.Contains("back on"));
}

TEST_F(ZeltoLogTest, MaskFromTheSettingsSwitches) {
    // Each switch takes away its own bit from 15: without debug 14 is left, without exceptions 7.
    // A missing switch counts as on, and text that is broken or not an object is a failure.
    struct Case {
        const char* json;
        bool ok;
        int mask;
    } cases[] = {
        {R"({"isDebugLogEnable":false,"isInfoLogEnable":true,"isWarringLogEnable":true,"isExceptionLogEnable":true})",
         true, 14},
        {R"({"isDebugLogEnable":false,"isInfoLogEnable":false,"isWarringLogEnable":false,"isExceptionLogEnable":false})",
         true, 0},
        {R"({"isExceptionLogEnable":false})", true, 7},  // a fresh asset has every switch on
        {"{}", true, 15},
        {"[true]", false, 0},
        {"{broken", false, 0},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so the check passes only if the function
        // really sets it.
        bool ok = !c.ok;
        const int mask = ZeltoLog::MaskFromSettingsText(c.json, ok);
        EXPECT_EQ(ok, c.ok) << c.json;
        // The mask is compared only after a successful read; on failure no value is promised.
        if (c.ok) EXPECT_EQ(mask, c.mask) << c.json;
    }
}

TEST_F(ZeltoLogTest, TheShippedSettingsAssetTurnsDebugLinesOff) {
    ASSERT_TRUE(ZeltoLog::LoadMaskFromSettings());
    // Info, warning and error together make 14, the full mask without the debug bit.
    EXPECT_EQ(ZeltoLog::flag.load(), ZeltoLog::Enable_Info | ZeltoLog::Enable_Warning | ZeltoLog::Enable_Error);
}

}  // namespace
