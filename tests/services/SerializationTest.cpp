/*
 * Checks that values survive the trip through text: maps and lists go through a wrapper's JSON
 * form and back, and date-times are read from ISO 8601. Reading returns an empty result on failure
 * and puts the reason in a string passed by the caller, which the assertions print.
 */
#include <gtest/gtest.h>

#include "services/RecordJson.h"
#include "services/ZeltoSerialization.h"

namespace {

using record_json::Form;

TEST(ZeltoSerializationTest, AMapTravelsAsTwoListsInItsOrder) {
    OrderedMap<int, std::string> map;
    // The keys go in unsorted, so the expected 30, 10, 20 can only come from insertion order.
    map[30] = "c";
    map[10] = "a";
    map[20] = "b";
    ZeltoSerialization<int, std::string> wrapper(map);
    const std::string text = record_json::ToText<Form::B>(wrapper);
    EXPECT_EQ(text, R"({"keys":[30,10,20],"values":["c","a","b"]})");
    std::string why;
    auto back = record_json::FromText<Form::B, ZeltoSerialization<int, std::string>>(text, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->ToDictionary(), map);
}

TEST(ZeltoSerializationTest, UnevenListsKeepTheFirstPairs) {
    std::string why;
    // Pairs are made by position, so 1 gets x, 2 gets y, and key 3 is dropped for want of a value.
    auto three = record_json::FromText<Form::B, ZeltoSerialization<int, std::string>>(
        R"({"keys":[1,2,3],"values":["x","y"]})", why);
    ASSERT_TRUE(three) << why;
    EXPECT_EQ(three->ToDictionary().size(), 2u);
    EXPECT_EQ(*three->ToDictionary().Find(2), "y");
    EXPECT_FALSE(three->ToDictionary().Contains(3));
    // With a repeated key the earlier value stays: 1 keeps "first" and the map has one entry.
    auto repeated = record_json::FromText<Form::B, ZeltoSerialization<int, std::string>>(
        R"({"keys":[1,1],"values":["first","second"]})", why);
    ASSERT_TRUE(repeated) << why;
    EXPECT_EQ(repeated->ToDictionary().size(), 1u);
    EXPECT_EQ(*repeated->ToDictionary().Find(1), "first");
}

TEST(ZeltoSerializationTest, AListIsItsTarget) {
    ZeltoSerialization<std::string> wrapper({"level_start", "level_end"});
    const std::string text = record_json::ToText<Form::B>(wrapper);
    EXPECT_EQ(text, R"({"target":["level_start","level_end"]})");
    std::string why;
    auto back = record_json::FromText<Form::B, ZeltoSerialization<std::string>>(text, why);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToList(), wrapper.ToList());
}

TEST(DateTimeTextTest, Iso8601ReadsBackAsTheSameLocalTime) {
    // The offset is accepted but not applied: 14:03:07+01:00 stays 14:03:07. Fractions count in
    // units of 100 ns, so .25 becomes 2,500,000. Impossible dates or hours, a space in place of
    // the T, and trailing text give no value.
    struct Case {
        const char* text;
        std::optional<DateTime> value;
    } cases[] = {
        {"2026-03-05T14:03:07+01:00", DateTime(2026, 3, 5, 14, 3, 7)},
        {"2026-03-05T14:03:07.25-05:00", DateTime(2026, 3, 5, 14, 3, 7, 2'500'000)},
        {"2026-03-05T14:03:07.1234567Z", DateTime(2026, 3, 5, 14, 3, 7, 1'234'567)},
        {"2026-03-05T14:03:07", DateTime(2026, 3, 5, 14, 3, 7)},
        {"2026-03-05", DateTime(2026, 3, 5)},
        {"2026-02-30T00:00:00", std::nullopt},
        {"2026-03-05T25:00:00", std::nullopt},
        {"2026-03-05 14:03:07", std::nullopt},
        {"yesterday", std::nullopt},
        {"2026-03-05T14:03:07+01:00 trailing", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DateTime::ParseIso8601(c.text), c.value) << c.text;
}

}  // namespace
