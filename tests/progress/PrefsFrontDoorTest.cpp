// The two front doors on the preference store, the settings saver, and what happens to stored
// texts the game cannot read.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "progress/DataGameSettingSaver.h"
#include "progress/DataPlayerInfo.h"
#include "progress/DataLevelSudokuInfo.h"
#include "progress/DataSaveHelper.h"
#include "progress/PlayerManager.h"
#include "progress/PrefsRecordText.h"
#include "progress/ZeltoPlayerPrefs.h"
#include "StoreFixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// A support-library record: scalars and a list of texts only.
struct ConsentLike {
    bool firstShow = false;
    bool agree = false;
    int askedRateTime = 0;
    std::string note;
    std::vector<std::string> dimensions;
    bool operator==(const ConsentLike&) const = default;
    // The order of these calls is the order of the members in the stored JSON, and each name given
    // here is the key in the text, so renaming or moving a line breaks the literal compared in
    // LibraryRecordsAreFlatJson. Self is a template parameter so that the same list can serve a
    // const record as well as one being filled.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("firstShow", self.firstShow);
        v("agree", self.agree);
        v("askedRateTime", self.askedRateTime);
        v("note", self.note);
        v("dimensions", self.dimensions);
    }
};

class ZeltoPlayerPrefsTest : public StoreFixture {};

// The default counts only when the key is missing. Once a number is stored, anything but 1 reads
// as false, so a stored 2 or -1 gives false even with a default of true.
TEST_F(ZeltoPlayerPrefsTest, GetBoolIsTrueOnlyForAStoredOne) {
    struct Case {
        const char* what;
        // Without a value the key is not written at all, which is how the two "missing" rows reach
        // the default.
        std::optional<int> stored;
        bool def;
        bool expected;
    } cases[] = {
        {"stored 1", 1, false, true},        {"stored 0", 0, true, false},
        {"stored 2", 2, true, false},        {"stored -1", -1, true, false},
        {"missing, default true", {}, true, true}, {"missing, default false", {}, false, false},
    };
    for (const auto& c : cases) {
        // The cases share the key "flag". Without clearing, the "missing" rows would read the -1
        // left by the row before them.
        ClearStore();
        if (c.stored) Store().SetInt("flag", *c.stored);
        EXPECT_EQ(ZeltoPlayerPrefs::GetBool("flag", c.def), c.expected) << c.what;
    }
}

TEST_F(ZeltoPlayerPrefsTest, SavesReachTheFileAtOnce) {
    ZeltoPlayerPrefs::SaveInt("UnblockBannerTime", 1767225600);
    ZeltoPlayerPrefs::SaveBool("first_game_start", true);
    ZeltoPlayerPrefs::SaveString("Revenue3_0", "0.0125");
    // Nothing in this test flushes the store. The new one is built from prefs.json before it takes
    // the place of the old one, so a Save call that only changed memory would fail the checks
    // below.
    ReopenStore();
    EXPECT_EQ(ZeltoPlayerPrefs::GetInt("UnblockBannerTime", 0), 1767225600);
    // Read past the front door: a bool is held as the integer 1, the one value GetBool takes for
    // true.
    EXPECT_EQ(Store().GetInt("first_game_start"), 1);
    EXPECT_TRUE(ZeltoPlayerPrefs::GetBool("first_game_start", false));
    EXPECT_EQ(ZeltoPlayerPrefs::GetString("Revenue3_0", "0"), "0.0125");
    EXPECT_EQ(ZeltoPlayerPrefs::GetString("missing", "0"), "0");
}

