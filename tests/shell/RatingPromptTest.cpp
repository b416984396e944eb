// The rating prompt over a player's classic games, with the real rating service asked at every
// game over: it comes after the configured number of games, counts as rated once shown (even
// closed without stars), and then never comes again, across a restart too. The seeded bot
// plays the games and closes the prompt as a player may, with the back key.
#include "ShellFixture.h"
#include "ads/AdSdk.h"
#include "platform/services/AnalyticsServices.h"
#include "services/AgeGateController.h"
#include "services/RateController.h"
#include "services/ServiceHub.h"
#include "shell/ClassicBot.h"
#include "ui/UITipRate.h"

namespace {

struct RateConfig : RemoteConfig {
    Options appOpts;
    bool IsReady() const override { return true; }
    Options GetOpts(const std::string& key) override { return key == "app_opts" ? appOpts : Options{}; }
};

class RatingPromptTest : public ShellFixture {
protected:
    RateConfig config;
    std::unique_ptr<ScopedService<Rating>> scope;

    void SetUp() override {
        ShellFixture::SetUp();
        RateController::Reset();
        scope = std::make_unique<ScopedService<Rating>>(Services().rating, RateController::Instance());
    }
    void TearDown() override {
        app.reset();
        scope.reset();
        RateController::Reset();
        platform::SetAnalyticsConsent(platform::AnalyticsConsent::Unknown);
        ShellFixture::TearDown();
    }
    // A new process: the rating service reads its record afresh.
    void NewRun() {
        RateController::Reset();
        scope.reset();
        scope = std::make_unique<ScopedService<Rating>>(Services().rating, RateController::Instance());
        RateController::Instance().config = [this]() -> RemoteConfig& { return config; };
        Boot();
    }

    struct Played {
        std::vector<int> offeredAt;  // the games (counted from 1) whose ending showed the prompt
        std::vector<int> resultAfterPrompt;  // the games whose result screen followed the prompt
    };
    Played Play(int games) {
        Played out;
        ClassicBot bot(11, games);
        bool promptWasUp = false;
        int promptGame = 0;
        bot.onGameEnd = [&](int finished) {
            if (finished == promptGame) out.resultAfterPrompt.push_back(finished);
        };
        // A bot game takes a few thousand frames at most; the bound only stops a hung run.
        for (int frame = 0; frame < games * 20000 && bot.Step(1.0f / 60.0f); ++frame) {
            Frames(1);
            bool promptUp = false;
            for (UITipRate* r : app->scene().FindObjectsOfType<UITipRate>())
                promptUp = promptUp || (ZeltoView::IsAlive(r) && r->IsShow());
            if (promptUp && !promptWasUp) {
                promptGame = bot.gamesFinished() + 1;
                out.offeredAt.push_back(promptGame);
            }
            promptWasUp = promptUp;
        }
        EXPECT_FALSE(bot.stalled());
        EXPECT_EQ(bot.gamesFinished(), games);
        return out;
    }
    RateController::RateCtrlSaveDate Record() {
        auto j = Stored(RateController::kSaveKey);
        RateController::RateCtrlSaveDate d;
        if (j) {
            d.askedRateTime = j->value("askedRateTime", -1);
            d.isRated = j->value("isRated", false);
        }
        return d;
    }
};

TEST_F(RatingPromptTest, OfferedAfterTheConfiguredGamesThenNeverAgain) {
    struct Case {
        const char* ratePop;  // nullptr: the option is absent
        int games;
        std::vector<int> offeredAt;
        int asked;  // asks counted: every game over until rated
        bool rated;
    } cases[] = {
        {"2", 5, {2}, 2, true},
        {"3", 4, {3}, 3, true},
        {"0", 3, {}, 3, false},
        {nullptr, 2, {}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratePop ? c.ratePop : "(absent)");
        // A new installation.
        app.reset();
        engine::PrefsStore::WaitForWrites();
        for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
        config.appOpts.clear();
        if (c.ratePop) config.appOpts["rate_pop"] = c.ratePop;
        NewRun();

        const Played played = Play(c.games);
        EXPECT_EQ(played.offeredAt, c.offeredAt);
        EXPECT_EQ(played.resultAfterPrompt, c.offeredAt) << "the result screen still follows the prompt";
        EXPECT_EQ(Record().askedRateTime, c.asked);
        EXPECT_EQ(Record().isRated, c.rated);
        // Ads held back until a rating ("ad_after_rate") ask the same record.
        AdSdk* sdk = AdSdk::Existing();
        ASSERT_NE(sdk, nullptr);
        ASSERT_TRUE(sdk->hasRatedCallback);
        EXPECT_EQ(sdk->hasRatedCallback(), c.rated);
    }
}

TEST_F(RatingPromptTest, ARatedPlayerIsNotAskedAfterARestart) {
    config.appOpts["rate_pop"] = "1";
    NewRun();
    EXPECT_EQ(Play(1).offeredAt, std::vector<int>{1});
    ASSERT_TRUE(Record().isRated);
    // The next start asks for consent and an age first; answered here as an earlier run would.
    DataGDPRConfirm::Instance().Answer(false);
    AgeGateController::SetUserAge(30);
    NewRun();
    EXPECT_TRUE(Play(3).offeredAt.empty());
    EXPECT_EQ(Record().askedRateTime, 1);
}

}  // namespace
