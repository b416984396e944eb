// The data-consent question of a returning player: it waits for the start after the guide,
// comes back until answered, ignores the back key, and its answer opens or closes analytics.
#include "ShellFixture.h"
#include "platform/services/AnalyticsServices.h"
#include "ui/UIGDPRConfirmDialog.h"
#include "ui/ZeltoView.h"

namespace {

class ConsentTest : public ShellFixture {
protected:
    void TearDown() override {
        platform::SetAnalyticsConsent(platform::AnalyticsConsent::Unknown);
        ShellFixture::TearDown();
    }
    UIGDPRConfirmDialog* Dialog() {
        UIGDPRConfirmDialog* d = Control()->uiGDPRConfirm.Get();
        return d && ZeltoView::IsAlive(d) ? d : nullptr;
    }
    // A player who has played before this start.
    void BootReturning() {
        Boot();
        PlayerManager::Instance().AddSudokuLevelPlayTimes();
        Restart();
        Seconds(0.5f);
    }
};

TEST_F(ConsentTest, NotOnTheGuideStartThenUntilAnswered) {
    Boot();
    Seconds(0.5f);
    EXPECT_EQ(Dialog(), nullptr) << "the guide's start";
    PlayerManager::Instance().AddSudokuLevelPlayTimes();
    Restart();
    Seconds(0.5f);
    ASSERT_NE(Dialog(), nullptr);
    // Seen but not answered: the back key does nothing and nothing is recorded.
    engine::Input::QueueKey(engine::KeyCode::Back);
    Seconds(0.5f);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(DataGDPRConfirm::Instance().GetGDPRFirstShow());
    EXPECT_EQ(Stored(DataGDPRConfirm::GDPRConfirmName).value_or(nlohmann::json())["firstShow"], true);
    EXPECT_EQ(platform::GetAnalyticsConsent(), platform::AnalyticsConsent::Unknown);
    // Killed before choosing: asked again.
    Restart();
    Seconds(0.5f);
    EXPECT_NE(Dialog(), nullptr);
}

TEST_F(ConsentTest, TheAnswerIsStoredAndNeverAskedAgain) {
    struct Case {
        bool agree;
        platform::AnalyticsConsent consent;
    } cases[] = {{true, platform::AnalyticsConsent::Granted}, {false, platform::AnalyticsConsent::Refused}};
    for (const auto& c : cases) {
        // A new installation: nothing of the last case's store, nor a write still on its way.
        app.reset();
        engine::PrefsStore::WaitForWrites();
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.json", 0) == 0) std::filesystem::remove(e.path());
        BootReturning();
        UIGDPRConfirmDialog* d = Dialog();
        ASSERT_NE(d, nullptr);
        if (c.agree) d->ClickAgree();
        else d->ClickDisagree();
        Seconds(0.5f);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(platform::GetAnalyticsConsent(), c.consent);
        const auto stored = Stored(DataGDPRConfirm::GDPRConfirmName);
        ASSERT_TRUE(stored);
        EXPECT_EQ((*stored)["firstShow"], false);
        EXPECT_EQ((*stored)["agree"], c.agree);
        Restart();
        Seconds(0.5f);
        EXPECT_EQ(Dialog(), nullptr);
    }
}

}  // namespace
