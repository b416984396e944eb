// Sprites from resources and UI components from templates.
#include <png.h>

#include <filesystem>
#include <fstream>

#include "UITestSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Sprites.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIRenderer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks that sprites and UI templates load from files as expected, and that faulty input is
// logged and replaced by a default. Each test gets its own temporary folder, which the fixture
// makes the only resource root; the test writes pictures and tables there and then asks Sprites or
// Prefabs for them. Both keep caches that outlive a single test, so the fixture clears them and
// puts the old roots back at the end. Files must be written before the first request that needs
// them.
class ResourceTest : public uitest::UITest {
protected:
    ResourceTest() {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("nf_ui_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "Texture");
        fs::create_directories(dir / "Config");
        // The old roots must be saved before SetRoots replaces them, or the destructor would have
        // nothing to go back to.
        oldRoots = Resources::Roots();
        Resources::SetRoots({dir});
        Sprites::ClearCache();
    }
    // Caches are emptied after the roots are back, so a later test can't be handed a sprite or
    // template from the folder deleted here. Passing an error code keeps remove_all from throwing
    // on a file system error, which inside a destructor would end the whole test program.
    ~ResourceTest() override {
        Resources::SetRoots(oldRoots);
        Sprites::ClearCache();
        Prefabs::ClearCache();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Writes an opaque white picture, since all four channels of every pixel are 255. A failed
    // ASSERT in a helper leaves only the helper: the test is marked as failed but goes on.
    void WritePng(const std::string& name, int w, int h) {
        std::vector<uint8_t> px(size_t(w) * h * 4, 255);
        // libpng's simplified interface wants the struct zeroed and its version set before use.
        // The row stride of 0 passed below means tightly packed rows, which is how px is laid out.
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        img.width = w;
        img.height = h;
        img.format = PNG_FORMAT_RGBA;
        ASSERT_TRUE(png_image_write_to_file(&img, (dir / "Texture" / (name + ".png")).c_str(), 0, px.data(), 0, nullptr));
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read right after. It creates no folders; Texture and Config exist because the constructor
    // made them.
    void WriteText(const fs::path& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

    fs::path dir;
    std::vector<fs::path> oldRoots;
};

TEST_F(ResourceTest, SpriteLoadsOnceWithItsBorders) {
    WritePng("panel", 40, 20);
    WriteText("Config/SpriteBorders.json", R"({"panel": [4, 3, 2, 1]})");
    auto s = Sprites::Get("panel");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rect, (Rect{0, 0, 40, 20}));
    EXPECT_EQ(s->NativeSize(), Vec2(40, 20));
    // Four different values are used, and the first and last are checked, so a table read in
    // reverse order would be noticed.
    EXPECT_FLOAT_EQ(s->border[0], 4);
    EXPECT_FLOAT_EQ(s->border[3], 1);
    EXPECT_FALSE(s->texture->resident());  // size and borders come without decoding the pixels
    // Compares pointers: the second request must return the very same sprite, not an equal one.
    EXPECT_EQ(Sprites::Get("panel"), s);  // cached
}

TEST_F(ResourceTest, MissingSpriteIsNullAndLoggedWithItsPath) {
    LogCapture log;
    EXPECT_EQ(Sprites::Get("no_such_picture"), nullptr);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Texture/no_such_picture"));
    // Without this the message of the first request would still be in the capture, and the check
    // below could not tell whether the second one logged again.
    log.Clear();
    EXPECT_EQ(Sprites::Get("no_such_picture"), nullptr);  // logged once only
    EXPECT_FALSE(log.Contains("no_such_picture"));
}

TEST_F(ResourceTest, BrokenPictureAndBorderTableFallBack) {
    WriteText("Texture/bad.png", "not a png");
    WritePng("ok", 8, 8);
    WriteText("Config/SpriteBorders.json", "{ broken");
    LogCapture log;
    EXPECT_EQ(Sprites::Get("bad"), nullptr);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "bad"));
    // An unreadable border table costs the sprite its borders only; the picture itself still
    // loads.
    auto ok = Sprites::Get("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->HasBorder());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Config/SpriteBorders"));
}

