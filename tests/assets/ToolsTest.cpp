// The two build tools on bad and repeated input: a broken picture stops the build with a message
// and leaves nothing half-written; synthesis gives the same bytes every time and owns its folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "assets/AssetPaths.h"
#include "platform/engine/Texture.h"

namespace fs = std::filesystem;

namespace {

// Starts the two command-line tools as real processes and judges them by exit code and by the
// files they leave. SetUp gives a test an empty scratch folder and TearDown removes it. Write puts
// input there, Run calls a tool through the shell, and Slurp or the PNG loader reads the output
// back for comparison.
class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests in one process
        // share the path, so the folder is emptied before it is used.
        dir_ = fs::temp_directory_path() / ("nf_tools_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static int Run(const std::string& tool, const std::string& args) {
        // args reaches the shell unquoted, which is what lets the listing test pass a redirection
        // inside it.
        std::string cmd = "\"" + (asset_paths::ToolDir() / tool).string() + "\" " + args + " 2>/dev/null";
        int status = std::system(cmd.c_str());
        // A status that is not a normal exit becomes -1, which cannot be mistaken for success, 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a tool is started on it.
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
};

}  // namespace

TEST_F(ToolsTest, Svg2PngWritesThePictureAtItsStatedSize) {
    auto svg = Write("ok.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20"><rect width="30" height="20" fill="#F00"/></svg>)");
    // Nothing has created the folder "out", so success here also needs the tool to make it.
    ASSERT_EQ(Run("nf_svg2png", svg.string() + " " + (dir_ / "out/ok.png").string()), 0);
    auto tex = engine::Texture::LoadPng((dir_ / "out/ok.png").string(), "ok");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 30);
    EXPECT_EQ(tex->height(), 20);
    EXPECT_EQ(tex->rgba()[0], 255);
    EXPECT_EQ(tex->rgba()[3], 255);
}

TEST_F(ToolsTest, Svg2PngRefusesBrokenOrUnsizedPicturesAndLeavesNoFile) {
    // Only the first case is malformed XML. The other two parse, but give no absolute size in
    // pixels.
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"broken", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect"},
        {"unsized", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\"><rect width=\"8\" height=\"8\"/></svg>"},
        {"percent", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\"><rect width=\"8\" height=\"8\"/></svg>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto svg = Write(std::string(c.name) + ".svg", c.text);
        fs::path png = dir_ / (std::string(c.name) + ".png");
        EXPECT_NE(Run("nf_svg2png", svg.string() + " " + png.string()), 0);
        EXPECT_FALSE(fs::exists(png));
        EXPECT_FALSE(fs::exists(png.string() + ".part"));
    }
    EXPECT_NE(Run("nf_svg2png", (dir_ / "missing.svg").string() + " " + (dir_ / "missing.png").string()), 0);
}

TEST_F(ToolsTest, SfxsynthIsDeterministicAndClearsOnlyStaleClips) {
    fs::create_directories(dir_ / "a");
    Write("a/old_name.wav", "stale");
    Write("a/notes.txt", "keep");
    ASSERT_EQ(Run("nf_sfxsynth", (dir_ / "a").string()), 0);
    // Folder b does not exist yet and a holds older files, so the comparison covers a fresh folder
    // and a used one.
    ASSERT_EQ(Run("nf_sfxsynth", (dir_ / "b").string()), 0);
    EXPECT_FALSE(fs::exists(dir_ / "a/old_name.wav"));
    EXPECT_TRUE(fs::exists(dir_ / "a/notes.txt"));
    size_t compared = 0;
    for (const auto& e : fs::directory_iterator(dir_ / "b")) {
        ASSERT_TRUE(fs::exists(dir_ / "a" / e.path().filename())) << e.path().filename();
        EXPECT_EQ(Slurp(e.path()), Slurp(dir_ / "a" / e.path().filename())) << e.path().filename();
        ++compared;
    }
    // Without a lower bound an empty folder b would pass, since the loop above would compare
    // nothing.
    EXPECT_GT(compared, 20u);
    // What it writes is exactly what it lists.
    EXPECT_EQ(Run("nf_sfxsynth", "--list > " + (dir_ / "list.txt").string()), 0);
    std::istringstream list(Slurp(dir_ / "list.txt"));
    size_t listed = 0;
    for (std::string name; std::getline(list, name);) {
        EXPECT_TRUE(fs::exists(dir_ / "b" / (name + ".wav"))) << name;
        ++listed;
    }
    // The names were found as files one by one; equal counts then rule out a written clip that the
    // list leaves out.
    EXPECT_EQ(listed, compared);
}
