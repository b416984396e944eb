/*
 * Checks how resource names are turned into files across several roots. The fixture builds two
 * small folder trees, makes them the roots in order and puts the old roots back afterwards, since
 * the roots are static state shared with other tests. The tests then look names up and check which
 * file wins, what is refused and what gets logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Two roots, as in a build: source assets first, generated assets second.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("nf_res_" + std::to_string(::getpid()));
        fs::create_directories(base / "src/Config");
        fs::create_directories(base / "gen/Config");
        fs::create_directories(base / "gen/Texture");
        // "a" exists under both roots with different texts, so the text that comes back tells
        // which root won; "b" is in the second root only.
        std::ofstream(base / "src/Config/a.json") << "source";
        std::ofstream(base / "gen/Config/a.json") << "generated";
        std::ofstream(base / "gen/Config/b.txt") << "only generated";
        std::ofstream(base / "gen/Texture/cell.png") << "png";
        // Lies beside the two roots, exactly where "../secret" from either of them would lead.
        std::ofstream(base / "secret.txt") << "outside";
        old = Resources::Roots();
        Resources::SetRoots({base / "src", base / "gen"});
    }
    void TearDown() override {
        Resources::SetRoots(old);
        fs::remove_all(base);
    }
    fs::path base;
    std::vector<fs::path> old;
};

TEST_F(ResourcesTest, FirstRootWinsAndExtensionsAreOptional) {
    EXPECT_EQ(Resources::LoadText("Config/a"), "source");
    EXPECT_EQ(Resources::LoadText("Config/b"), "only generated");
    EXPECT_EQ(Resources::LoadText("Config/b.txt"), "only generated");
    auto png = Resources::Locate("Texture/cell");
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->filename(), "cell.png");
    // A name written with another format's extension finds the format we ship.
    auto asJpg = Resources::Locate("Texture/cell.jpg");
    EXPECT_FALSE(asJpg.has_value()) << "only known extensions are swapped";
    // Asking for .mp3 finds this .wav, while asking for .jpg above did not find the .png.
    std::ofstream(base / "gen/Texture/click.wav") << "wav";
    auto swapped = Resources::Locate("Texture/click.mp3");
    ASSERT_TRUE(swapped.has_value());
    EXPECT_EQ(swapped->filename(), "click.wav");
    // Both roots are merged and extensions dropped, and "a", present in both, is listed once.
    EXPECT_EQ(Resources::List("Config"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ResourcesTest, MissingOrEscapingPathsGiveNothingAndALogLine) {
    // A plain miss, then a step above the root, an absolute path, and a climb hidden behind a
    // valid folder: Config/../../secret ends at the file beside the roots.
    for (const char* path : {"Config/none", "../secret", "/etc/passwd", "Config/../../secret"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(path).has_value());
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, path));
    }
    LogCapture quiet;
    // The Try form gives the same empty result but logs nothing.
    EXPECT_FALSE(Resources::TryLoadText("Config/none").has_value());
    EXPECT_TRUE(quiet.Lines().empty());
}

}  // namespace
