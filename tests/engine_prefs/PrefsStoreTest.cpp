#include <gtest/gtest.h>
#include <stdlib.h>
#include <cstdint>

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

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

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
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "prefs.json";
    }
    void TearDown() override {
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
        store.SetString("overwritten", "now text");
        store.SetInt("deleted", 5);
        store.DeleteKey("deleted");
        ASSERT_TRUE(store.Flush());
    }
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
    EXPECT_EQ(temp.parent_path(), file.parent_path());
    WriteFile(temp, "{\n  \"coins\": 99,\n  \"na");

    LogCapture log;
    PrefsStore after(file);
    EXPECT_EQ(after.GetInt("coins"), 150);
    EXPECT_EQ(after.GetString("name"), "old");
    EXPECT_TRUE(CorruptCopies(dir).empty());
    EXPECT_FALSE(log.ContainsAt(LogLevel::Error, "prefs"));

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
    const std::vector<Case> cases = {
        {"truncated", "{\"coins\": 15"},
        {"garbage", "\x01\x02 not json"},
        {"not an object", "[1, 2, 3]"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& p : CorruptCopies(dir)) fs::remove(p);
        WriteFile(file, c.content);

        LogCapture log;
        PrefsStore store(file);
        EXPECT_TRUE(store.Keys().empty());
        auto copies = CorruptCopies(dir);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), c.content);
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, file.string()));
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, copies[0].string()));

        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(ReadFile(copies[0]), c.content) << "the kept copy is never overwritten";
    }
}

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
    const std::string content =
        R"({"good": 3, "text": "x", "list": [1], "flag": true, "huge": 18446744073709551615, "none": null, "f": 2.5})";
    WriteFile(file, content);
    LogCapture log;
    PrefsStore store(file);
    EXPECT_EQ(store.GetInt("good"), 3);
    EXPECT_EQ(store.GetString("text"), "x");
    EXPECT_EQ(store.GetFloat("f"), 2.5f);
    EXPECT_EQ(store.Keys().size(), 3u);
    // An integer beyond 64 bits cannot be read back as one.
    for (const char* key : {"\"list\"", "\"flag\"", "\"huge\"", "\"none\""})
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, key)) << key;
    auto copies = CorruptCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), content);
    EXPECT_EQ(ReadFile(file), content) << "the store file itself stays until the next flush";
}

// Unix times in 64 bits: stored as plain JSON integers, so values written before read back, and
// a value beyond 32 bits survives a reload instead of being dropped.
TEST_F(PrefsStoreTest, IntegersBeyond32BitsSurviveAReloadAndOnlyTheWideGetterReadsThem) {
    struct Case {
        const char* stored;
        std::int64_t wide;
        int narrow;  // GetInt with the default -1
    };
    const Case cases[] = {
        {"7", 7, 7},
        {"-2147483648", INT32_MIN, INT32_MIN},
        {"2147483648", 2147483648LL, -1},
        {"4102444800", 4102444800LL, -1},  // 2100-01-01
        {"-9223372036854775808", INT64_MIN, -1},
        {"9223372036854775807", INT64_MAX, -1},
    };
    for (const Case& c : cases) {
        WriteFile(file, std::string(R"({"t": )") + c.stored + "}");
        PrefsStore store(file);
        EXPECT_EQ(store.GetInt64("t", -1), c.wide) << c.stored;
        EXPECT_EQ(store.GetInt("t", -1), c.narrow) << c.stored;
        store.SetInt64("u", c.wide);
        ASSERT_TRUE(store.Flush());
        PrefsStore again(file);
        EXPECT_EQ(again.GetInt64("u", -1), c.wide) << c.stored;
        EXPECT_EQ(again.GetInt64("t", -1), c.wide) << c.stored;
    }
    PrefsStore store(file);
    EXPECT_EQ(store.GetInt64("missing", 42), 42);
    store.SetString("s", "12");
    EXPECT_EQ(store.GetInt64("s", 42), 42) << "a text is not an integer";
}

TEST_F(PrefsStoreTest, FlushThatCannotWriteFailsAndKeepsValues) {
    struct Case {
        const char* what;
        fs::path target;
        std::function<void(const fs::path&)> breakIt;  // runs after the store was opened
    };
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
        EXPECT_EQ(store.GetInt("coins"), 7);
        EXPECT_FALSE(fs::exists(store.TempFile()));
    }
}

TEST_F(PrefsStoreTest, FlushCreatesAMissingFolder) {
    fs::path nested = dir / "a" / "b" / "prefs.json";
    PrefsStore store(nested);
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(PrefsStore(nested).GetInt("k"), 1);
}

TEST_F(PrefsStoreTest, HasKeyAndDeleteAll) {
    PrefsStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    store.SetInt("a", 0);
    store.SetString("b", "");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b")) << "an empty text is still a key";
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(PrefsStore(file).Keys().empty());
}

TEST_F(PrefsStoreTest, NonFiniteFloatIsRefused) {
    PrefsStore store(file);
    store.SetFloat("v", 1.5f);
    LogCapture log;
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
    PrefsStore::WaitForWrites();
    EXPECT_EQ(PrefsStore(file).GetInt("n"), 49);
    EXPECT_FALSE(fs::exists(store.TempFile()));
}

TEST_F(PrefsStoreTest, AStoreOpenedRightAfterABackgroundFlushReadsIt) {
    {
        PrefsStore store(file);
        store.SetString("name", std::string(20000, 'x'));  // big enough to still be on its way
        store.FlushSoon();
    }
    EXPECT_EQ(PrefsStore(file).GetString("name").size(), 20000u);
}

TEST_F(PrefsStoreTest, AFlushAfterABackgroundFlushIsNotOverwrittenByIt) {
    PrefsStore store(file);
    store.SetInt("n", 1);
    store.FlushSoon();
    store.SetInt("n", 2);
    ASSERT_TRUE(store.Flush());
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
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Preference store"));
    EXPECT_EQ(store.GetInt("coins"), 7);
    // Once the folder can be made the same store saves again.
    fs::remove(dir / "blocker");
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
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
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
    const std::vector<Case> cases = {
        {"/d/data", "/d/xdg", "/d/home", "/d/data"},
        {nullptr, "/d/xdg", "/d/home", "/d/xdg/ninefold"},
        {"", "/d/xdg", "/d/home", "/d/xdg/ninefold"},
        {nullptr, nullptr, "/d/home", "/d/home/.local/share/ninefold"},
    };
    for (const auto& c : cases) {
        auto set = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
        set("NINEFOLD_DATA_DIR", c.dataDir);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(engine::DefaultDataDir(), c.expected);
    }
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
    engine::SetPrefs(nullptr);
    engine::SetDataDir(dir / "first");
    EXPECT_EQ(engine::Prefs().File(), dir / "first" / "prefs.json");
    engine::Prefs().SetInt("where", 1);

    engine::SetDataDir(dir / "second");
    EXPECT_EQ(engine::Prefs().File(), dir / "second" / "prefs.json");
    EXPECT_EQ(engine::Prefs().GetInt("where"), 2);

    auto mine = std::make_unique<PrefsStore>(dir / "mine.json");
    PrefsStore* raw = mine.get();
    engine::SetPrefs(std::move(mine));
    engine::SetDataDir(dir / "third");
    EXPECT_EQ(&engine::Prefs(), raw) << "a store handed in is not replaced by a folder change";
}

}  // namespace
