#pragma once
// A fresh preference store in a temporary folder, a pinned clock and a pinned time zone, so
// that the records under test never touch the player's real data and dates are repeatable.
#include "support/FreshStore.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/PrefsStore.h"
#include "services/DateTime.h"
#include "services/TimerUtils.h"
#include "services/Utils.h"

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = nf_test::UseFreshDataDir("records", false);  // even a store opened by default lands here
        ASSERT_FALSE(dir.empty());
        ReopenStore();
        const char* tz = getenv("TZ");
        oldTz = tz ? std::optional<std::string>(tz) : std::nullopt;
        SetZone("Europe/Berlin");
        SetToday(DateTime(2026, 3, 10, 9, 30));
        Utils::SetRandomSeed(7);
    }
    void TearDown() override {
        TimerUtils::SetClock({});
        if (oldTz)
            setenv("TZ", oldTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        // Never fall back to the player's real store between tests.
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "unused" / "prefs.json"));
        std::filesystem::remove_all(dir);
    }

    // Drops the in-memory store and reads the file again, as a new run of the game would.
    void ReopenStore() { engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "prefs.json")); }
    static void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Pins "now" to a local time.
    static void SetToday(const DateTime& local) {
        const std::int64_t seconds = local.LocalToUnix();
        TimerUtils::SetClock([seconds] { return seconds; });
    }
    static engine::PrefsStore& Store() { return engine::Prefs(); }
    // An empty store, in memory and in the file.
    static void ClearStore() {
        Store().DeleteAll();
        Store().Flush();
    }

    std::filesystem::path dir;
    std::optional<std::string> oldTz;
};
