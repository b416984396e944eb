// The labels of every template, measured with the font they are drawn with: in every
// language a one-line label fits its width, a wrapping one fits its box in the lines it
// breaks into, and every button label fits its button.
#include <sstream>

#include "platform/engine/DrawList.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdl/SdlFonts.h"
#include "shell/ShellComponents.h"
#include "tests/screens/ScreensFixture.h"
#include "ui/Localize.h"
#include "ui/TransformHelper.h"
#include "ui/ZeltoCommonMsgDialog.h"

using namespace screenstest;

namespace {

// Builds the game's screens and dialogs on the fixture's canvas, switches through the languages
// and compares the measured size of each text with the rectangle it has to fit. SetUp makes the
// SDL fonts the current FontMetrics before anything is instantiated, and frames run after each
// build so that the rectangles are laid out when they are read. A one-line label is judged by
// preferredWidth(), a wrapping one by the count from Lines() times preferredHeight(). The metrics
// are shared by the whole process, so TearDown takes them out again.
class LabelsFit : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        RegisterShellComponents();  // the ads' dialogs
        // The skip returns from SetUp, so the fonts are not installed and the test body does not
        // run, but TearDown still does.
        if (!fonts.ok()) GTEST_SKIP() << "no fonts on this machine";
        engine::FontMetrics::SetCurrent(&fonts);
    }
    void TearDown() override {
        // The current metrics point at a member of this fixture and would dangle once it is
        // destroyed. The comparison leaves other metrics alone after a skipped SetUp.
        if (engine::FontMetrics::Current() == &fonts) engine::FontMetrics::SetCurrent(nullptr);
        ScreensFixture::TearDown();
    }
    // Lines a wrapping label breaks into at `width`, breaking between words.
    int Lines(const engine::Text& t, float width) {
        // Greedy filling: a word joins the line while the joined text still fits. Say the width is
        // 100, the words measure 60, 30 and 50, and a space 5: the first two make 95 and stay
        // together, the third would make 150, so it starts a second line and the answer is 2.
        std::istringstream words(t.text);
        std::string word, line;
        int lines = 0;
        while (words >> word) {
            std::string longer = line.empty() ? word : line + " " + word;
            // The first word of a line is taken however wide it is; without the empty check an
            // overlong first word would count an empty line before it.
            if (!line.empty() && fonts.Measure(longer, static_cast<float>(t.fontSize), t.bold).x > width) {
                ++lines;
                line = word;
            } else {
                line = longer;
            }
        }
        // The loop counts a line only when the next one starts, so the last is added here. An
        // empty text has 0 lines and fits any box.
        return lines + (line.empty() ? 0 : 1);
    }
    engine::SdlFonts fonts;
};

TEST_F(LabelsFit, EveryLabelFitsInEveryLanguage) {
    std::vector<GameObject*> roots;
    for (const char* name : {"ItemEfScore", "ItemEfCombo", "ItemEfGood", "ItemNoMoveTip", "ItemEfNewBest", "UITipRate",
                             "UIHome", "UIGame", "UIAccounts", "UIAccountsNewBest", "UIDailyClear", "UIDailyFailed",
                             "UIStatistics", "UIOptions", "UIPause", "UILanguage", "UIStore", "UITrophyDisplay",
                             "UIDailyChallenge", "UIDailyInformation", "ItemDailyQuestTip", "UITipDailyTask",
                             "UITipDailyChallenge", "UITipCalendar", "ZeltoQuitWindow", "ZeltoAdQuit",
                             "ZeltoAdBreak", "UIGDPRConfirmDialog"}) {
        // Each template is built once and kept for all languages; only the texts change in the
        // loop below.
        GameObject* go = engine::Prefabs::Instantiate(name, floatCanvas);
        ASSERT_TRUE(go) << name;
        roots.push_back(go);
    }
    // Lets the layout settle, since the checks compare against rect().
    Frames(2);
    for (const std::string& language : engine::Localization::Languages()) {
        SCOPED_TRACE(language);
        // No frame runs between this call and the measuring, so the labels must hold the new
        // language's text as soon as it returns.
        engine::Localization::SetLanguage(language);
        for (GameObject* root : roots) {
            for (Localize* loc : root->GetComponentsInChildren<Localize>(true)) {
                auto* t = loc->gameObject()->GetComponent<engine::Text>();
                ASSERT_NE(t, nullptr) << loc->term;
                const engine::Rect box = t->transform().rect();
                const std::string where = root->name + ": " + t->text;
                // Scrolled text grows with its lines: nothing to overflow.
                const auto* fitter = t->gameObject()->GetComponent<engine::ContentSizeFitter>();
                if (t->wrap && fitter && fitter->verticalFit == engine::ContentSizeFitter::FitMode::PreferredSize)
                    continue;
                if (!t->wrap) {
                    EXPECT_LE(t->preferredWidth(), box.width) << where;
                } else {
                    // preferredHeight() is taken as the height of one line: 3 lines of 40 need a
                    // box at least 120 high.
                    EXPECT_LE(Lines(*t, box.width) * t->preferredHeight(), box.height) << where;
                }
            }
            // Button labels that code fills in (prices, counts) fit their buttons too.
            for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true))
                if (auto* label = TransformHelper::FindChild<engine::Text>(b->gameObject(), "Label"))
                    if (!label->gameObject()->GetComponent<Localize>())
                        EXPECT_LE(label->preferredWidth(), label->transform().rect().width)
                            << root->name << "/" << b->gameObject()->name << ": " << label->text;
        }
    }
}

