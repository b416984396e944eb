// Stores damaged by hand, by a bad disk or by an older build: what the game keeps, what it
// refuses, and that the refused text is never lost.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "progress/DataLevelSudokuInfo.h"
#include "progress/DataSaveHelper.h"
#include "progress/PlayerManager.h"
#include "progress/PrefsRecordText.h"
#include "services/RecordJson.h"
#include "StoreFixture.h"

namespace {

using Json = nlohmann::ordered_json;

// A classic game saved while playing: two tray pieces in slots 0 and 2, one held piece.
Json GoodSavedGame() {
    // The lambdas in the tests below edit this record by member name, so it has to be one the
    // loader accepts as it stands. A refusal then comes from the edit alone.
    DataLevelSudokuInfo game;
    game.gameState = GameState::playing;
    game.score = 420;
    game.mapInfo.mapMatrix[4][4] = 1;
    game.mapInfo.mapMatrix[0][8] = 3;
    // Tray pieces come first and the held piece last: 7 lies in slot 0, 12 in slot 2, and the
    // closing 3 is the piece extraContainerId names. With a held piece the slot list is therefore
    // one entry shorter than the id list.
    game.mapInfo.containersId = {7, 12, 3};
    game.mapInfo.containerLocIds = {0, 2};
    game.mapInfo.extraContainerId = 3;
    return record_json::EncodeRecord<record_json::Form::A>(game);
}

// A backup key is the record's backup prefix with something after it. rfind from position 0 can
// match at the start of the key alone, so a key that merely contains the prefix further on is not
// counted.
std::vector<std::string> Backups(engine::PrefsStore& store, const char* key) {
    std::vector<std::string> out;
    for (const auto& k : store.Keys())
        if (k.rfind(PrefsRecordText::BackupPrefix(key), 0) == 0) out.push_back(k);
    return out;
}

class SavedGameCheck : public StoreFixture {};

// Each case breaks one rule of the saved game. The whole game must then be refused, the reason
// logged, the default game put in its place and the text kept under a single backup key.
TEST_F(SavedGameCheck, ImpossibleGamesAreRefusedAndKeptAside) {
    const struct {
        const char* what;
        std::function<void(Json&)> damage;
        const char* why;  // in the logged reason
    } cases[] = {
        {"ten pieces stacked in three slots",
         [](Json& g) {
             // The slot list is as long as the id list and -1 means no held piece, so the counts
             // agree and what remains wrong is the number: ten pieces for three slots.
             g["mapInfo"]["containersId"] = Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
             g["mapInfo"]["containerLocIds"] = Json::array({0, 1, 2, 0, 1, 2, 0, 1, 2, 0});
             g["mapInfo"]["extraContainerId"] = -1;
         },
         "10 tray pieces for 3 slots"},
        {"three pieces all in slot 0",
         [](Json& g) {
             // Three ids, three slots and all of them in range, so the repeated slot is the one
             // rule broken here.
             g["mapInfo"]["containersId"] = Json::array({1, 2, 3});
             g["mapInfo"]["containerLocIds"] = Json::array({0, 0, 0});
             g["mapInfo"]["extraContainerId"] = -1;
         },
         "two pieces in one slot"},
        {"a slot that does not exist",
         [](Json& g) { g["mapInfo"]["containerLocIds"] = Json::array({0, 5}); }, "slot 5, not 0 to 2"},
        {"fewer slots than pieces", [](Json& g) { g["mapInfo"]["containerLocIds"] = Json::array({1}); },
         "names 1 slots for 2 tray pieces"},
        {"a held piece not in the list", [](Json& g) { g["mapInfo"]["extraContainerId"] = 40; },
         "extraContainerId 40 is not the last of containersId"},
        {"an old-format cell needing 100 clears",
         [](Json& g) {
             // The older board is an object of objects with the two cell indexes as text keys, so
             // this is cell 2,5 with clear count 100. The next case leaves the grid in place and
             // is refused too, so mapData is checked even beside a usable grid.
             g["mapInfo"]["mapData"] = Json::object({{"2", Json::object({{"5", 100}})}});
             g["mapInfo"]["mapMatrix"] = nullptr;
         },
         "mapData cell 2,5 holds clear count 100"},
        {"an old-format cell off the board",
         [](Json& g) { g["mapInfo"]["mapData"] = Json::object({{"9", Json::object({{"0", 1}})}}); },
         "mapData names cell 9,0"},
        {"a negative score", [](Json& g) { g["score"] = -40; }, "score -40 is outside"},
        {"a score past the counter cap", [](Json& g) { g["score"] = 2147483647; }, "score 2147483647 is outside"},
        {"an empty grid", [](Json& g) { g["mapInfo"]["mapMatrix"] = Json::array(); }, "mapMatrix has 0 rows"},
        {"a null grid and no old board", [](Json& g) { g["mapInfo"]["mapMatrix"] = nullptr; }, "mapMatrix has 0 rows"},
        {"a cell needing four clears", [](Json& g) { g["mapInfo"]["mapMatrix"][3][3] = 4; },
         "row 3 holds clear count 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store. A backup left by the case before would break the count of
        // exactly one below.
        ClearStore();
        Json game = GoodSavedGame();
        c.damage(game);
        const std::string text = game.dump();
        // The text goes in as a plain string, past the game's own saving code, so nothing can
        // correct the damage on its way into the store.
        Store().SetString("SudokuLevel", text);
        // Init reads the records and logs the refusal, so the capture has to exist before it runs.
        engine::LogCapture log;
        PlayerManager manager;
        manager.Init();
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "\"SudokuLevel\" is unreadable")) << text;
        EXPECT_TRUE(log.Contains(c.why)) << text;
        EXPECT_EQ(manager.sudokuLevelInfo, DataLevelSudokuInfo::Default()) << "no part of an impossible game is played";
        const auto kept = Backups(Store(), "SudokuLevel");
        // A fatal check, because the next line reads kept[0].
        ASSERT_EQ(kept.size(), 1u);
        // The backup must equal the refused text byte for byte, not a cleaned or newly encoded
        // form of it.
        EXPECT_EQ(Store().GetString(kept[0]), text);
    }
}

