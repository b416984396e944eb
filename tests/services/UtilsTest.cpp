/*
 * Covers the helper functions for text, URLs, random numbers, files and device queries, along with
 * the ad and Android wrappers around them. The text and random tests call static functions
 * directly, the file tests work in a temporary folder of their own, and the device tests install a
 * fake through platform::SetDevice and watch the answers, the log and an event sink. Device, sink,
 * seeds and log level are shared by the whole process, so each test sets what it relies on.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/services/DesktopDeviceServices.h"
#include "services/AdUtils.h"
#include "platform/engine/Random.h"
#include "services/Utils.h"
#include "services/ZeltoAndroidPlatformUtils.h"
#include "services/ZeltoAndroidUtils.h"
#include "services/ZeltoLog.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace {

TEST(UtilsTest, Md5OfKnownTexts) {
    struct Case {
        const char* text;
        // Null where no digest is given; such a text is checked only for its form.
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"https://cdn.example.com/ads/icon_512.png", nullptr},
    };
    for (const auto& c : cases) {
        std::string sum = Utils::Md5Sum(c.text);
        EXPECT_EQ(sum.size(), 32u);
        // isxdigit also accepts A to F, so the second condition is what demands lower case.
        EXPECT_TRUE(std::all_of(sum.begin(), sum.end(), [](char ch) { return std::isxdigit(ch) && !std::isupper(ch); }));
        if (c.digest) EXPECT_EQ(sum, c.digest) << c.text;
    }
    EXPECT_EQ(AdUtils::Md5Sum("abc"), Utils::Md5Sum("abc"));
    // UTF-8 bytes as they are: "é" is c3 a9.
    EXPECT_EQ(Utils::Md5Sum("\xc3\xa9"), Utils::Md5Sum(std::string("\xc3\xa9", 2)));
    // The accented letter must not be reduced to its plain form before hashing.
    EXPECT_NE(Utils::Md5Sum("\xc3\xa9"), Utils::Md5Sum("e"));
}

TEST(UtilsTest, UrlParameters) {
    // Keys match in full and with case, so neither id2 nor ID answers for id. The fragment after #
    // is cut off first, so id=a#id=frag gives a. A missing key and an empty value both give an
    // empty string.
    struct Case {
        const char* url;
        const char* key;
        const char* value;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=pkg.name", "id", "pkg.name"},
        {"https://play.google.com/store/apps/details?id=pkg.name&hl=de", "hl", "de"},
        {"market://details?id=a&id=b", "id", "b"},  // the last match wins
        {"https://x.org/p?id=a=b&id2=c", "id", ""},  // a part with two "=" is not a pair
        {"https://x.org/p?ID=a", "id", ""},
        {"https://x.org/p?id=", "id", ""},
        {"https://x.org/p?id=a#id=frag", "id", "a"},
        {"https://x.org/path", "id", ""},  // no query
        {"https://x.org/path?", "id", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::GetUrlParameter(c.url, c.key), c.value) << c.url;
}

TEST(UtilsTest, ATextThatIsNotAUrlGivesNothingWithAWarning) {
    // These lack a scheme, have an empty one, or start it with a digit. The result is the same
    // empty string as for a missing parameter, so the warning is the only sign that the text was
    // malformed.
    for (const char* text : {"", "id=pkg.name", "just words ?id=3", "://nothing?id=3", "1http://x?id=3"}) {
        // A new capture per text keeps an earlier warning from satisfying a later check.
        LogCapture log;
        EXPECT_EQ(AdUtils::GetUrlParameter(text, "id"), "") << text;
        EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "not a URL")) << text;
    }
}

TEST(UtilsTest, ParserInt) {
    // The second argument of ParserInt is returned when the text is no whole number. Outer spaces
    // and a single sign are allowed, leftovers such as abc or .5 are not. The limits are exact:
    // 2147483647 is read, while 2147483648 is one too many and gives -1.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"42", 42},         {" -7 ", -7},        {"+3", 3},         {"", -1},
                 {"12abc", -1},      {"4.5", -1},         {"+-3", -1},       {"2147483647", 2147483647},
                 {"2147483648", -1}, {"-2147483648", INT32_MIN}, {"  ", -1}};
    for (const auto& c : cases) EXPECT_EQ(Utils::ParserInt(c.text, -1), c.expected) << '"' << c.text << '"';
}

TEST(UtilsTest, SplitStr) {
    // No text gives no parts, not one empty part.
    EXPECT_TRUE(Utils::SplitStr("").empty());
    EXPECT_EQ(Utils::SplitStr("a"), std::vector<std::string>{"a"});
    // Empty fields are kept, including the one after a final comma, so positions in the list stay
    // true to the text.
    EXPECT_EQ(Utils::SplitStr("US,,GB,"), (std::vector<std::string>{"US", "", "GB", ""}));
}

// The run's seed (--seed) fixes the library's draws as well as the rules': a phase gift or a
// new player's daily offset is the same in every run with that seed and store.
TEST(UtilsTest, RandomNumbersFollowTheRunsSeed) {
    // Twelve draws are compared at a time, so one number that happens to agree cannot decide the
    // result.
    auto draws = [] {
        std::vector<int> out;
        for (int i = 0; i < 12; ++i) out.push_back(Utils::GetRandomInt(1000));
        return out;
    };
    engine::Random::SetSeed(3);
    const auto first = draws();
    // Moves the stream on, so that setting seed 3 again has to restart it even though the seed's
    // value has not changed.
    Utils::GetRandomInt(7);  // whatever else drew meanwhile
    engine::Random::SetSeed(3);
    EXPECT_EQ(draws(), first) << "the same seed gives the same draws";
    engine::Random::SetSeed(4);
    EXPECT_NE(draws(), first);
    // They do not take from the rules' stream: the rules draw the same with or without them.
    engine::Random::SetSeed(3);
    // The range is wide so that two different draws are unlikely to be equal by chance.
    const int rulesAlone = engine::Random::Range(0, 1 << 30);
    engine::Random::SetSeed(3);
    // Twelve library draws come between seeding and the rules' draw. If both shared one stream,
    // Range would now return its thirteenth number and not its first.
    draws();
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), rulesAlone);
    // A test's own seed still wins until the run's seed changes again.
    Utils::SetRandomSeed(11);
    const auto own = draws();
    // Seeding with 11 again must bring back the same twelve numbers, although the run's seed is
    // still 3.
    Utils::SetRandomSeed(11);
    EXPECT_EQ(draws(), own);
}

TEST(UtilsTest, RandomNumbersStayInRangeAndRepeatWithASeed) {
    // With a bound of zero or less there is no number to choose from, and the answer is 0.
    EXPECT_EQ(Utils::GetRandomInt(0), 0);
    EXPECT_EQ(Utils::GetRandomInt(-5), 0);
    std::vector<int> seen(5, 0);
    // About 100 hits per value are expected, so a value that never turns up, 4 for instance,
    // points to a wrong upper bound.
    for (int i = 0; i < 500; ++i) {
        int n = Utils::GetRandomInt(5);
        // The bounds are asserted before n is used as an index, so a bad draw ends the test and
        // doesn't write outside the vector.
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 5);
        ++seen[static_cast<size_t>(n)];
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int c) { return c > 0; }));

    std::vector<int> a(20), b(20);
    std::iota(a.begin(), a.end(), 0);
    b = a;
    Utils::SetRandomSeed(11);
    Utils::Shuffle(a);
    // Seeded again because the first Shuffle used up part of the sequence; equal input and equal
    // seed must then give equal order.
    Utils::SetRandomSeed(11);
    Utils::Shuffle(b);
    EXPECT_EQ(a, b);
    // Sorting a copy shows that nothing was lost or doubled, and a itself is kept for the check
    // that the order did change.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> original(20);
    std::iota(original.begin(), original.end(), 0);
    EXPECT_EQ(sorted, original);
    EXPECT_NE(a, original);
    std::vector<int> empty;
    Utils::Shuffle(empty);
}

// Gives each test a folder of its own, removed with everything in it at the end.
class UtilsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "utils-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it gets, so tmpl has to be writable
        // and holds the real name only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string Read(const fs::path& p) {
        // Binary mode brings the bytes back unaltered, which the text with an embedded zero needs.
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir;
};

TEST_F(UtilsFilesTest, CreateCopyAndDelete) {
    // None of the folders in this path exist yet, so CreateFile has to make them as well.
    const std::string file = (dir / "Resources/Config/PuzzleLevels/P_level12.json").string();
    EXPECT_FALSE(Utils::isFileExists(file));
    // The length is given because a plain literal would end at the zero byte: 14 bytes of JSON,
    // the zero and 4 of tail make 19.
    ASSERT_TRUE(Utils::CreateFile(file, std::string("{\"LevelId\":12}\0tail", 19)));
    EXPECT_EQ(Read(file), std::string("{\"LevelId\":12}\0tail", 19));
    // The new text is shorter than the old one, so leftover bytes from the first write would show
    // up in the comparison.
    ASSERT_TRUE(AdUtils::CreateFile(file, "short"));  // replaces the file
    EXPECT_EQ(Read(file), "short");
    const std::string copy = (dir / "copy.json").string();
    EXPECT_TRUE(Utils::CopyFile(file, copy));
    EXPECT_EQ(Read(copy), "short");
    EXPECT_TRUE(Utils::DeleteFile(copy));
    EXPECT_FALSE(Utils::isFileExists(copy));
    EXPECT_FALSE(Utils::DeleteFile(copy));           // only an existing file
    EXPECT_FALSE(Utils::DeleteFile(dir.string()));  // never a folder
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(AdUtils::CreateFolder((dir / "a/b").string()));
    EXPECT_TRUE(fs::is_directory(dir / "a/b"));
    LogCapture log;
    EXPECT_FALSE(Utils::CopyFile((dir / "missing").string(), copy));
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "CopyFile"));
}

// A device whose bridge fails, as a broken Android helper would.
class BrokenDevice : public platform::DesktopDeviceServices {
public:
    bool IsPackageInstalled(const std::string&) override { throw std::runtime_error("no activity"); }
    // Throws something that is not a std::exception, so a wrapper that catches only those would
    // let it through.
    bool IsTabletDevice() override { throw 5; }
    bool OpenGooglePlayAppDetail(const std::string&) override { throw std::runtime_error("no store"); }
    std::string GetCountry() override { throw std::runtime_error("no locale"); }
};

// Answers with fixed values: the country and whether the store page opens are chosen by the test,
// and one package counts as installed.
class FixedDevice : public platform::DesktopDeviceServices {
public:
    explicit FixedDevice(std::string c, bool opens = true) : country(std::move(c)), opens(opens) {}
    bool OpenGooglePlayAppDetail(const std::string&) override { return opens; }
    bool IsPackageInstalled(const std::string& name) override { return name == "com.zelto.sudoku"; }
    std::string GetCountry() override { return country; }
    std::string country;
    bool opens;
};

class DeviceTest : public ::testing::Test {
protected:
    // The sinks set by these tests hold references to local vectors, so the sink is cleared before
    // another test can trigger it.
    void TearDown() override {
        platform::SetDevice(nullptr);
        ZeltoAndroidUtils::SetEventSink({});
    }
};

TEST_F(DeviceTest, RestrictedCountries) {
    // All four log levels are switched on so that the country line is written whatever its level.
    ZeltoLog::SetLogType(15);
    // Not every European country is on the list: CH and NO are free, and an unknown, empty country
    // is not restricted either.
    struct Case {
        const char* country;
        bool restricted;
    } cases[] = {{"US", true}, {"GB", true}, {"DE", true}, {"SE", true}, {"HR", true},
                 {"CH", false}, {"NO", false}, {"JP", false}, {"", false}};
    for (const auto& c : cases) {
        platform::SetDevice(std::make_unique<FixedDevice>(c.country));
        LogCapture log;
        EXPECT_EQ(Utils::IsAdRestrictArea(), c.restricted) << c.country;
        EXPECT_TRUE(log.Contains(std::string("AdSdk Utils, countryCode: ") + c.country +
                                 ", IsAdRestrictArea: " + (c.restricted ? "True" : "False")));
    }
    // SetLogType can affect the engine's own threshold too, so this is put back for later tests.
    engine::Log::SetMinimumLevel(LogLevel::Info);
    EXPECT_EQ(Utils::countryCodes.size(), 29u);
}

TEST_F(DeviceTest, AFailingBridgeIsLoggedAndAnswersFalse) {
    platform::SetDevice(std::make_unique<BrokenDevice>());
    std::vector<int> events;
    ZeltoAndroidUtils::SetEventSink([&](const std::string& name, int v) {
        EXPECT_EQ(name, "OpenGooglePlayAppDetail");
        events.push_back(v);
    });
    LogCapture log;
    EXPECT_FALSE(ZeltoAndroidUtils::IsPackageInstalled("com.x"));
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "isPackageInstalled failed: no activity"));
    // A thrown int carries no message, so the log line can only be checked up to the word failed.
    EXPECT_FALSE(Utils::IsTabletDevice());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "isTabletDevice failed"));
    EXPECT_FALSE(ZeltoAndroidUtils::OpenGooglePlayAppDetail("com.x"));
    EXPECT_EQ(Utils::GetCountry(), "");
    EXPECT_FALSE(Utils::IsAdRestrictArea());
    // Of all the failing calls only the store page reports an event, once and with 0 for not
    // opened.
    EXPECT_EQ(events, std::vector<int>{0});
}

TEST_F(DeviceTest, StorePageAndPackageChecks) {
    platform::SetDevice(std::make_unique<FixedDevice>("DE"));
    std::vector<int> events;
    ZeltoAndroidUtils::SetEventSink([&](const std::string&, int v) { events.push_back(v); });
    LogCapture log;
    // An empty name is refused before the device is asked. This device would have answered true,
    // and an attempt would have left an event.
    EXPECT_FALSE(ZeltoAndroidUtils::OpenGooglePlayAppDetail(""));
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "OpenGooglePlayAppDetail error! packageName IsNullOrEmpty!"));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(ZeltoAndroidUtils::OpenGooglePlayAppDetail("com.zelto.sudoku"));
    EXPECT_EQ(events, std::vector<int>{1});
    ZeltoAndroidPlatformUtils utils;
    // Called through the base type, so the answers also prove that the override is reached.
    PlatformUtilsAbstract& platformUtils = utils;
    EXPECT_TRUE(platformUtils.IsPackageInstalled("com.zelto.sudoku"));
    EXPECT_FALSE(platformUtils.IsPackageInstalled("com.other"));
}

TEST_F(DeviceTest, DesktopCountryComesFromTheLocale) {
    // The country is the part after the underscore, in upper case and without encoding or
    // modifier. C, POSIX and a bare language have none, and the 419 in es_419 is no two-letter
    // code.
    struct Case {
        const char* locale;
        const char* country;
    } cases[] = {{"de_DE.UTF-8", "DE"}, {"en_gb", "GB"}, {"sr_RS@latin", "RS"}, {"C", ""},
                 {"POSIX", ""},         {"C.UTF-8", ""}, {"en", ""},           {"es_419.UTF-8", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::DesktopDeviceServices::CountryOfLocale(c.locale), c.country) << c.locale;

    // Remembers the variables that decide the country. An empty old means the variable was unset
    // and has to be unset again, not set to an empty text.
    struct Env {
        const char* name;
        std::optional<std::string> old;
    } env[] = {{"NINEFOLD_COUNTRY", {}}, {"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
    for (auto& e : env)
        if (const char* v = getenv(e.name)) e.old = v;
    unsetenv("NINEFOLD_COUNTRY");
    unsetenv("LC_ALL");
    // LC_MESSAGES goes before LANG, so the answer is FR and not US.
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    platform::DesktopDeviceServices desktop;
    EXPECT_EQ(desktop.GetCountry(), "FR");
    // LC_ALL goes before both, and its C ends the search: the country is empty and not FR.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(desktop.GetCountry(), "");
    // This variable outranks the locale altogether, and its value is put in upper case.
    setenv("NINEFOLD_COUNTRY", "it", 1);
    EXPECT_EQ(desktop.GetCountry(), "IT");
    for (auto& e : env) {
        if (e.old)
            setenv(e.name, e.old->c_str(), 1);
        else
            unsetenv(e.name);
    }
    EXPECT_FALSE(desktop.IsPackageInstalled("com.zelto.sudoku"));
    EXPECT_FALSE(desktop.IsAndroid());
}

TEST_F(DeviceTest, StreamingAssetsPathsAreJoinedWithoutAScheme) {
    const std::string uri = Utils::UriForStreamingAssets("JigsawLevelConfig.csv");
    EXPECT_EQ(uri, (platform::Device().StreamingAssetsPath() / "JigsawLevelConfig.csv").string());
    // Callers get a plain path that file functions can open, not an address.
    EXPECT_EQ(uri.find("file://"), std::string::npos);
}

}  // namespace