// The upgrade question, with one button and with two: title, text and the buttons' labels.
TEST_F(LabelsFit, TheUpgradeQuestionFitsInEveryLanguage) {
    for (const std::string& language : engine::Localization::Languages()) {
        SCOPED_TRACE(language);
        // Has to come before Translate and Show: the dialog is handed finished strings, so it is
        // built anew for each language instead of being switched.
        engine::Localization::SetLanguage(language);
        const std::string title = engine::Localization::Translate("ADS_TEXT_UPGRADE_TITLE");
        const std::string content = engine::Localization::Translate("ADS_TEXT_UPGRADE_CONTENT");
        // Both dialogs are created before the loop body first runs, so the second is already on
        // the canvas while the first is measured. Two callbacks ask for the two-button form, one
        // for the single button.
        for (ZeltoCommonMsgDialog* d : {ZeltoCommonMsgDialog::Show(title, content, [] {}, [] {}, floatCanvas),
                                        ZeltoCommonMsgDialog::Show(title, content, [] {}, floatCanvas)}) {
            ASSERT_NE(d, nullptr);
            Frames(2);
            engine::Text& t = *d->uiTitle;
            EXPECT_LE(t.preferredWidth(), t.transform().rect().width) << t.text;
            engine::Text& c = *d->uiContent;
            EXPECT_LE(Lines(c, c.transform().rect().width) * c.preferredHeight(), c.transform().rect().height) << c.text;
            // With an empty list the loop below would check nothing and the test would still pass.
            ASSERT_FALSE(d->buttons.empty());
            for (auto& b : d->buttons) {
                auto* label = b->gameObject()->GetComponentInChildren<engine::Text>(true);
                ASSERT_NE(label, nullptr);
                EXPECT_LE(label->preferredWidth(), label->transform().rect().width) << label->text;
            }
            // Without this the dialogs of every language would pile up on floatCanvas during the
            // test.
            GameObject::Destroy(d->gameObject());
            Frames(1);
        }
    }
}

// Every message the game puts into the message tip fits it.
TEST_F(LabelsFit, EveryMessageFitsTheMessageTip) {
    GameObject* go = engine::Prefabs::Instantiate("UITipMessage", floatCanvas);
    ASSERT_TRUE(go);
    Frames(2);
    auto* tip = go->GetComponent<UITipMessage>();
    // Guards both pointers before the label is bound by reference for the rest of the test.
    ASSERT_TRUE(tip && tip->uiMesgText);
    engine::Text& label = *tip->uiMesgText;
    // Read once, after the frames: the loop runs no further frames and changes only the label's
    // text, so every message is held against the same box.
    const engine::Rect box = label.transform().rect();
    for (const std::string& language : engine::Localization::Languages()) {
        SCOPED_TRACE(language);
        engine::Localization::SetLanguage(language);
        for (const char* term : {"PUBLIC_TEXT_VIDEOTIP", "PUBLIC_TEXT_NULLCOINTIP", "PUBLIC_TEXT_GOTTIP"}) {
            // The text goes straight into the label, and the measuring below works on it without
            // the tip being shown anew for each message.
            label.text = engine::Localization::Translate(term);
            EXPECT_LE(Lines(label, box.width) * label.preferredHeight(), box.height) << label.text;
        }
    }
}

}  // namespace