TEST_F(ZeltoPlayerPrefsTest, LibraryRecordsAreFlatJson) {
    ZeltoLog::SetLogType(15);  // debug lines on, as a debug settings asset would
    LogCapture log;
    ConsentLike record{true, false, 1767225600, "ok", {"a", "b"}};
    ZeltoPlayerPrefs::SaveJsonData("GDPRConfirm", record);
    // The text is compared whole, so it also fixes the member order, the lack of spaces, bools as
    // true and false instead of 1 and 0, and the time as a plain number.
    const std::string json = R"({"firstShow":true,"agree":false,"askedRateTime":1767225600,"note":"ok","dimensions":["a","b"]})";
    EXPECT_EQ(Store().GetString("GDPRConfirm"), json);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Debug, "[Zelto] Save name: GDPRConfirm , value : " + json));
    // The level is set through a static call and the fixture's TearDown does not reset it, so it
    // would carry over into later tests. It is set before ASSERT_TRUE, which leaves the test early
    // on failure.
    engine::Log::SetMinimumLevel(LogLevel::Info);
    ReopenStore();
    auto loaded = ZeltoPlayerPrefs::LoadFromJson<ConsentLike>("GDPRConfirm");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, record);
    EXPECT_FALSE(ZeltoPlayerPrefs::LoadFromJson<ConsentLike>("RateCtrlSaveDate"));
}

// Two degrees of damage. When the text parses but a member has the wrong kind, the record still
// loads and just that member falls back; when the text does not parse, as with the cut-off "tru",
// there is no record. Both cases log an error and keep a copy of the text.
TEST_F(ZeltoPlayerPrefsTest, AnUnreadableLibraryRecordIsKeptAside) {
    const struct {
        const char* text;
        bool readable;  // as a record with some members kept
        const char* logged;
    } cases[] = {
        {R"({"firstShow":"yes","agree":true,"askedRateTime":4})", true,
         "\"GDPRConfirm\" has bad members (firstShow: expected true or false)"},
        {R"({"firstShow":true,"agree":true,"askedRateTime":4.5})", true, "(askedRateTime: expected an integer)"},
        {R"({"firstShow":true,"agree":tru)", false, "\"GDPRConfirm\" is unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClearStore();
        Store().SetString("GDPRConfirm", c.text);
        LogCapture log;
        auto loaded = ZeltoPlayerPrefs::LoadFromJson<ConsentLike>("GDPRConfirm");
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, c.logged));
        ASSERT_EQ(loaded.has_value(), c.readable);
        if (loaded) {
            EXPECT_TRUE(loaded->agree) << "a good member keeps its value";
            // The expected time is chosen by the text: 4 loads as it is, while 4.5 is refused
            // instead of being cut down to 4, so the member stays at its initial 0.
            EXPECT_EQ(loaded->askedRateTime, std::string(c.text).find("4.5") == std::string::npos ? 4 : 0);
        }
        // The end of the backup key is not fixed here, so the copy is found by its prefix and by
        // holding exactly the bad text.
        int kept = 0;
        for (const auto& key : Store().Keys())
            if (key.rfind("GDPRConfirm.unreadable.", 0) == 0 && Store().GetString(key) == c.text) ++kept;
        EXPECT_EQ(kept, 1);
    }
}

// A failed save must not cost the player the last good record, so the stored text is noted before
// the bad save and compared after it.
TEST_F(ZeltoPlayerPrefsTest, AnUnwritableRecordWarnsAndKeepsThePreviousValue) {
    ZeltoPlayerPrefs::SaveJsonData("GDPRConfirm", ConsentLike{true, true, 0, "", {}});
    const std::string before = Store().GetString("GDPRConfirm");
    LogCapture log;
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, so this note cannot become JSON text.
    // The other members differ from the first save too, so a partly written record would show up
    // in the comparison.
    ZeltoPlayerPrefs::SaveJsonData("GDPRConfirm", ConsentLike{false, false, 0, "\xff\xfe not UTF-8", {}});
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "Save name: GDPRConfirm , ToJson error!"));
    EXPECT_EQ(Store().GetString("GDPRConfirm"), before);
}

class DataSaveHelperTest : public StoreFixture {};

// The number 3 is stored under a key that exists, yet it does not count: the answer is about a
// text that could hold a record, not about the key alone.
TEST_F(DataSaveHelperTest, IsKeyExistNeedsANonEmptyText) {
    Store().SetString("empty", "");
    Store().SetString("full", "{}");
    Store().SetInt("number", 3);
    EXPECT_FALSE(DataSaveHelper::IsKeyExist("empty"));
    EXPECT_FALSE(DataSaveHelper::IsKeyExist("missing"));
    EXPECT_FALSE(DataSaveHelper::IsKeyExist("number"));
    EXPECT_TRUE(DataSaveHelper::IsKeyExist("full"));
}