TEST_F(ResourceTest, TemplateBuildsUIComponentsFromTheirFields) {
    WritePng("frame", 30, 30);
    WriteText("Config/SpriteBorders.json", R"({"frame": [10, 10, 10, 10]})");
    const char* text = R"({
      "name": "Dialog",
      "components": [ { "type": "Image", "sprite": "frame", "color": "#FF000080", "imageType": "Sliced" } ],
      "children": [
        { "name": "Title", "components": [
            { "type": "Text", "text": "Hello", "size": 48, "color": "#112233", "align": "UpperRight", "bold": true } ] },
        { "name": "Ok", "components": [ { "type": "Image", "raycastTarget": false },
                                        { "type": "Button", "interactable": false } ] },
        { "name": "List", "components": [ { "type": "ScrollRect", "content": "List/Content", "horizontal": false } ],
          "children": [ { "name": "Content", "components": [
              { "type": "GridLayoutGroup", "cellSize": [144, 144], "spacing": [8, 8], "columns": 7,
                "padding": [1, 2, 3, 4], "childAlignment": "UpperCenter" } ] } ] }
      ]
    })";
    // The second argument stands for the template's path; no such file exists, as the text is
    // passed in directly.
    auto root = Prefabs::Parse(text, "Prefabs/Dialog");
    ASSERT_NE(root, nullptr);
    auto* img = root->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    ASSERT_NE(img->sprite, nullptr);
    EXPECT_FLOAT_EQ(img->sprite->border[0], 10);
    EXPECT_EQ(img->type, Image::Type::Sliced);
    // The last two digits of the colour are alpha: hex 80 is 128, so about 0.502.
    EXPECT_NEAR(img->color().a, 128 / 255.0f, 1e-3f);
    EXPECT_EQ(img->color().r, 1);
    auto* title = root->Find("Title")->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Hello");
    EXPECT_EQ(title->fontSize, 48);
    EXPECT_EQ(title->alignment, TextAnchor::UpperRight);
    EXPECT_TRUE(title->bold);
    EXPECT_NEAR(title->color().b, 0x33 / 255.0f, 1e-3f);
    EXPECT_FALSE(root->Find("Ok")->GetComponent<Image>()->raycastTarget);
    EXPECT_FALSE(root->Find("Ok")->GetComponent<Button>()->interactable);
    auto* grid = root->Find("List/Content")->GetComponent<GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    // The template only says "columns": 7, and that one field has to set both the kind of
    // constraint and its count.
    EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount, 7);
    EXPECT_EQ(grid->cellSize, Vec2(144, 144));
    // The padding list is [1, 2, 3, 4], so bottom is its fourth value.
    EXPECT_FLOAT_EQ(grid->padding.bottom, 4);
    EXPECT_EQ(grid->childAlignment, TextAnchor::UpperCenter);

    // References survive the copy into the scene.
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* live = GameObject::Instantiate(*root, canvas->gameObject());
    auto* scroll = live->Find("List")->GetComponent<ScrollRect>();
    // The template names the content as "List/Content", a path from its root and not from the List
    // that holds the ScrollRect. In the copy the reference must lead to the copy's own Content;
    // one still pointing into the template would fail here.
    EXPECT_EQ(scroll->content.Get(), live->Find("List/Content"));
    EXPECT_FALSE(scroll->horizontal);
}

TEST_F(ResourceTest, BadFieldsAreLoggedAndDefaulted) {
    LogCapture log;
    auto root = Prefabs::Parse(R"({"name": "X", "components": [
        { "type": "Image", "color": "red", "sprite": "gone" },
        { "type": "Text", "align": "Sideways" },
        { "type": "CanvasGroup", "alpha": "half" } ]})",
                               "Prefabs/X");
    // A bad field must not cost the template or the component: all three components exist, and
    // each bad value falls back to white, no sprite, centred text or full alpha.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<Image>()->color(), Color::White());
    EXPECT_EQ(root->GetComponent<Image>()->sprite, nullptr);
    EXPECT_EQ(root->GetComponent<Text>()->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Texture/gone"));
    EXPECT_TRUE(log.Contains("Sideways"));
    // The log must quote the rejected value itself, so that it can be found in the template.
    EXPECT_TRUE(log.Contains("\"red\""));
    ASSERT_NE(root->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(root->GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "CanvasGroup"));
}

TEST_F(ResourceTest, RegistrationIsIdempotent) {
    // The base fixture's constructor has already registered the components, so even the first call
    // here is a repeat.
    RegisterUIComponents();
    RegisterUIComponents();
    for (const char* type : {"Canvas", "CanvasScaler", "CanvasGroup", "Image", "Text", "Button", "Toggle", "ToggleGroup",
                             "Slider", "ScrollRect", "Mask", "HorizontalLayoutGroup", "VerticalLayoutGroup",
                             "GridLayoutGroup", "ContentSizeFitter", "LayoutElement", "BoxCollider2D", "EventSystem"}) {
        auto c = ComponentRegistry::Instance().Make(type);
        ASSERT_NE(c, nullptr) << type;
        // The name a component is made by and the name it reports must be the same text.
        // EXPECT_STREQ compares the characters, where EXPECT_EQ would compare two pointers.
        EXPECT_STREQ(c->TypeName(), type);
    }
}

}  // namespace
