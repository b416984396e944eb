// Single instances, child lookup, HTML colours, pictures from files and the message dialog.
#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tests/ui/UIFixture.h"
#include "ui/CurrentTopDialog.h"
#include "ui/Singleton.h"
#include "ui/TransformHelper.h"
#include "ui/UIUtils.h"
#include "ui/ZeltoCommonMsgDialog.h"

using namespace uitest;
using engine::GameObject;

namespace {

// A component of the tests' own to try the single-instance base on, so that no manager of the game
// is created, duplicated or destroyed by these cases. It passes itself to Singleton, and
// Instance() then returns this type.
class TestManager : public engine::ComponentT<TestManager, Singleton<TestManager>> {
public:
    // The expected object name and the warning text below both contain this name, so they have to
    // change together with it.
    static constexpr const char* kTypeName = "TestManager";
};

class FrameworkHelpersTest : public UIFixture {};

TEST_F(FrameworkHelpersTest, ASingleInstanceIsMadeOnceOnItsOwnObject) {
    engine::LogCapture log;
    TestManager* a = TestManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name, "(singleton) TestManager");
    EXPECT_EQ(TestManager::Instance(), a);
    // Counts the instances in the scene, since equal pointers alone would not show that no extra
    // object was left behind.
    EXPECT_EQ(app.scene().FindObjectsOfType<TestManager>(true).size(), 1u);
}

TEST_F(FrameworkHelpersTest, ASingleInstanceInTheSceneIsUsedAndADuplicateReported) {
    GameObject* first = GameObject::Create("Managers");
    first->SetActive(false);  // found even when inactive
    TestManager* placed = first->AddComponent<TestManager>();
    // The duplicate is added second; Instance() must still answer with the first one placed,
    // reporting the other as an error instead of failing.
    GameObject::Create("More")->AddComponent<TestManager>();
    engine::LogCapture log;
    EXPECT_EQ(TestManager::Instance(), placed);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error,
                               "[Singleton] Something went really wrong  - there should never be more than 1 singleton!"));
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: Managers"));
}

TEST_F(FrameworkHelpersTest, AfterItsDestructionNoInstanceIsMadeAgainInThatScene) {
    TestManager* a = TestManager::Instance();
    GameObject::Destroy(a->gameObject());
    // Destruction takes effect at the end of the frame, so one frame must run before the instance
    // counts as gone.
    Frames(1);
    engine::LogCapture log;
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Warning,
                               "[Singleton] Instance 'TestManager' already destroyed on application quit. Won't create "
                               "again - returning null."));
    EXPECT_EQ(app.scene().FindObjectsOfType<TestManager>(true).size(), 0u);
    {
        // A scene of a new run may make one again.
        engine::App next;
        EXPECT_NE(TestManager::Instance(), nullptr);
    }
}

// The tree holds Center/Frame/Inner/ItemBoard and Center/Later/ItemBoard. The first is deeper but
// lies in the earlier branch, so finding it tells a depth-first search from a breadth-first one,
// which would give the second.
TEST_F(FrameworkHelpersTest, FindChildPrefersADirectChildThenSearchesDepthFirst) {
    GameObject* area = GameObject::Create("Center");
    GameObject* frame = GameObject::Create("Frame", area);
    GameObject* deep = GameObject::Create("ItemBoard", GameObject::Create("Inner", frame));
    GameObject* later = GameObject::Create("Later", area);
    GameObject* second = GameObject::Create("ItemBoard", later);
    deep->AddComponent<engine::Image>();

    EXPECT_EQ(TransformHelper::FindChild(area, "ItemBoard"), deep);  // first in depth-first order
    EXPECT_EQ(TransformHelper::FindChild<engine::Image>(area, "ItemBoard"), deep->GetComponent<engine::Image>());
    // The object is found by name but has no Text, so the typed lookup gives null.
    EXPECT_EQ(TransformHelper::FindChild<engine::Text>(area, "ItemBoard"), nullptr);
    // Added last, yet it wins over both nested ones, because direct children are looked at before
    // any branch is searched.
    GameObject* direct = GameObject::Create("ItemBoard", area);
    EXPECT_EQ(TransformHelper::FindChild(area, "ItemBoard"), direct);
    EXPECT_EQ(TransformHelper::FindChild(later, "ItemBoard"), second);
    EXPECT_EQ(TransformHelper::FindChild(area, "Nothing"), nullptr);
    EXPECT_EQ(TransformHelper::FindChild(nullptr, "ItemBoard"), nullptr);
}

