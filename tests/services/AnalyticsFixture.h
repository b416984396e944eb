/*
 * Gives each analytics test an empty folder and freshly reset managers, and lets it read back what
 * reached the disk. Events pass from the manager to the game-analytics and app-analytics services,
 * each of which appends to its own file; Lines flushes and parses such a file, and the short forms
 * boil it down to strings a test can compare in order. Managers, services, consent and clock are
 * shared by the whole process, so they are reset before and after a test.
 */
#pragma once
// Analytics over a fresh data folder: the desktop services write to <dir>/analytics/*.jsonl and
// the tests read the lines back (without their time stamps).
#include "support/FreshStore.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Time.h"
#include "platform/services/AnalyticsServices.h"
#include "services/AnalyticsManager.h"
#include "services/BlockAnalytics.h"
#include "services/MainThreadQueue.h"
#include "services/RateController.h"

class AnalyticsFixture : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        dir = nf_test::UseFreshDataDir("analytics");
        // Stops the set-up here, so that nothing is reset or written against an empty path.
        ASSERT_FALSE(dir.empty());
        ResetAll(platform::AnalyticsConsent::Granted);
        MainThreadQueue::MarkMainThread();
        engine::Time::Reset();
    }
    void TearDown() override {
        // The services are let go and the store's pending writes awaited before the folder is
        // removed, so that nothing is still being written into it.
        ResetAll(platform::AnalyticsConsent::Unknown);
        engine::Time::Reset();
        engine::PrefsStore::WaitForWrites();
        // With an error code a folder that cannot be removed does not throw out of the tear-down.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void ResetAll(platform::AnalyticsConsent consent) {
        platform::SetAnalyticsConsent(consent);
        platform::SetGameAnalytics(nullptr);
        platform::SetAppAnalytics(nullptr);
        AnalyticsManager::Reset();
        BlockAnalytics::Reset();
        RateController::Reset();
        // Empties the queue as well, so that a call one test left waiting does not run in the
        // next.
        MainThreadQueue::Drain();
    }

    // A new run over the same files and store.
    void NewRun() {
        // Flushed first, so that the ended run's lines are on disk. Unlike ResetAll this keeps the
        // consent, the services and the store, as a restart of the game would find them.
        platform::FlushAnalytics();
        AnalyticsManager::Reset();
        BlockAnalytics::Reset();
        RateController::Reset();
    }

    static void InitBoth() { AnalyticsManager::Instance().Init(AnalyticsManager::DefaultItems(true)); }

    // Returns the entries in file order. A file that does not exist gives an empty list, because
    // reading from the unopened stream ends at once.
    std::vector<nlohmann::json> Lines(const char* file) {
        platform::FlushAnalytics();
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics" / file);
        std::string line;
        while (std::getline(in, line)) {
            // The last argument turns exceptions off, so a broken line is reported with its text
            // and the remaining ones are still read.
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            if (j.is_discarded()) continue;
            EXPECT_TRUE(j.contains("t")) << line;
            // The time stamp has to be present but differs from run to run, so it goes before any
            // comparison.
            j.erase("t");
            out.push_back(j);
        }
        return out;
    }
    std::vector<nlohmann::json> Ga() { return Lines("ga.jsonl"); }
    std::vector<nlohmann::json> App() { return Lines("app.jsonl"); }

    // The game-analytics lines as short texts: "design Level_Start", "design Level_Complete=120",
    // "progression Start C1_01 L00007", with the init and dimension lines left out.
    std::vector<std::string> GaShort() {
        std::vector<std::string> out;
        for (const auto& j : Ga()) {
            const std::string kind = j.value("kind", "");
            if (kind == "design") {
                std::string s = "design " + j.value("id", "");
                if (j.contains("value")) s += "=" + FormatNumber(j["value"].get<double>());
                out.push_back(s);
            } else if (kind == "progression") {
                // The blanks are put in even for a missing second level: "Classic" alone ends in a
                // blank, and with a score of 930 it reads "Classic  930" with two.
                std::string s = "progression " + j.value("status", "") + " " + j.value("level01", "") + " " +
                                j.value("level02", "");
                if (j.contains("score")) s += " " + std::to_string(j["score"].get<int>());
                out.push_back(s);
            }
        }
        return out;
    }
    // App-analytics lines as "name {params}".
    std::vector<std::string> AppShort() {
        std::vector<std::string> out;
        // The JSON library keeps object keys sorted, so the dumped text does not depend on the
        // order in which parameters were set.
        for (const auto& j : App()) out.push_back(j.value("name", "") + " " + j["params"].dump());
        return out;
    }
    // Drops trailing zeros, so 120.0 reads "120", and keeps six significant digits.
    static std::string FormatNumber(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
};
