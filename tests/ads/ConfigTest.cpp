/*
 * Checks how option texts become settings, from the bottom up. The first tests feed strings to the
 * static parsers and compare whole results, malformed entries included. The later ones run the
 * configuration inside the fixture's app, where providers are polled as frames pass, so time has
 * to be advanced before a result can be read. They fix which provider is chosen, when the local
 * table takes over and what the typed fields hold for missing or odd values.
 */
#include <gtest/gtest.h>

#include "ads/AdConfig.h"
#include "ads/DefaultConfig.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Opts = AdConfig::Opts;

TEST(OptionSyntax, EntriesAreCutAtTheirFirstEqualsSignAndTheLaterNameWins) {
    struct Case {
        const char* text;
        Opts expected;
    };
    const Case cases[] = {
        {"", {}},
        {"banner_on=1;full_on=1;retry_times=3", {{"banner_on", "1"}, {"full_on", "1"}, {"retry_times", "3"}}},
        {"redirect_url=https://x.example/p?id=a.b&x=1", {{"redirect_url", "https://x.example/p?id=a.b&x=1"}}},
        {"a=1;a=2", {{"a", "2"}}},
        {"noequals;=empty;b=", {{"b", ""}}},
        {" a = 1 ;", {{" a ", " 1 "}}},
        {";;c=3;;", {{"c", "3"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(AdConfig::ParserParams2Dict(c.text), c.expected) << c.text;
}

// The whole text has to be a number, apart from spaces around it: " 42 " gives 42, but "1.5" is
// not cut to 1. 99999999999 is above the 32-bit limit of 2147483647 and gives the default instead
// of a wrapped value.
TEST(OptionSyntax, NumbersParseAs32BitDecimalsElseTheDefault) {
    const Opts opts = {{"n", " 42 "}, {"neg", "-7"}, {"x", "x"}, {"big", "99999999999"}, {"e", ""}, {"f", "1.5"}};
    struct Case {
        const char* key;
        int expected;
    };
    // The default is 9, a value that no entry holds, so a 9 shows that the fallback was taken.
    for (Case c : {Case{"n", 42}, Case{"neg", -7}, Case{"x", 9}, Case{"big", 9}, Case{"e", 9}, Case{"f", 9},
                   Case{"missing", 9}})
        EXPECT_EQ(AdConfig::GetOptAsInt(opts, c.key, 9), c.expected) << c.key;
    EXPECT_EQ(AdConfig::GetOptAsString(opts, "e", "d"), "") << "an empty value counts as present";
    EXPECT_EQ(AdConfig::GetOptAsString(opts, "missing", "d"), "d");
}

// Stricter and looser than the dictionary parser: "c=2=3" is dropped for its second sign, yet "=4"
// is kept with an empty name. A value that may contain "=" therefore can't go through this one.
TEST(OptionSyntax, ThePairParserKeepsOnlyEntriesWithExactlyOneEqualsSign) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(AdConfig::ParserParams("a=1;b;c=2=3;=4;d="), (Pairs{{"a", "1"}, {"", "4"}, {"d", ""}}));
}

// The first line is skipped as a header whatever it says. Each other line is split at commas, with
// the key in the first field and the value in the third, and needs at least three fields. A value
// therefore can't contain a comma.
TEST(DefaultTable, LinesHoldKeyUnusedValueAndCarriageReturnsAreDropped) {
    struct Case {
        const char* name;
        std::string text;
        bool firstWins;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // In the last case "k,," is passed over for its empty value, "k,,a" is taken, "k,,b" comes too
    // late and ",,c" has no key. Without firstWins the empty value of "k,," is kept, as the case
    // before it shows.
    const Case cases[] = {
        {"header only", "key,about,value\n", false, {}},
        {"plain", "h\nad_opts,x,banner_on=1\nage_opts,,forchild=16\n", false,
         {{"ad_opts", "banner_on=1"}, {"age_opts", "forchild=16"}}},
        {"CRLF ends", "h\r\nskip_version,,1.2.3\r\nx,,y\r\n", false, {{"skip_version", "1.2.3"}, {"x", "y"}}},
        {"fourth field dropped", "h\nk,n,v,rest\n", false, {{"k", "v"}}},
        {"short lines skipped", "h\nonly,two\n\nk,,v\n", false, {{"k", "v"}}},
        {"empty values kept", "h\nk,,\n", false, {{"k", ""}}},
        {"first pair wins, empties skipped", "h\nk,,\nk,,a\nk,,b\n,,c\n", true, {{"k", "a"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultConfig::ParseTable(c.text, c.firstWins, ""), c.expected) << c.name;
}

TEST(DefaultTable, TheShippedTableIsReadableAndItsTypedValuesAreEmpty) {
    DefaultConfig local;
    local.Init();
    ASSERT_TRUE(local.Ready());
    EXPECT_EQ(local.GetMode(), RemoteMode::Local);
    EXPECT_FALSE(local.GetValue("ad_provider").empty());
    // This ties the check to the shipped file: its "ad_opts" value has to end in the character 0,
    // so an edit that changes the last option there must change this line too.
    EXPECT_EQ(local.GetValue("ad_opts").back(), '0') << "no carriage return at the end of a value";
    // The local table has no typed values: false, 0 and "" whatever it holds.
    EXPECT_FALSE(local.BoolValue("show_inti_back_home"));
    EXPECT_EQ(local.DoubleValue("show_inti_jigsaw_lvid"), 0);
    EXPECT_EQ(local.StringValue("interstitial_show_game"), "");
}

using AdConfigTest = AdsFixture;

// The options leave out many names on purpose, to fix what a field becomes when its entry is
// missing: mostly 0, but 10 for video_menu and 18 for forChildAge.
TEST_F(AdConfigTest, OptionListsBecomeTypedFields) {
    AdConfig& c = ReadyConfig({
        {"ad_provider", "admob=1;own=0;admob2=x;admob3=2"},
        {"ad_break", "admob2=1"},
        {"app_opts", "force_redirect=1;redirect_url=https://s.example/d?id=a.b;ad_after_rate=1;resume_ad=3"},
        {"ad_opts", "banner_on=2;full_on=1;rewardedvideo_on=1;skip_version=1.0.1;mediation2=1"},
        {"full_opts_extra", ""},
    });
    // An item is listed, in the order of the text, when its number is not 0: "admob3=2" stays,
    // "own=0" goes, and "x" is no number and goes as well. This differs from the on/off switches,
    // where 2 does not count as on.
    EXPECT_EQ(c.providers, (std::vector<std::string>{"admob", "admob3"}));
    EXPECT_EQ(c.adBreaks, std::vector<std::string>{"admob2"});
    EXPECT_EQ(c.redirect_url, "https://s.example/d?id=a.b");
    EXPECT_EQ(c.force_redirect, 1);
    EXPECT_TRUE(c.adAfterRate);
    EXPECT_EQ(c.adResume, 3);
    EXPECT_FALSE(c.showBanner) << "only 1 switches on";
    EXPECT_TRUE(c.showInterstitial);
    EXPECT_EQ(c.retry_times, 0);
    EXPECT_EQ(c.skip_version, "1.0.1");
    EXPECT_TRUE(c.IsMediationOpen());
    EXPECT_EQ(c.video_menu, 10);
    EXPECT_EQ(c.show_interval, 0) << "a missing \"times\" replaces the 3 of Init";
    EXPECT_EQ(c.show_delay, 0);
    EXPECT_EQ(c.show_cd, 0);
    EXPECT_EQ(c.full_mode, 0);
    EXPECT_EQ(c.forChildAge, 18);
}

// Providers are polled about once a second. The remote one turns ready at 2.9 s, and by 4.1 s a
// poll has seen it. It is preferred to the local table although that stands first in the list and
// is ready from the start.
TEST_F(AdConfigTest, ARemoteProviderReadyAfterThreeSecondsIsUsedAndReadyIsBroadcastOnce) {
    auto remote = std::make_shared<TableProvider>();
    remote->ready = false;
    remote->values = {{"ad_opts", "banner_on=1"}};
    static int broadcasts = 0;
    broadcasts = 0;
    static bool listening = false;
    // Registered once per process, so that running the test again does not count each broadcast
    // twice. The counter is static because the listener outlives this call.
    if (!listening) {
        listening = true;
        Messenger::AddListener(MessengerMessages::MESSAGE_ADCONFIG_READY, [] { ++broadcasts; });
    }
    AdConfig& c = *AdConfig::Instance();
    c.Init({std::make_shared<DefaultConfig>(), remote});
    c.Init({});  // a second call changes nothing
    Seconds(2.9f);
    EXPECT_FALSE(c.ready);
    remote->ready = true;
    Seconds(1.2f);
    EXPECT_TRUE(c.ready);
    EXPECT_EQ(c.remoteConfig.get(), remote.get());
    EXPECT_TRUE(c.showBanner);
    // Three more seconds give room for further polls, which would show a second broadcast.
    Seconds(3);
    EXPECT_EQ(broadcasts, 1);
}

// No local table is passed to Init, so the fallback is the configuration's own. 9.5 s lies before
// the tenth one-second poll and 10.5 s after it.
TEST_F(AdConfigTest, AProviderThatNeverAnswersFallsBackToTheLocalTableAtTheTenthPoll) {
    auto remote = std::make_shared<TableProvider>();
    remote->ready = false;
    AdConfig& c = *AdConfig::Instance();
    c.Init({remote});
    Seconds(9.5f);
    EXPECT_FALSE(c.ready);
    Seconds(1);
    ASSERT_TRUE(c.ready);
    EXPECT_EQ(c.remoteConfig->GetMode(), RemoteMode::Local);
    EXPECT_FALSE(c.providers.empty()) << "the shipped table names its ad items";
    EXPECT_FALSE(c.BoolValue("show_inti_back_home")) << "the local table has no typed values";
}

// Before the first poll the answer is false although the table says "true". 1.1 s is just enough
// for that poll to find the provider ready.
TEST_F(AdConfigTest, TypedValuesAskTheProviderOnlyOnceReady) {
    auto remote = std::make_shared<TableProvider>();
    remote->values = {{"show_inti_back_home", "true"}};
    remote->ready = false;
    AdConfig& c = *AdConfig::Instance();
    c.Init({remote});
    EXPECT_FALSE(c.BoolValue("show_inti_back_home"));
    remote->ready = true;
    Seconds(1.1f);
    EXPECT_TRUE(c.BoolValue("show_inti_back_home"));
}

}  // namespace
