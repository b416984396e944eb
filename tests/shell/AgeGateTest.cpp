// The age gate over the running scene: only a confirmed age passes it, the back key does not,
// the slider and its background give the age, and a stored age skips the gate.
#include <cmath>

#include "ShellFixture.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "services/AgeGateController.h"
#include "ui/UIGDPRConfirmDialog.h"
#include "ui/ZeltoAgeGate.h"

namespace {

class AgeGateTest : public ShellFixture {
protected:
    int confirmed = 0;
    std::vector<std::string> opened;

    void SetUp() override {
        ShellFixture::SetUp();
        ZeltoAgeGate::openUrl = [this](const std::string& url) { opened.push_back(url); };
        Boot();
    }
    void TearDown() override {
        ZeltoAgeGate::openUrl = nullptr;
        AgeGateController::forChildAge = nullptr;
        ShellFixture::TearDown();
    }
    ZeltoAgeGate* Open(const std::string& url = "https://example.org/privacy") {
        ZeltoAgeGate::ShowAgeGate(Control()->floatCanvas->gameObject(), url, [this] { ++confirmed; });
        Frames(2);
        auto gates = Control()->floatCanvas->gameObject()->GetComponentsInChildren<ZeltoAgeGate>();
        for (ZeltoAgeGate* g : gates)
            if (ZeltoView::IsAlive(g)) return g;
        return nullptr;
    }
    ZeltoAgeGate* Shown() {
        for (ZeltoAgeGate* g : Control()->floatCanvas->gameObject()->GetComponentsInChildren<ZeltoAgeGate>())
            if (ZeltoView::IsAlive(g) && g->IsShow()) return g;
        return nullptr;
    }
    UIGDPRConfirmDialog* Consent() {
        UIGDPRConfirmDialog* d = Control()->uiGDPRConfirm.Get();
        return d && ZeltoView::IsAlive(d) ? d : nullptr;
    }
};

TEST_F(AgeGateTest, OnlyAConfirmedAgePasses) {
    ZeltoAgeGate* gate = Open();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->uiConfirmBtn->interactable);
    EXPECT_EQ(gate->uiAgeText->text, "0");
    engine::Input::QueueKey(engine::KeyCode::Back);
    Seconds(0.5f);
    EXPECT_TRUE(ZeltoView::IsAlive(gate)) << "the back key does not pass the gate";
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(AgeGateController::GetUserAge(), 0);
    // No age chosen: the dialog shakes and stays.
    gate->OnConfirmBtnClick();
    Frames(1);
    EXPECT_TRUE(gate->uiShakeAni->IsInState("Shake"));
    EXPECT_TRUE(ZeltoView::IsAlive(gate));
    gate->uiSlider->SetValue(0.25f);
    EXPECT_EQ(gate->age, 25);
    EXPECT_TRUE(gate->uiConfirmBtn->interactable);
    gate->OnConfirmBtnClick();
    Seconds(0.5f);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(AgeGateController::GetUserAge(), 25);
    EXPECT_FALSE(ZeltoView::IsAlive(gate));
    // Given once: the gate is not shown again and confirms at once.
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(confirmed, 2);
}

TEST_F(AgeGateTest, SliderAndBackgroundGiveTheAge) {
    ZeltoAgeGate* gate = Open();
    ASSERT_NE(gate, nullptr);
    struct Slide {
        float value;
        int age;
        bool canConfirm;
    } slides[] = {{0.999f, 99, true}, {0.004f, 0, false}, {0.5f, 50, true}, {1.0f, 100, true}};
    for (const auto& s : slides) {
        gate->uiSlider->SetValue(s.value);
        EXPECT_EQ(gate->age, s.age) << s.value;
        EXPECT_EQ(gate->uiAgeText->text, std::to_string(s.age));
        EXPECT_EQ(gate->uiConfirmBtn->interactable, s.canConfirm) << s.value;
    }
    struct Click {
        float x;
        float slider;
    } clicks[] = {{400, 1.0f}, {-400, 0.0f}, {0, 0.5f}, {125, 0.75f}};
    for (const auto& c : clicks) {
        gate->OnBGClick(c.x);
        EXPECT_FLOAT_EQ(gate->uiSlider->value(), c.slider) << c.x;
    }
}