TEST_F(FrameworkHelpersTest, HtmlColoursParseOrGiveBlackWithAWarning) {
    struct Case {
        const char* text;
        engine::Color want;
        bool ok;
    };
    // Each pair of hex digits is divided by 255, and a missing alpha means 1. Short forms double
    // each digit, so the 8 in #0F08 becomes 0x88, which is 136 / 255 or about 0.53. Five digits,
    // letters beyond F, a missing # and an empty text all fail.
    const Case cases[] = {
        {"#51C5C1", {0x51 / 255.f, 0xC5 / 255.f, 0xC1 / 255.f, 1}, true},
        {"#a9a9a9", {0xA9 / 255.f, 0xA9 / 255.f, 0xA9 / 255.f, 1}, true},
        {"#FFFFFF80", {1, 1, 1, 0x80 / 255.f}, true},
        {"#F00", {1, 0, 0, 1}, true},
        {"#0F08", {0, 1, 0, 0x88 / 255.f}, true},
        {"red", {1, 0, 0, 1}, true},
        {"White", {1, 1, 1, 1}, true},
        {"#12345", engine::Color::Black(), false},
        {"#GGGGGG", engine::Color::Black(), false},
        {"51C5C1", engine::Color::Black(), false},
        {"", engine::Color::Black(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        engine::Color got = UIUtils::ColorWithHtmlStr(c.text);
        EXPECT_NEAR(got.r, c.want.r, 1e-4);
        EXPECT_NEAR(got.g, c.want.g, 1e-4);
        EXPECT_NEAR(got.b, c.want.b, 1e-4);
        EXPECT_NEAR(got.a, c.want.a, 1e-4);
        // Black is also a valid colour, so the result alone cannot reveal a failure; the warning
        // must appear for the bad texts and only for them.
        EXPECT_EQ(log.ContainsAt(engine::LogLevel::Warning,
                                 std::string("Parse html color str : ") + c.text + " error!"),
                  !c.ok);
    }
}

TEST_F(FrameworkHelpersTest, SetTextureLoadsALocalPictureAndAlwaysCallsBack) {
    std::filesystem::path png = std::filesystem::path(NF_BINARY_DIR) / "assets" / "Texture" / "coin_x128.png";
    ASSERT_TRUE(std::filesystem::exists(png)) << png;
    GameObject* holder = GameObject::Create("Ad");
    auto* img = holder->AddComponent<engine::Image>();
    struct Case {
        std::string url;
        bool loads;
    };
    // An existing file that cannot be decoded, as opposed to none.png, which is absent. The
    // temporary stream closes at the end of the statement, so the text is on disk before loading
    // starts.
    std::ofstream((dir / "broken.png").string()) << "not a picture";
    const Case cases[] = {{png.string(), true},
                          {"file://" + png.string(), true},
                          {(dir / "none.png").string(), false},
                          {(dir / "broken.png").string(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared for each case, or the picture loaded by an earlier one would hide a failed load.
        img->sprite = nullptr;
        int done = 0;
        engine::LogCapture log;
        // Loading is a routine that needs frames to run. Its callback refers to this iteration's
        // counter, so it has to finish within the two frames below.
        holder->GetComponent<engine::Image>()->StartRoutine(UIUtils::SetTexture(img, c.url, [&] { ++done; }));
        Frames(2);
        // The callback runs exactly once on failure too, so a caller waiting for it is not left
        // hanging; whether a picture arrived must be read from the sprite.
        EXPECT_EQ(done, 1);
        EXPECT_EQ(img->sprite != nullptr, c.loads);
        if (c.loads) {
            EXPECT_EQ(img->sprite->rect.width, 128);
        }
        // Only a failed load is reported, with the address it tried.
        EXPECT_EQ(log.ContainsAt(engine::LogLevel::Warning, "SetTexture error: "), !c.loads);
        EXPECT_EQ(log.Contains("file:///"), !c.loads);
    }
}

class MsgDialogTest : public UIFixture {
protected:
    GameObject* canvas = nullptr;
    void SetUp() override {
        UIFixture::SetUp();
        canvas = GameObject::Create("FloatCanvas");
    }
    // Button objects are named after the ids in their data, so this list shows both which buttons
    // were made and their order.
    static std::vector<std::string> ButtonNames(ZeltoCommonMsgDialog* d) {
        std::vector<std::string> out;
        for (auto& b : d->buttons) out.push_back(b->gameObject()->name);
        return out;
    }
    // Calls the click handler directly with default event data, so no pointer position or hit test
    // is involved.
    static void Click(engine::Button* b) {
        engine::PointerEventData e;
        b->OnPointerClick(e);
    }
};

TEST_F(MsgDialogTest, TwoButtonsAreCancelThenOkFiftyApart) {
    int confirmed = 0, cancelled = 0;
    // The callbacks are passed confirm first, then cancel, while the buttons stand the other way
    // round: index 0 is Cancel and index 1 is Ok.
    ZeltoCommonMsgDialog* d = ZeltoCommonMsgDialog::Show(
        "Title", "Body", [&] { ++confirmed; }, [&] { ++cancelled; }, canvas);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->uiTitle->text, "Title");
    EXPECT_EQ(d->uiContent->text, "Body");
    EXPECT_FLOAT_EQ(d->btnLayoutGroup->spacing, 50);
    EXPECT_EQ(ButtonNames(d), (std::vector<std::string>{"1", "2"}));
    auto label = [](engine::Button* b) { return b->gameObject()->GetComponentInChildren<engine::Text>(true)->text; };
    EXPECT_EQ(label(d->buttons[0].Get()), "Cancel");
    EXPECT_EQ(label(d->buttons[1].Get()), "Ok");
    EXPECT_EQ(d->buttons[1]->gameObject()->GetComponent<engine::Image>()->color(), UIUtils::ColorWithHtmlStr("#51C5C1"));
    EXPECT_TRUE(d->buttons[0]->gameObject()->activeSelf());
    // btnItem stays inactive while the listed buttons are active, so it does not show up as a
    // third button.
    EXPECT_FALSE(d->btnItem->gameObject()->activeSelf());
    EXPECT_EQ(CurrentTopDialog::Instance()->GetCurrentTopDialog(), d);

    engine::Ref<ZeltoCommonMsgDialog> alive = d;
    Click(d->buttons[1].Get());
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);
    Frames(1);
    EXPECT_FALSE(alive);  // the click closed it
}

TEST_F(MsgDialogTest, OneOkButtonOrThreeButtonsTenApart) {
    // The empty function is given its type so that the call selects the one-button overload and
    // not the one taking a list.
    ZeltoCommonMsgDialog* one = ZeltoCommonMsgDialog::Show("T", "C", std::function<void()>{}, canvas);
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->buttons.size(), 1u);
    EXPECT_EQ(one->btnDataList[0].text, "Ok");
    EXPECT_EQ(one->btnDataList[0].textSize, 35);
    engine::Ref<ZeltoCommonMsgDialog> alive = one;
    Click(one->buttons[0].Get());  // no callback: it just closes
    Frames(1);
    EXPECT_FALSE(alive);

    // Ids starting at 7 show that names come from the data and not from positions. Three buttons
    // stand 10 apart, where two stand 50 apart.
    std::vector<MsgBtnData> three = {MsgBtnData(7, "A", engine::Color::White(), nullptr),
                                     MsgBtnData(8, "B", engine::Color::White(), nullptr),
                                     MsgBtnData(9, "C", engine::Color::White(), nullptr)};
    ZeltoCommonMsgDialog* d = ZeltoCommonMsgDialog::Show("T", "C", three, canvas);
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->btnLayoutGroup->spacing, 10);
    EXPECT_EQ(ButtonNames(d), (std::vector<std::string>{"7", "8", "9"}));
    // Built defaults of a button's data.
    MsgBtnData plain;
    EXPECT_EQ(plain.textColor, engine::Color::White());
    EXPECT_EQ(plain.bgColor, engine::Color::Black());
    EXPECT_EQ(plain.textSize, 35);
    plain.SefeCallback();  // no callback: nothing happens
}

TEST_F(MsgDialogTest, NoButtonsShowsNothing) {
    engine::LogCapture log;
    // An empty list gives null and a warning, and adds nothing to the canvas, so callers building
    // the list themselves must check the result.
    EXPECT_EQ(ZeltoCommonMsgDialog::Show("T", "C", std::vector<MsgBtnData>{}, canvas), nullptr);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Warning, "Msg dialog btnDatas is null"));
    EXPECT_EQ(canvas->childCount(), 0u);
}

TEST_F(MsgDialogTest, CreateWithoutANameUsesTheClassName) {
    auto* d = ZeltoFloatDialog::Create<ZeltoCommonMsgDialog>(canvas);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gameObject()->name, "ZeltoCommonMsgDialog");
}

}  // namespace