TEST_F(DataSaveHelperTest, MissingOrEmptyIsNoRecordAndNoError) {
    LogCapture log;
    Store().SetString("PlayerInfo", "");
    EXPECT_FALSE(DataSaveHelper::Load<DataPlayerInfo>("PlayerInfo"));
    EXPECT_FALSE(DataSaveHelper::Load<DataPlayerInfo>("Nothing"));
    EXPECT_FALSE(log.ContainsAt(LogLevel::Error, ""));
}

TEST_F(DataSaveHelperTest, UnknownMembersAreSkippedAndMissingOnesAreEmpty) {
    // A record from a newer version (extra members) and an older one (no lists): both load.
    Store().SetString("PlayerInfo", R"({"startTimes":4,"coins":70,"skin":{"id":3,"tags":["x"]},"bestScoreEver":900})");
    // "skin" is an object with a list inside, so skipping an unknown member has to pass over a
    // whole nested value and still read "bestScoreEver" after it.
    auto info = DataSaveHelper::Load<DataPlayerInfo>("PlayerInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->startTimes, 4);
    EXPECT_EQ(info->coins, 70);
    EXPECT_EQ(info->bestScoreEver, 900);
    EXPECT_TRUE(info->trophyList.empty());
    EXPECT_TRUE(info->scoreRecords.empty());
    // Lists written as null by an older version read as empty too and save back as empty.
    Store().SetString("PlayerInfo", R"({"trophyList":null,"scoreRecords":null})");
    info = DataSaveHelper::Load<DataPlayerInfo>("PlayerInfo");
    ASSERT_TRUE(info);
    // A list that came in as null must be ready for use at once. The score goes in as its first
    // entry, and the save writes [5] for it and {} for the untouched trophyList, with no null
    // left.
    info->AddScoreRecord(5);
    DataSaveHelper::Save("PlayerInfo", *info);
    EXPECT_NE(Store().GetString("PlayerInfo").find(R"("trophyList":{},"scoreRecords":[5])"), std::string::npos);
}

TEST_F(DataSaveHelperTest, AnUnwritableRecordKeepsTheStoredOne) {
    DataSaveHelper::Save("Record", ConsentLike{true, true, 1, "fine", {}});
    const std::string before = Store().GetString("Record");
    LogCapture log;
    // 0xc3 opens a two-byte UTF-8 sequence and nothing follows it, so the text is cut off in the
    // middle of a character. This front door reports the failure as an error, where
    // ZeltoPlayerPrefs gives a warning.
    DataSaveHelper::Save("Record", ConsentLike{true, true, 1, "\xc3", {}});
    EXPECT_EQ(Store().GetString("Record"), before);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "\"Record\""));
}

// Hand-made PlayerInfo texts. A text that is no JSON object is unreadable as a whole: the record
// starts from a new player's. Any other keeps every good member; a bad one (wrong kind, out of
// range, an impossible counter) takes a new player's value. Either way the text is kept aside.
struct BadText {
    const char* what;
    std::string text;
    // Picks the expected log message, and the values for the best score and start count: 0 for
    // both when set, otherwise the 2351 and 3 written in the text.
    bool whole;             // the whole text is unreadable
    int coins;              // coins after loading
    std::vector<int> scores;  // the score history after loading
};

class UnreadableRecord : public StoreFixture, public ::testing::WithParamInterface<BadText> {};