// The counterpart of the refusals: unusual but possible games must pass the same checks. They are
// loaded straight through DataSaveHelper, so no start-up step of the manager takes part.
TEST_F(SavedGameCheck, PossibleGamesInEveryFormAreKept) {
    const struct {
        const char* what;
        std::function<void(Json&)> change;
    } cases[] = {
        {"as saved now", [](Json&) {}},
        {"no held piece", [](Json& g) {
             // Without a held piece both lists have two entries; slots 0 and 2 stay as the good
             // game has them.
             g["mapInfo"]["containersId"] = Json::array({7, 12});
             g["mapInfo"]["extraContainerId"] = -1;
         }},
        {"a held piece and an empty tray", [](Json& g) {
             // One id and no slots is consistent, because the single id is the held piece and
             // leaves nothing for the tray.
             g["mapInfo"]["containersId"] = Json::array({9});
             g["mapInfo"]["containerLocIds"] = Json::array();
             g["mapInfo"]["extraContainerId"] = 9;
         }},
        {"the held piece's twin in the tray", [](Json& g) {
             // The held piece is matched against the last id, so the same id may also lie in the
             // tray. Here the first 3 is in slot 0 and the last 3 is held.
             g["mapInfo"]["containersId"] = Json::array({3, 12, 3});
         }},
        {"an older save: slots by name, the board as mapData", [](Json& g) {
             // The slot numbers are emptied so that the names Slot0 and Slot2 are the sole source
             // for the two tray pieces.
             g["mapInfo"]["containerLocIds"] = Json::array();
             g["mapInfo"]["containerLocationsName"] = Json::array({"Slot0", "Slot2"});
             g["mapInfo"]["mapData"] = Json::object({{"2", Json::object({{"5", 3}})}});
             // A null grid is accepted here because mapData supplies the board; with neither of
             // them the game is refused, as a case above shows.
             g["mapInfo"]["mapMatrix"] = nullptr;
         }},
        {"a score at the cap", [](Json& g) { g["score"] = counter::kMax; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearStore();
        Json game = GoodSavedGame();
        c.change(game);
        Store().SetString("SudokuLevel", game.dump());
        engine::LogCapture log;
        auto loaded = DataSaveHelper::Load<DataLevelSudokuInfo>("SudokuLevel");
        ASSERT_TRUE(loaded) << game.dump();
        // The expected values come from the edited JSON, so each case is compared with its own
        // text, the one at counter::kMax included.
        EXPECT_EQ(loaded->score, game["score"].get<int>());
        EXPECT_EQ(loaded->mapInfo.containersId, game["mapInfo"]["containersId"].get<std::vector<int32_t>>());
        EXPECT_FALSE(log.ContainsAt(engine::LogLevel::Error, "SudokuLevel"));
        // A backup belongs to refused text. Loading an older form that is still readable must not
        // leave one behind.
        EXPECT_TRUE(Backups(Store(), "SudokuLevel").empty());
    }
}

// A whole store of a long-time player with one damaged member in one record: every other value
// of every record survives the start, and the damaged text is kept aside.
TEST_F(SavedGameCheck, OneBadMemberCostsOnlyThatMember) {
    // Each case runs two sessions: the first saves a full set of records, then one member of one
    // record is changed in the stored text, and the second session loads the result.
    const struct {
        const char* what;
        const char* key;
        std::function<void(Json&)> damage;
        std::function<void(const PlayerManager&)> check;  // the damaged member after loading
    } cases[] = {
        {"coins as text", "PlayerInfo", [](Json& r) { r["coins"] = "380"; },
         [](const PlayerManager& m) { EXPECT_EQ(m.playerInfo.coins, DataPlayerInfo::kNewPlayerCoins); }},
        {"a rank past the thresholds", "PlayerInfo", [](Json& r) { r["mTrophyToScoreRank"] = 40; },
         [](const PlayerManager& m) { EXPECT_LE(m.playerInfo.mTrophyToScoreRank, DataPlayerInfo::kMaxTrophyRank); }},
        {"a negative prop stock", "PropInfo", [](Json& r) { r["rotate"] = -3; },
         [](const PlayerManager& m) { EXPECT_EQ(m.playerProps.rotate, DataPlayerProps::kNewPlayerStock); }},
        {"a prop stock at the 32-bit edge", "PropInfo", [](Json& r) { r["refresh"] = 2147483647; },
         [](const PlayerManager& m) { EXPECT_EQ(m.playerProps.refresh, DataPlayerProps::kNewPlayerStock); }},
        {"a phase total past the cap", "PhaseRewardInfo", [](Json& r) { r["scoreInTotal"] = 2147483000; },
         [](const PlayerManager& m) { EXPECT_EQ(m.playerRewardInfo.scoreInTotal, 0); }},
        {"a negative target", "PhaseRewardInfo", [](Json& r) { r["targetScore"] = -1; },
         [](const PlayerManager& m) { EXPECT_EQ(m.playerRewardInfo.targetScore, 0); }},
        {"a period best as a list", "PlayerScoreRecord", [](Json& r) { r["bestScoreThisWeek"] = Json::array({1}); },
         [](const PlayerManager& m) { EXPECT_EQ(m.playerScoreRecord.bestScoreThisWeek, 0); }},
        {"a finish count past the cap", "DailyTaskInfo", [](Json& r) { r["sudokuFinishTimes"] = 1000000000; },
         [](const PlayerManager& m) { EXPECT_EQ(m.dailyTaskInfo.sudokuFinishTimes, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearStore();
        {
            // The long-time player, saved by the game itself.
            PlayerManager first;
            // The setters and savers below write to the store only after Init, so it has to come
            // first.
            first.Init();
            first.playerInfo.startTimes = 41;
            first.playerInfo.bestScoreEver = 2351;
            first.playerInfo.coins = 380;
            first.playerInfo.mTrophyToScoreRank = 2;
            first.playerInfo.scoreRecords = {2351, 800};
            first.SavePlayerInfo();
            // Prop type 1 is the rotate stock and type 2 the refresh stock, which gives the pair
            // 7, 9 compared further down.
            first.SetProp(1, 7);
            first.SetProp(2, 9);
            first.playerRewardInfo = DataPlayerRewardInfo{3, 5200, 600};
            first.SavePlayerRewardInfo();
            // 1900 is below the best ever of 2351, so it sets the period bests and leaves
            // bestScoreEver alone. The two kinds of best can then be told apart after loading.
            first.SaveScore(1900);
            first.AddUpDailyFinishTimes();
            first.SaveSudokuLevelProgress(GameState::playing, 420, DataMapInfo{});
        }
        std::string why;
        // The damage is applied to text the game wrote itself, so the one changed member is all
        // that can upset the load.
        Json record = Json::parse(Store().GetString(c.key));
        c.damage(record);
        const std::string text = record.dump();
        Store().SetString(c.key, text);
        // ReopenStore reads the store again from its file, so the edited text has to be there
        // first.
        Store().Flush();
        ReopenStore();

        engine::LogCapture log;
        PlayerManager m;
        m.Init();
        // This message differs from the "is unreadable" of a refused game: the record is still
        // used, with the bad members replaced.
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, std::string("\"") + c.key + "\" has bad members"));
        c.check(m);
        // The checks below skip the damaged member, which c.check has covered, and compare the
        // rest. The coins are left out by case and not by key, so the damaged rank, also in
        // PlayerInfo, must still leave 380 coins.
        const std::string key = c.key;
        // Every other value is the stored one.
        if (key != "PlayerInfo" || std::string(c.what) != "coins as text") EXPECT_EQ(m.playerInfo.coins, 380);
        EXPECT_EQ(m.playerInfo.bestScoreEver, 2351);
        EXPECT_EQ(m.playerInfo.startTimes, 41);
        EXPECT_EQ(m.playerInfo.scoreRecords, (std::vector<int>{2351, 800}));
        // When a stock is damaged, the sum shows that one fell back and the other stayed. With a
        // new player's stock of 5, a bad rotate gives 5 + 9 = 14 and a bad refresh gives 7 + 5 =
        // 12.
        if (key != "PropInfo") EXPECT_EQ(m.playerProps, (DataPlayerProps{7, 9}));
        else EXPECT_EQ(m.playerProps.rotate + m.playerProps.refresh, DataPlayerProps::kNewPlayerStock + (std::string(c.what) == "a negative prop stock" ? 9 : 7));
        // With a damaged total or target, the phase of 3 shows that the rest of the same record
        // was kept.
        if (key != "PhaseRewardInfo") EXPECT_EQ(m.playerRewardInfo, (DataPlayerRewardInfo{3, 5200, 600}));
        else EXPECT_EQ(m.playerRewardInfo.currentPhase, 3);
        if (key != "PlayerScoreRecord") EXPECT_EQ(m.playerScoreRecord.bestScoreThisWeek, 1900);
        // Checked in every case, also when the week's best in the same record is the damaged
        // member.
        EXPECT_EQ(m.playerScoreRecord.bestScoreToday, 1900);
        if (key != "DailyTaskInfo") EXPECT_EQ(m.dailyTaskInfo.sudokuFinishTimes, 1);
        // No case touches the saved classic game, so it must still be there to resume whichever
        // other record was damaged.
        EXPECT_EQ(m.sudokuLevelInfo.gameState, GameState::playing);
        EXPECT_EQ(m.sudokuLevelInfo.score, 420);
        const auto kept = Backups(Store(), c.key);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Store().GetString(kept[0]), text);
    }
}

}  // namespace
