// Every template of these screens builds without a fault, carries its dialog class, and
// labels it only with terms the term table has.
#include <functional>

#include "platform/engine/Log.h"
#include "tests/screens/ScreensFixture.h"
#include "ui/Localize.h"

using namespace screenstest;

namespace {

class TemplatesTest : public ScreensFixture {};

// Turns a class into a plain function, so that the table can pair a resource name with the type to
// look for although the types differ from row to row.
template <class T>
bool Has(GameObject* go) {
    return go->GetComponent<T>() != nullptr;
}

TEST_F(TemplatesTest, EachBuildsCleanlyWithItsClassAndKnownTerms) {
    struct Case {
        const char* resource;
        std::function<bool(GameObject*)> hasClass;
    };
    // Two pairs of resources share a class: both accounts templates carry UIWin and both daily
    // ones UITipWin. A new template needs a row here, as the loop covers just what the table
    // names.
    const Case cases[] = {
        {"UIHome", Has<UIHome>},
        {"UIAccounts", Has<UIWin>},
        {"UIAccountsNewBest", Has<UIWin>},
        {"UIDailyClear", Has<UITipWin>},
        {"UIDailyFailed", Has<UITipWin>},
        {"UIStatistics", Has<UITipScoreRecord>},
        {"UIOptions", Has<UITipOption>},
        {"UIPause", Has<UITipPause>},
        {"UILanguage", Has<UITipLanguage>},
        {"ItemLanguage", Has<UILanguageItem>},
        {"UIStore", Has<UITipShop>},
        {"UITipMessage", Has<UITipMessage>},
        {"UITipRate", Has<UITipRate>},
        {"UITrophyDisplay", Has<UITrophyDisplay>},
        {"ItemTrophy", Has<UITrophyItem>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        // Set up before the template is built, so that errors logged during the building are
        // caught, and set up anew for each resource so that they are blamed on the right one.
        engine::LogCapture log;
        GameObject* go = engine::Prefabs::Instantiate(c.resource, floatCanvas);
        ASSERT_TRUE(go);
        EXPECT_TRUE(c.hasClass(go));
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        // Held in a std::function because the lambda has to call itself through the captured name.
        // It looks at an object first and then goes down into its children, so a label at any
        // depth is checked.
        std::function<void(GameObject*)> walk = [&](GameObject* g) {
            if (auto* loc = g->GetComponent<Localize>()) EXPECT_TRUE(engine::Localization::HasTerm(loc->term)) << loc->term;
            for (size_t i = 0; i < g->childCount(); ++i) walk(g->GetChild(i));
        };
        walk(go);
        // Removed before the next resource, which is then built on a canvas without it.
        GameObject::Destroy(go);
    }
}

// Checks the references a dialog holds into its layout. A child renamed or removed in a template
// would show up here as an empty reference.
TEST_F(TemplatesTest, DialogsReferToTheirWholeLayout) {
    UITipShop* shop = Own(UIDialog::Create<UITipShop>(floatCanvas, "UIStore"));
    ASSERT_TRUE(shop);
    for (auto& item : shop->mFreeItems) EXPECT_TRUE(item && item->mGetRewardBtn);
    for (auto& item : shop->mPurchaseItems) EXPECT_TRUE(item && item->mGetRewardBtn);
    UITipRate* rate = Own(UIDialog::Create<UITipRate>(floatCanvas, "UITipRate"));
    ASSERT_TRUE(rate);
    // The sizes are asserted, not just expected, because the loop below indexes five entries of
    // both lists.
    ASSERT_EQ(rate->stars.size(), 5u);
    ASSERT_EQ(rate->buttons.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(rate->stars[i] && rate->buttons[i]);
    UITipPause* pause = Own(UIDialog::Create<UITipPause>(floatCanvas, "UIPause"));
    ASSERT_TRUE(pause);
    // One expectation covers all the references, so a failure tells that one of them is empty but
    // not which.
    EXPECT_TRUE(pause->ToggleMusic && pause->ToggleSound && pause->btnHome && pause->btnRestart && pause->btnResume &&
                pause->btnClose && pause->btnSetLanguage && pause->btnScoreRecord && pause->anim);
    UIWin* best = Own(UIDialog::Create<UIWin>(floatCanvas, "UIAccountsNewBest"));
    ASSERT_TRUE(best);
    EXPECT_TRUE(best->trophyStage && best->textScore && best->textBestSocre && best->btnAdRevive && best->btnNewGame &&
                best->btnBackHome);
}

}  // namespace