// Runs once for each BadText, going through PlayerManager::Init as the game does instead of
// calling Load directly, so it also covers the fallback to a new player's values, such as 150
// coins.
TEST_P(UnreadableRecord, KeepsEveryGoodMemberAndTheBadTextAside) {
    const BadText& c = GetParam();
    Store().SetString("PlayerInfo", c.text);
    LogCapture log;
    PlayerManager manager;
    manager.Init();

    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, c.whole ? "\"PlayerInfo\" is unreadable" : "\"PlayerInfo\" has bad members"));
    EXPECT_EQ(manager.playerInfo.coins, c.coins);
    EXPECT_EQ(manager.playerInfo.bestScoreEver, c.whole ? 0 : 2351) << "the best score is never lost to another member";
    EXPECT_EQ(manager.playerInfo.startTimes, c.whole ? 0 : 3);
    EXPECT_EQ(manager.playerInfo.scoreRecords, c.scores);
    // Holds for every row: the negative play count has its -3 replaced by 0, and the other rows
    // never give this member a good value.
    EXPECT_EQ(manager.playerInfo.dailyStartTimes, 0);
    // The bad text is in the file under its backup key.
    ReopenStore();
    std::vector<std::string> backups;
    for (const auto& key : Store().Keys())
        if (key.rfind(PrefsRecordText::BackupPrefix("PlayerInfo"), 0) == 0) backups.push_back(key);
    // An ASSERT, because the next line reads backups[0], which must not be touched when the list
    // is empty.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(Store().GetString(backups[0]), c.text);
    // The log has to name the exact backup key, so that the kept text can be found from a log
    // alone.
    EXPECT_TRUE(log.Contains(backups[0]));
}

// Lists are mended entry by entry where they can be: [100,-5,300] keeps 100 and 300, and of eleven
// scores the first is dropped so that the last ten, 2 to 11, remain. A number replaces its member
// as a whole: 12.5, -20 and 99999999999 each give 150 coins. So does 2147483647, which fits in 32
// bits but leaves a counter no room to grow. A bad list or dictionary leaves the 380 coins alone.
INSTANTIATE_TEST_SUITE_P(
    BadTexts, UnreadableRecord,
    ::testing::Values(
        BadText{"not JSON", "{coins: lots", true, 150, {}},
        BadText{"truncated", R"({"startTimes":3,"coi)", true, 150, {}},
        BadText{"an array", "[1,2,3]", true, 150, {}},
        BadText{"a text member", R"({"startTimes":3,"bestScoreEver":2351,"coins":"many","scoreRecords":[7]})", false, 150, {7}},
        BadText{"a fraction", R"({"startTimes":3,"bestScoreEver":2351,"coins":12.5,"scoreRecords":[7]})", false, 150, {7}},
        BadText{"beyond 32 bits", R"({"startTimes":3,"bestScoreEver":2351,"coins":99999999999})", false, 150, {}},
        BadText{"a counter at the 32-bit edge", R"({"startTimes":3,"bestScoreEver":2351,"coins":2147483647})", false, 150, {}},
        BadText{"negative coins", R"({"startTimes":3,"bestScoreEver":2351,"coins":-20,"scoreRecords":[5,9]})", false, 150, {5, 9}},
        BadText{"a list of texts", R"({"startTimes":3,"bestScoreEver":2351,"coins":380,"scoreRecords":["a"]})", false, 380, {}},
        BadText{"a score that is not one", R"({"startTimes":3,"bestScoreEver":2351,"coins":380,"scoreRecords":[100,-5,300]})", false, 380, {100, 300}},
        BadText{"eleven scores", R"({"startTimes":3,"bestScoreEver":2351,"coins":380,"scoreRecords":[1,2,3,4,5,6,7,8,9,10,11]})", false, 380, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        BadText{"a non-integer dictionary key", R"({"startTimes":3,"bestScoreEver":2351,"coins":380,"trophyList":{"this year":[1]}})", false, 380, {}},
        BadText{"a negative play count", R"({"startTimes":3,"dailyStartTimes":-3,"bestScoreEver":2351,"coins":380})", false, 380, {}}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest takes only letters, digits and underscores in a parameter name, so "not JSON"
        // becomes "not_JSON". The names must also stay distinct after this. The cast is needed
        // because isalnum is undefined for a negative char.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Loading does not remove the bad text, so each start would meet it again. The second Load must
// recognise the copy it already has, or the store would gain another key on every run.
TEST_F(DataSaveHelperTest, TheSameBadTextIsKeptOnceAndANumberIsKeptToo) {
    Store().SetString("SudokuLevel", R"({"mapInfo":{"mapMatrix":[[1,2],[3]]}})");
    EXPECT_FALSE(DataSaveHelper::Load<DataLevelSudokuInfo>("SudokuLevel"));
    EXPECT_FALSE(DataSaveHelper::Load<DataLevelSudokuInfo>("SudokuLevel"));
    Store().SetInt("PlayerInfo", 42);
    EXPECT_FALSE(DataSaveHelper::Load<DataPlayerInfo>("PlayerInfo"));
    int sudokuBackups = 0, infoBackups = 0;
    for (const auto& key : Store().Keys()) {
        if (key.rfind("SudokuLevel.unreadable.", 0) == 0) ++sudokuBackups;
        if (key.rfind("PlayerInfo.unreadable.", 0) == 0) {
            ++infoBackups;
            // A record key that holds a number is treated as unreadable too, and the number is
            // kept in its text form.
            EXPECT_EQ(Store().GetString(key), "42");
        }
    }
    EXPECT_EQ(sudokuBackups, 1);
    EXPECT_EQ(infoBackups, 1);
}

// Save writes the board without checking its shape, which lets the test build bad saves from
// ordinary objects; the checks sit in Load. Unlike PlayerInfo, a saved game is refused as a whole,
// since a round cannot go on with part of its board.
TEST_F(DataSaveHelperTest, ASavedGameWithAMisshapenBoardIsUnreadable) {
    DataLevelSudokuInfo game;
    // Row 3 now has 8 cells where the grid needs 9, and the log message gives both the row and its
    // length.
    game.mapInfo.mapMatrix[3].pop_back();
    DataSaveHelper::Save("SudokuLevel", game);
    LogCapture log;
    EXPECT_FALSE(DataSaveHelper::Load<DataLevelSudokuInfo>("SudokuLevel"));
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "row 3 has 8 cells"));
    // Starts again from a good board, so that the clear count is the only fault left. A count of 3
    // is still accepted, as the round trip of the saved game shows, so 4 is the first value above
    // the range.
    game = DataLevelSudokuInfo{};
    game.mapInfo.mapMatrix[5][5] = 4;
    DataSaveHelper::Save("SudokuLevel", game);
    EXPECT_FALSE(DataSaveHelper::Load<DataLevelSudokuInfo>("SudokuLevel"));
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "row 5 holds clear count 4"));
    Store().SetString("SudokuLevel", R"({"gameState":7})");
    EXPECT_FALSE(DataSaveHelper::Load<DataLevelSudokuInfo>("SudokuLevel"));
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "gameState 7 is not a round state"));
    // An older save with no grid at all still loads.
    Store().SetString("SudokuLevel", R"({"gameState":2,"score":40,"mapInfo":{"mapData":{"0":{"1":1}},"mapMatrix":null}})");
    auto old = DataSaveHelper::Load<DataLevelSudokuInfo>("SudokuLevel");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->gameState, GameState::playing);
    // The keys "0" and "1" are texts in the JSON and come back as the integers 0 and 1.
    EXPECT_EQ((*old->mapInfo.mapData)[0][1], 1);
}

