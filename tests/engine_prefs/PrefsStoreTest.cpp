/*
 * Drives a JSON key-value store against real files in a temporary folder made for each test.
 * Values go out through Flush, which reports success, or FlushSoon, which hands the text to a
 * background writer; they are then checked through a second store on the same path or by reading
 * the raw file. The writer is shared by the stores through static calls, so WaitForWrites comes
 * before checks that need its work finished. Damage tests plant bad bytes, open a store and look
 * at the log, the copy set aside and the backup. The last fixture covers the process-wide store
 * and the environment variables that choose its folder.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;

namespace {

// Binary mode keeps the bytes as they are, so a comparison with the written text is exact. A file
// that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole content. The stream closes on return, so a store opened next sees the full
// text. The parent folder has to exist, as the stream does not create it.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Finds the files a store has set aside, by name prefix: rfind with position 0 can match only at
// the start. Directory order is unspecified, hence the sort.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it is given, so tmpl must be
        // writable and holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "prefs.json";
    }
    void TearDown() override {
        // A background write still under way could put a file into the folder while it is being
        // removed, so the writer has to finish first.
        PrefsStore::WaitForWrites();
        fs::remove_all(dir);
    }

    fs::path dir;
    fs::path file;
};

TEST_F(PrefsStoreTest, ValuesSurviveAFlushAndReload) {
    const std::string tricky = "Zoë says \"hi\" \\ 你好 🎲\nnext line";
    {
        PrefsStore store(file);
        store.SetInt("coins", 150);
        store.SetInt("negative", -7);
        store.SetString("name", tricky);
        store.SetFloat("volume", 0.1f);
        store.SetInt("overwritten", 1);
        // Setting a key again with another kind replaces the old value outright: the text reads
        // back, and GetInt falls through to its default.
        store.SetString("overwritten", "now text");
        store.SetInt("deleted", 5);
        store.DeleteKey("deleted");
        ASSERT_TRUE(store.Flush());
    }
    // The first store has gone out of scope, so these values can come only from the file.
    PrefsStore again(file);
    EXPECT_EQ(again.GetInt("coins"), 150);
    EXPECT_EQ(again.GetInt("negative"), -7);
    EXPECT_EQ(again.GetString("name"), tricky);
    EXPECT_EQ(again.GetFloat("volume", 9.0f), 0.1f);
    EXPECT_EQ(again.GetString("overwritten"), "now text");
    EXPECT_EQ(again.GetInt("overwritten", -1), -1);
    EXPECT_FALSE(again.HasKey("deleted"));
    EXPECT_EQ(again.Keys(), (std::vector<std::string>{"coins", "name", "negative", "overwritten", "volume"}));
}

TEST_F(PrefsStoreTest, FileIsReadableJsonTypedByKind) {
    PrefsStore store(file);
    // The keys are set in the order b, a, c, so finding a_text ahead of b_int in the file shows
    // sorting and not insertion order.
    store.SetInt("b_int", 5);
    store.SetString("a_text", "5");
    store.SetFloat("c_float", 0.1f);
    ASSERT_TRUE(store.Flush());

    const std::string text = ReadFile(file);
    EXPECT_NE(text.find('\n'), std::string::npos) << "pretty printed";
    EXPECT_NE(text.find("\"c_float\": 0.1"), std::string::npos) << text;
    auto doc = nlohmann::json::parse(text);
    EXPECT_TRUE(doc["b_int"].is_number_integer());
    EXPECT_TRUE(doc["a_text"].is_string());
    EXPECT_TRUE(doc["c_float"].is_number_float());
    EXPECT_LT(text.find("a_text"), text.find("b_int")) << "keys sorted";
}

// Getters do not convert between kinds: the text "3" is not parsed, the integer 3 is not widened
// to a float, and 3.5 is not cut down to an integer. A mismatch looks the same to the caller as a
// missing key.
TEST_F(PrefsStoreTest, GetterOfAnotherKindGivesTheDefault) {
    PrefsStore store(file);
    store.SetInt("int", 3);
    store.SetString("text", "3");
    store.SetFloat("float", 3.5f);

    EXPECT_EQ(store.GetString("int", "def"), "def");
    EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("float", "def"), "def");
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetString("missing"), "");
}

TEST_F(PrefsStoreTest, LeftoverTemporaryFileIsIgnored) {
    {
        PrefsStore store(file);
        store.SetInt("coins", 150);
        store.SetString("name", "old");
        ASSERT_TRUE(store.Flush());
    }
    // A crash in the middle of the next flush leaves half a file under the temporary name.
    const fs::path temp = PrefsStore(file).TempFile();
    // Staying in the store's own folder keeps the temporary file on the same file system, which
    // replacing a file by rename depends on.
    EXPECT_EQ(temp.parent_path(), file.parent_path());
    WriteFile(temp, "{\n  \"coins\": 99,\n  \"na");

    LogCapture log;
    PrefsStore after(file);
    EXPECT_EQ(after.GetInt("coins"), 150);
    EXPECT_EQ(after.GetString("name"), "old");
    // A leftover temporary file is not damage to the store: nothing is set aside and no error is
    // logged.
    EXPECT_TRUE(CorruptCopies(dir).empty());
    EXPECT_FALSE(log.ContainsAt(LogLevel::Error, "prefs"));

    // The next flush has to cope with the stale file under its temporary name and leave none
    // behind.
    after.SetInt("coins", 200);
    ASSERT_TRUE(after.Flush());
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(PrefsStore(file).GetInt("coins"), 200);
}

TEST_F(PrefsStoreTest, UnreadableStoreIsKeptAsideAndStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string content;
    };
    // Three of these fail to parse, the empty file included; "[1, 2, 3]" is valid JSON but has no
    // keys to load. They must all end the same way, with an empty store and the original bytes
    // kept.
    const std::vector<Case> cases = {
        {"truncated", "{\"coins\": 15"},
        {"garbage", "\x01\x02 not json"},
        {"not an object", "[1, 2, 3]"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so earlier copies are removed to make the count of one
        // belong to this case.
        for (const auto& p : CorruptCopies(dir)) fs::remove(p);
        WriteFile(file, c.content);

        LogCapture log;
        PrefsStore store(file);
        EXPECT_TRUE(store.Keys().empty());
        auto copies = CorruptCopies(dir);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), c.content);
        // The log has to name both the store and the kept copy, so that the data can be found
        // again.
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, file.string()));
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, copies[0].string()));

        // One flush per pass leaves no good backup behind. A second flush would make one, and the
        // next case would load it instead of starting empty.
        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(ReadFile(copies[0]), c.content) << "the kept copy is never overwritten";
    }
}

// The two stores are opened back to back, so the name of the copy has to differ even when hardly
// any time has passed. The contents are compared as sets because it does not matter which name
// sorts first.
TEST_F(PrefsStoreTest, SecondCorruptStoreGetsItsOwnName) {
    WriteFile(file, "first broken");
    { PrefsStore a(file); }
    WriteFile(file, "second broken");
    { PrefsStore b(file); }
    auto copies = CorruptCopies(dir);
    ASSERT_EQ(copies.size(), 2u);
    std::set<std::string> contents{ReadFile(copies[0]), ReadFile(copies[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first broken", "second broken"}));
}

TEST_F(PrefsStoreTest, ValuesOfUnknownKindAreSkippedAndTheFileCopiedAside) {
    // Seven keys go in and three come out. The "huge" value is 2^64 - 1, which is above INT64_MAX
    // and so has no signed 64-bit form; the list, the flag and the null have no matching kind.
    const std::string content =
        R"({"good": 3, "text": "x", "list": [1], "flag": true, "huge": 18446744073709551615, "none": null, "f": 2.5})";
    WriteFile(file, content);
    LogCapture log;
    PrefsStore store(file);
    EXPECT_EQ(store.GetInt("good"), 3);
    EXPECT_EQ(store.GetString("text"), "x");
    EXPECT_EQ(store.GetFloat("f"), 2.5f);
    EXPECT_EQ(store.Keys().size(), 3u);
    // The names are searched with their quotes, so a key has to appear in the log as a key and not
    // as part of another word.
    for (const char* key : {"\"list\"", "\"flag\"", "\"huge\"", "\"none\""})
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, key)) << key;
    auto copies = CorruptCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), content);
    EXPECT_EQ(ReadFile(file), content) << "the store file itself stays until the next flush";
}

TEST_F(PrefsStoreTest, SixtyFourBitIntegersAreKeptAndThirtyTwoBitOnesReadBack) {
    const struct {
        const char* key;
        std::int64_t value;
        bool viaInt64;  // stored with SetInt64, else SetInt
        // -7 is the default passed to GetInt, so it marks the rows whose value does not fit 32
        // bits. "fits anyway" is stored with SetInt64 yet reads back as -5: what counts is the
        // size of the value, not the setter used.
        int asInt;      // GetInt(key, -7)
    } cases[] = {
        {"small", 42, false, 42},
        {"int max", INT32_MAX, false, INT32_MAX},
        {"int min", INT32_MIN, false, INT32_MIN},
        {"stamp ms", 1767225600123LL, true, -7},
        {"int64 max", INT64_MAX, true, -7},
        {"int64 min", INT64_MIN, true, -7},
        {"fits anyway", -5, true, -5},
    };
    {
        PrefsStore store(file);
        for (const auto& c : cases) {
            if (c.viaInt64) store.SetInt64(c.key, c.value);
            else store.SetInt(c.key, static_cast<int>(c.value));
        }
        ASSERT_TRUE(store.Flush());
    }
    PrefsStore again(file);
    for (const auto& c : cases) {
        // The default 1 appears nowhere in the table, so a lost key cannot pass for a kept one.
        EXPECT_EQ(again.GetInt64(c.key, 1), c.value) << c.key;
        EXPECT_EQ(again.GetInt(c.key, -7), c.asInt) << c.key;
        EXPECT_EQ(again.GetFloat(c.key, 0.5f), 0.5f) << c.key << ": an integer is no float";
    }
    // Written as plain JSON integers, so the file stays hand-editable.
    EXPECT_NE(ReadFile(file).find("\"stamp ms\": 1767225600123"), std::string::npos);
    EXPECT_EQ(again.GetInt64("missing", 9), 9);
}

// The file as it was before the last successful write is kept as the backup, and loaded when
// the store file cannot be used: one bad byte no longer costs the player everything.
TEST_F(PrefsStoreTest, DamagedStoreFallsBackToTheLastGoodCopy) {
    const fs::path backup = PrefsStore(file).BackupFile();
    EXPECT_EQ(backup, fs::path(file.string() + ".bak"));
    // Brings store and backup to the same known state before each case. DeleteAll removes what the
    // previous pass left, such as "after". Two flushes are needed because the backup holds the
    // text from before the last write: the first flush writes the text that becomes the backup,
    // the second adds "coins-shown" to the store alone.
    auto good = [&] {
        PrefsStore store(file);
        store.DeleteAll();
        store.SetString("PlayerInfo", R"({"bestScoreEver":2351,"coins":380})");
        store.SetInt("UnblockBannerTime", 1767225600);
        ASSERT_TRUE(store.Flush());
        store.SetInt("coins-shown", 380);
        ASSERT_TRUE(store.Flush());  // the backup is now the first text, the store the second
    };
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;  // applied to the store file's text
        bool deleted = false;
    };
    // Each entry damages the text in its own way. 0xFF cannot occur in UTF-8, and putting it in
    // place of the 3 in 2351 leaves the length unchanged. Two bytes are popped so that the closing
    // brace goes even if a newline follows it. Zeroing keeps the size but leaves nothing to parse.
    const Case cases[] = {
        {"one invalid UTF-8 byte", [](std::string& t) { t[t.find("2351") + 1] = '\xff'; }},
        {"the last byte missing", [](std::string& t) { t.pop_back(); t.pop_back(); }},
        {"cut in half", [](std::string& t) { t.resize(t.size() / 2); }},
        {"zeroed", [](std::string& t) { t.assign(t.size(), '\0'); }},
        {"emptied", [](std::string& t) { t.clear(); }},
        {"deleted", [](std::string&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& p : CorruptCopies(dir)) fs::remove(p);
        good();
        std::string text = ReadFile(file);
        const std::string before = text;
        if (c.deleted) fs::remove(file);
        else {
            c.damage(text);
            WriteFile(file, text);
        }
        LogCapture log;
        PrefsStore store(file);
        EXPECT_EQ(store.GetString("PlayerInfo"), R"({"bestScoreEver":2351,"coins":380})");
        EXPECT_EQ(store.GetInt("UnblockBannerTime"), 1767225600);
        // This key exists only in the newer text, so its absence proves that the values came from
        // the backup.
        EXPECT_FALSE(store.HasKey("coins-shown")) << "the backup is the text before the last write";
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "loaded the last good copy")) << c.what;
        // A deleted file leaves nothing to set aside, so a copy is expected only in the other
        // cases.
        if (!c.deleted) {
            auto copies = CorruptCopies(dir);
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(ReadFile(copies[0]), text) << "the damaged file is kept aside";
        }
        // The next write makes a whole store again; the backup is not replaced by damage.
        const std::string backupText = ReadFile(backup);
        // Values recovered from the backup must be written out along with the new key, so the
        // store file is complete again after one flush.
        store.SetInt("after", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(PrefsStore(file).GetInt("after"), 1);
        EXPECT_EQ(PrefsStore(file).GetInt("UnblockBannerTime"), 1767225600);
        // With the store file gone there is no earlier text to turn into a backup, so this flush
        // must leave the existing backup untouched.
        if (c.deleted) EXPECT_EQ(ReadFile(backup), backupText);
    }
}

TEST_F(PrefsStoreTest, BackupIsReplacedOnlyAfterAWriteSucceeds) {
    {
        PrefsStore store(file);
        store.SetInt("v", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(fs::exists(store.BackupFile())) << "a first save has nothing to back up";
        store.SetInt("v", 2);
        ASSERT_TRUE(store.Flush());
        // The backup has the same format as the store, so it can be opened as one. It lags by one
        // write: the file holds 2, the backup 1.
        EXPECT_EQ(PrefsStore(store.BackupFile()).GetInt("v"), 1);
    }
    // A write that fails (the temporary name is taken by a folder) leaves store and backup alone.
    fs::create_directories(PrefsStore(file).TempFile());
    {
        PrefsStore store(file);
        store.SetInt("v", 3);
        LogCapture log;
        EXPECT_FALSE(store.Flush());
    }
    // Had the backup been replaced before the failed write, it would now hold 2 and the value 1
    // would be lost.
    EXPECT_EQ(PrefsStore(file).GetInt("v"), 2);
    EXPECT_EQ(PrefsStore(PrefsStore(file).BackupFile()).GetInt("v"), 1);
    fs::remove_all(PrefsStore(file).TempFile());
}

TEST_F(PrefsStoreTest, NoUsableBackupStartsEmptyAndSaysSo) {
    WriteFile(file, "{\"a\": 1");
    // "[]" parses but is not an object, so the backup is refused as well and the log gives that
    // reason.
    WriteFile(fs::path(file.string() + ".bak"), "[]");
    LogCapture log;
    PrefsStore store(file);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "its backup cannot be used (it is not a JSON object)"));
}

TEST_F(PrefsStoreTest, FlushThatCannotWriteFailsAndKeepsValues) {
    struct Case {
        const char* what;
        fs::path target;
        // Breaking the path only after the store is open makes the failure belong to Flush and not
        // to loading.
        std::function<void(const fs::path&)> breakIt;  // runs after the store was opened
    };
    // In the first case "blocker" becomes a plain file, so the folder "blocker/sub" cannot be
    // made. In the second, prefs.json is a folder with a child in it, which a file cannot replace.
    const std::vector<Case> cases = {
        {"folder path runs through a file", dir / "blocker" / "sub" / "prefs.json",
         [](const fs::path& target) { WriteFile(target.parent_path().parent_path(), "x"); }},
        {"store name taken by a folder", dir / "taken" / "prefs.json",
         [](const fs::path& target) { fs::create_directories(target / "child"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrefsStore store(c.target);
        c.breakIt(c.target);
        store.SetInt("coins", 7);
        LogCapture log;
        EXPECT_FALSE(store.Flush());
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Preference store"));
        // A failed flush costs nothing in memory: the value is still there for a later attempt.
        EXPECT_EQ(store.GetInt("coins"), 7);
        EXPECT_FALSE(fs::exists(store.TempFile()));
    }
}

TEST_F(PrefsStoreTest, FlushCreatesAMissingFolder) {
    // Two levels are missing, "a" and "a/b", so creating only the last folder would not be enough.
    fs::path nested = dir / "a" / "b" / "prefs.json";
    PrefsStore store(nested);
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(PrefsStore(nested).GetInt("k"), 1);
}

TEST_F(PrefsStoreTest, HasKeyAndDeleteAll) {
    PrefsStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    // 0 and the empty text look like what a getter gives for a missing key, so HasKey has to go by
    // presence and not by value.
    store.SetInt("a", 0);
    store.SetString("b", "");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b")) << "an empty text is still a key";
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    // Clearing must reach the disk too: the reopened store finds a file without keys.
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(PrefsStore(file).Keys().empty());
}

TEST_F(PrefsStoreTest, NonFiniteFloatIsRefused) {
    PrefsStore store(file);
    store.SetFloat("v", 1.5f);
    LogCapture log;
    // JSON has no infinity, and nlohmann::json writes one as null, which loading would skip.
    // Refusing it here keeps the earlier 1.5 instead.
    store.SetFloat("v", std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("v"), 1.5f);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "\"v\""));
}

// Saves made during play go to the background writer; the file must still end with the
// newest text, and nothing reading the file may see an older one.
TEST_F(PrefsStoreTest, BackgroundFlushesEndWithTheNewestText) {
    PrefsStore store(file);
    for (int i = 0; i < 50; ++i) {
        store.SetInt("n", i);
        store.FlushSoon();
    }
    // Fifty flushes are requested without a pause, so several texts may be waiting. Only after
    // this call must the file hold 49 and the temporary file be gone.
    PrefsStore::WaitForWrites();
    EXPECT_EQ(PrefsStore(file).GetInt("n"), 49);
    EXPECT_FALSE(fs::exists(store.TempFile()));
}

// The writer's acknowledgement: a ticket reads as written only once the text it names is in
// the file, and a later text for another file does not hold back an earlier ticket for ever.
TEST_F(PrefsStoreTest, ATicketIsWrittenOnlyOnceItsTextIsOnDisk) {
    const fs::path other = dir / "other" / "prefs.json";
    PrefsStore store(file), second(other);
    EXPECT_TRUE(PrefsStore::IsWritten(PrefsStore::WriteTicket())) << "nothing on the way";
    for (int round = 0; round < 40; ++round) {
        // About 50 kB takes a moment to write, which gives a ticket acknowledged too early a
        // chance to show. Length and letter change with the round, so successive texts differ.
        store.SetString("big", std::string(50000 + round, 'a' + round % 26));
        store.SetInt("round", round);
        store.FlushSoon();
        // Taken between the two flushes, the ticket covers the text of the first store but not
        // that of the second.
        const std::uint64_t ticket = PrefsStore::WriteTicket();
        second.SetInt("round", round);
        second.FlushSoon();  // after the ticket: not part of it
        while (!PrefsStore::IsWritten(ticket)) std::this_thread::yield();
        // Read the file itself, not through a store (opening one waits for the writer).
        const auto doc = nlohmann::json::parse(ReadFile(file), nullptr, false);
        // Parsing with exceptions turned off gives a discarded value for a half-written file, and
        // that is not an object, so a torn read fails here.
        ASSERT_TRUE(doc.is_object()) << round;
        EXPECT_GE(doc["round"].get<int>(), round) << "acknowledged before it was on disk";
    }
    PrefsStore::WaitForWrites();
    EXPECT_TRUE(PrefsStore::IsWritten(PrefsStore::WriteTicket()));
    // The loop does not wait for this file, so its content is checked only after WaitForWrites: 39
    // is the last of the 40 rounds.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(other))["round"], 39);
}

TEST_F(PrefsStoreTest, AStoreOpenedRightAfterABackgroundFlushReadsIt) {
    {
        PrefsStore store(file);
        store.SetString("name", std::string(20000, 'x'));  // big enough to still be on its way
        store.FlushSoon();
    }
    // The first store is destroyed while its text may still be waiting. The text must outlive the
    // store object, and opening the path again must wait for it.
    EXPECT_EQ(PrefsStore(file).GetString("name").size(), 20000u);
}

TEST_F(PrefsStoreTest, AFlushAfterABackgroundFlushIsNotOverwrittenByIt) {
    PrefsStore store(file);
    store.SetInt("n", 1);
    store.FlushSoon();
    store.SetInt("n", 2);
    ASSERT_TRUE(store.Flush());
    // Waiting gives a late background write its chance to do harm: if the older text with n = 1
    // could land after the direct flush, the file would show it now.
    PrefsStore::WaitForWrites();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["n"], 2);
}

TEST_F(PrefsStoreTest, BackgroundFlushThatCannotWriteIsLoggedAndKeepsValues) {
    const fs::path target = dir / "blocker" / "sub" / "prefs.json";
    PrefsStore store(target);
    WriteFile(dir / "blocker", "x");
    store.SetInt("coins", 7);
    LogCapture log;
    store.FlushSoon();
    PrefsStore::WaitForWrites();
    // FlushSoon gives no result to check, so a failed background write is visible only in the log.
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Preference store"));
    EXPECT_EQ(store.GetInt("coins"), 7);
    // Once the folder can be made the same store saves again.
    fs::remove(dir / "blocker");
    // Nothing is set again before this flush, so the store must still treat "coins" as unsaved
    // after the failure.
    store.FlushSoon();
    PrefsStore::WaitForWrites();
    EXPECT_EQ(PrefsStore(target).GetInt("coins"), 7);
}

// The process-wide store and the data folder rules.
class DataDirTest : public PrefsStoreTest {
protected:
    void SetUp() override {
        PrefsStoreTest::SetUp();
        for (const char* name : {"NINEFOLD_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
            // getenv returns a pointer that a later setenv may invalidate, so the value is copied.
            // The optional keeps an unset variable apart from one set to an empty text, and
            // TearDown restores that difference.
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        // An empty path clears a folder chosen earlier, so the default rules apply again.
        engine::SetDataDir({});
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        engine::SetDataDir({});
        // The process-wide store may point into this test's folder, so it is dropped before the
        // base class removes that folder.
        engine::SetPrefs(nullptr);
        PrefsStoreTest::TearDown();
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DataDirTest, DefaultFolderFollowsTheEnvironment) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // Each row shows which source wins. The program's own variable is used as it stands, while the
    // XDG and HOME folders get a subfolder added. An empty variable counts as unset, as the third
    // row shows.
    const std::vector<Case> cases = {
        {"/d/data", "/d/xdg", "/d/home", "/d/data"},
        {nullptr, "/d/xdg", "/d/home", "/d/xdg/ninefold"},
        {"", "/d/xdg", "/d/home", "/d/xdg/ninefold"},
        {nullptr, nullptr, "/d/home", "/d/home/.local/share/ninefold"},
    };
    for (const auto& c : cases) {
        // setenv needs a real string, so a null entry removes the variable instead.
        auto set = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
        set("NINEFOLD_DATA_DIR", c.dataDir);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(engine::DefaultDataDir(), c.expected);
    }
    // A folder set in code beats the environment variable, even though both are present.
    setenv("NINEFOLD_DATA_DIR", "/d/data", 1);
    engine::SetDataDir("/d/option");
    EXPECT_EQ(engine::DefaultDataDir(), fs::path("/d/option"));
}

TEST_F(DataDirTest, ActiveStoreOpensFromTheDataFolder) {
    {
        PrefsStore other(dir / "second" / "prefs.json");
        other.SetInt("where", 2);
        ASSERT_TRUE(other.Flush());
    }
    // Dropping the current store makes the next Prefs() call open one from the data folder.
    engine::SetPrefs(nullptr);
    engine::SetDataDir(dir / "first");
    EXPECT_EQ(engine::Prefs().File(), dir / "first" / "prefs.json");
    engine::Prefs().SetInt("where", 1);

    engine::SetDataDir(dir / "second");
    EXPECT_EQ(engine::Prefs().File(), dir / "second" / "prefs.json");
    // Reading 2 and not 1 shows that the folder change opened the other file instead of carrying
    // over the value set a moment ago.
    EXPECT_EQ(engine::Prefs().GetInt("where"), 2);

    auto mine = std::make_unique<PrefsStore>(dir / "mine.json");
    // Ownership moves into SetPrefs below; the raw pointer is kept only to compare identity
    // afterwards.
    PrefsStore* raw = mine.get();
    engine::SetPrefs(std::move(mine));
    engine::SetDataDir(dir / "third");
    EXPECT_EQ(&engine::Prefs(), raw) << "a store handed in is not replaced by a folder change";
}

}  // namespace