// Taps from the frame the gate appears: whatever the knob shows is the age taken, and a tap on the
// slider's middle gives 50 however early the first one came.
TEST_F(AgeGateTest, EarlyTapsLeaveTheKnobAndTheAgeAgreeing) {
    ZeltoAgeGate::ShowAgeGate(Control()->floatCanvas->gameObject(), "https://example.org/privacy", [this] { ++confirmed; });
    ZeltoAgeGate* gate = Shown();
    ASSERT_NE(gate, nullptr);
    const engine::RectTransform& bg = gate->uiSliderBackground->transform();
    for (int tap = 0; tap < 3; ++tap) {
        const engine::Vec2 at = engine::RectTransformUtility::LocalToScreen(bg, bg.rect().Center());
        engine::Input::QueuePointer({engine::PointerPhase::Down, 0, at});
        engine::Input::QueuePointer({engine::PointerPhase::Up, 0, at});
        Frames(1);
        const int shown = static_cast<int>(std::floor(gate->uiSlider->value() * 100.0f));
        EXPECT_EQ(gate->age, shown) << "tap " << tap;
        EXPECT_EQ(gate->uiAgeText->text, std::to_string(shown)) << "tap " << tap;
        EXPECT_EQ(gate->uiConfirmBtn->interactable, shown != 0) << "tap " << tap;
    }
    EXPECT_EQ(gate->age, 50);
}

TEST_F(AgeGateTest, PrivacyButtonOpensWebPagesOnly) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {{"https://example.org/privacy", true}, {"http://example.org/p", true}, {"", false},
                 {"file:///etc/passwd", false}, {"javascript:alert(1)", false}};
    for (const auto& c : cases) {
        opened.clear();
        ZeltoAgeGate* gate = Open(c.url);
        ASSERT_NE(gate, nullptr);
        gate->OnPriacyBtnClick();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        gate->uiSlider->SetValue(0.3f);
        gate->OnConfirmBtnClick();
        Seconds(0.5f);
        engine::Prefs().DeleteKey(AgeGateController::Prefs_AgeGate_Age);
    }
}

TEST_F(AgeGateTest, ChildAdsFollowTheAgeAndTheConfiguredChildAge) {
    struct Case {
        int age;
        int childAge;  // 0: not configured (18)
        bool child;
    } cases[] = {{0, 0, false}, {12, 0, true}, {17, 0, true}, {18, 0, false}, {40, 0, false}, {12, 13, true}, {13, 13, false}};
    for (const auto& c : cases) {
        AgeGateController::SetUserAge(c.age);
        AgeGateController::forChildAge = c.childAge ? std::function<int()>([&c] { return c.childAge; }) : nullptr;
        EXPECT_EQ(AgeGateController::IsADForChild(), c.child) << c.age << " / " << c.childAge;
        EXPECT_EQ(AgeGateController::AgeGateOn(), c.age == 0);
    }
}

}  // namespace

// In the game: not on the guide's start; after the consent answer (either answer, since the age
// is about ads); at every later start until an age is given; never once one is.
TEST_F(AgeGateTest, ItFollowsTheConsentAnswerAndComesBackUntilAnAgeIsGiven) {
    Seconds(0.5f);
    EXPECT_EQ(Shown(), nullptr) << "the guide's start";
    PlayerManager::Instance().AddSudokuLevelPlayTimes();
    Restart();
    Seconds(0.5f);
    ASSERT_NE(Consent(), nullptr);
    EXPECT_EQ(Shown(), nullptr) << "the consent question comes first";
    Consent()->ClickDisagree();
    Seconds(0.5f);
    ZeltoAgeGate* gate = Shown();
    ASSERT_NE(gate, nullptr) << "the answer brings the gate";
    EXPECT_EQ(gate->priacyUrl, UIControl::kPrivacyUrl);

    // Closed before an age was given: the next start opens it by itself, without the question.
    Restart();
    Seconds(0.5f);
    EXPECT_EQ(Consent(), nullptr);
    gate = Shown();
    ASSERT_NE(gate, nullptr);
    gate->uiSlider->SetValue(0.12f);
    gate->OnConfirmBtnClick();
    Seconds(0.5f);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(AgeGateController::GetUserAge(), 12);
    EXPECT_TRUE(AgeGateController::IsADForChild());

    Restart();
    Seconds(0.5f);
    EXPECT_EQ(Shown(), nullptr) << "an age once given is never asked again";
    EXPECT_EQ(AgeGateController::GetUserAge(), 12);
}