class GameSettingTest : public StoreFixture {};

// No setter is called: building the saver on an empty store is enough to write the defaults. The
// check on Keys also shows that nothing else is stored besides this one record.
TEST_F(GameSettingTest, FirstStartWritesSoundOnMusicOffVideoOn) {
    DataGameSettingSaver saver;
    EXPECT_TRUE(saver.GetSoundOn());
    EXPECT_FALSE(saver.GetMusicOn());
    EXPECT_TRUE(saver.GetVideoOn());
    ReopenStore();
    EXPECT_EQ(Store().GetString("GameSetting"), R"({"soundOn":true,"musicOn":false,"videoOn":true})");
    EXPECT_EQ(Store().Keys(), std::vector<std::string>{"GameSetting"});
}

TEST_F(GameSettingTest, SwitchesPersistAcrossRuns) {
    {
        // The inner scope ends this saver before the store is reopened, so the second one can
        // learn the switches only from the file. All three are set to the opposite of the
        // defaults, so falling back to those would fail every check.
        DataGameSettingSaver saver;
        saver.SetGameMusic(true);
        saver.SetGameSound(false);
        saver.SetVideoPlay(false);
    }
    ReopenStore();
    DataGameSettingSaver again;
    EXPECT_FALSE(again.GetSoundOn());
    EXPECT_TRUE(again.GetMusicOn());
    EXPECT_FALSE(again.GetVideoOn());
}

}  // namespace
