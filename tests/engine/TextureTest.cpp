// Pictures opened from PNG files: size from the header, pixels decoded on first access,
// a dropped copy decoded again, written pictures kept, unreadable files transparent.
#include <png.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"
#include "platform/engine/TextureWarmer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TextureTest : public ::testing::Test {
protected:
    TextureTest() {
        dir = fs::temp_directory_path() / ("nf_tex_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~TextureTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A w x h picture whose pixel bytes all differ from their neighbours (so a swapped row,
    // channel or a transparent result shows), written as a PNG. Returns its path.
    std::string WritePng(const std::string& name, int w, int h, std::vector<uint8_t>* pixels = nullptr) {
        std::vector<uint8_t> px(size_t(w) * h * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + 3);
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        img.width = w;
        img.height = h;
        img.format = PNG_FORMAT_RGBA;
        std::string path = (dir / (name + ".png")).string();
        EXPECT_TRUE(png_image_write_to_file(&img, path.c_str(), 0, px.data(), 0, nullptr));
        if (pixels) *pixels = px;
        return path;
    }
    // Cuts a PNG after its header chunk, so its size is known but the pixels are missing.
    void Truncate(const std::string& path, size_t keep) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        in.close();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, keep);
    }
    static size_t CountErrors(const LogCapture& log, const std::string& part) {
        size_t n = 0;
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Error && line.text.find(part) != std::string::npos) ++n;
        return n;
    }

    fs::path dir;
};

TEST_F(TextureTest, OpenKnowsTheSizeWithoutDecoding) {
    size_t before = Texture::ResidentBytes();
    auto tex = Texture::OpenPng(WritePng("pic", 40, 30), "pic");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 40);
    EXPECT_EQ(tex->height(), 30);
    EXPECT_FALSE(tex->resident());
    auto sprite = Sprite::FromTexture(tex);
    EXPECT_EQ(sprite->rect, (Rect{0, 0, 40, 30}));
    EXPECT_EQ(sprite->NativeSize(), Vec2(40, 30));
    EXPECT_FALSE(tex->resident());
    EXPECT_EQ(Texture::ResidentBytes(), before);
}

// Every way of reaching the pixels decodes them first, and sees the file's content.
TEST_F(TextureTest, FirstAccessOfAnyKindDecodes) {
    std::vector<uint8_t> want;
    std::string file = WritePng("pic", 5, 3, &want);
    struct Case {
        const char* name;
        std::function<void(Texture&)> touch;
        bool written;
    };
    const Case cases[] = {
        {"rgba", [](Texture& t) { (void)t.rgba(); }, false},
        {"GetPixel", [](Texture& t) { (void)t.GetPixel(1, 1); }, false},
        {"MutableRgba", [](Texture& t) { (void)t.MutableRgba(); }, true},
        {"SetPixel", [](Texture& t) { t.SetPixel(4, 2, Color(0, 0, 0, 0)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tex = Texture::OpenPng(file, "pic");
        ASSERT_NE(tex, nullptr);
        size_t before = Texture::ResidentBytes();
        uint64_t version = tex->version();
        c.touch(*tex);
        EXPECT_TRUE(tex->resident());
        EXPECT_EQ(Texture::ResidentBytes(), before + want.size());
        EXPECT_EQ(tex->version() != version, c.written);
        // Top row first in memory; SetPixel wrote the top-right pixel (y up).
        std::vector<uint8_t> expect = want;
        if (c.written && std::string(c.name) == "SetPixel") std::fill(expect.begin() + 16, expect.begin() + 20, 0);
        EXPECT_EQ(tex->rgba(), expect);
    }
    // GetPixel counts rows from the bottom: (0, 0) is the first pixel of the last row.
    auto tex = Texture::OpenPng(file, "pic");
    Color c = tex->GetPixel(0, 0);
    EXPECT_NEAR(c.r, want[40] / 255.0f, 1e-6f);
    EXPECT_NEAR(c.g, want[41] / 255.0f, 1e-6f);
}

TEST_F(TextureTest, ReleasedCopyDecodesAgainUnchanged) {
    auto tex = Texture::OpenPng(WritePng("pic", 16, 8), "pic");
    ASSERT_NE(tex, nullptr);
    EXPECT_FALSE(tex->ReleasePixels());  // nothing to drop yet
    std::vector<uint8_t> first = tex->rgba();
    uint64_t version = tex->version(), id = tex->id();
    size_t held = Texture::ResidentBytes();
    EXPECT_TRUE(tex->ReleasePixels());
    EXPECT_FALSE(tex->resident());
    EXPECT_EQ(Texture::ResidentBytes(), held - first.size());
    EXPECT_EQ(tex->width(), 16);  // the size stays known
    EXPECT_EQ(tex->rgba(), first);
    EXPECT_EQ(tex->version(), version);  // same content: a backend need not upload again
    EXPECT_EQ(tex->id(), id);
}

TEST_F(TextureTest, WrittenOrMadePicturesAreNeverReleased) {
    std::string file = WritePng("pic", 4, 4);
    auto viaSetPixel = Texture::OpenPng(file, "a");
    viaSetPixel->SetPixel(0, 0, Color(1, 0, 0, 1));
    auto viaMutable = Texture::OpenPng(file, "b");
    viaMutable->MutableRgba()[0] = 9;
    auto made = std::make_shared<Texture>("made", 4, 4);
    for (Texture* t : {viaSetPixel.get(), viaMutable.get(), made.get()}) {
        SCOPED_TRACE(t->name());
        EXPECT_FALSE(t->ReleasePixels());
        EXPECT_TRUE(t->resident());
    }
    EXPECT_EQ(viaSetPixel->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(viaMutable->rgba()[0], 9);
    EXPECT_EQ(made->rgba().size(), 64u);
}

// A file readable at opening but not at decoding: one error, then a transparent picture of
// the size the header gave, also after the copy is dropped and read again.
TEST_F(TextureTest, UndecodableFileGivesOneErrorAndATransparentPicture) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
        const char* says;
    };
    const Case cases[] = {
        {"pixels cut off", [this](const std::string& f) { Truncate(f, 60); }, ""},
        {"file removed", [](const std::string& f) { fs::remove(f); }, ""},
        {"other size now", [this](const std::string& f) { fs::copy_file(WritePng("other", 3, 3), f,
                                                                      fs::copy_options::overwrite_existing); },
         "size changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = WritePng("pic", 12, 10);
        auto tex = Texture::OpenPng(file, "pic");
        ASSERT_NE(tex, nullptr);
        c.spoil(file);
        LogCapture log;
        EXPECT_EQ(tex->GetPixel(3, 3), Color::Clear());
        EXPECT_EQ(CountErrors(log, file), 1u);
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, c.says));
        EXPECT_EQ(tex->rgba(), std::vector<uint8_t>(12 * 10 * 4, 0));
        EXPECT_TRUE(tex->ReleasePixels());
        EXPECT_EQ(tex->rgba(), std::vector<uint8_t>(12 * 10 * 4, 0));
        EXPECT_EQ(CountErrors(log, file), 1u);
    }
}

TEST_F(TextureTest, LoadDecodesAtOnceAndRefusesWhatDoesNotDecode) {
    std::vector<uint8_t> want;
    std::string good = WritePng("good", 6, 6, &want);
    auto tex = Texture::LoadPng(good, "good");
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->resident());
    EXPECT_EQ(tex->rgba(), want);
    EXPECT_TRUE(tex->ReleasePixels());  // still backed by its file

    std::string cut = WritePng("cut", 6, 6);
    Truncate(cut, 60);
    std::ofstream(dir / "text.png") << "not a png";
    LogCapture log;
    EXPECT_EQ(Texture::LoadPng(cut, "cut"), nullptr);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, cut));
    EXPECT_EQ(Texture::OpenPng((dir / "text.png").string(), "text"), nullptr);
    EXPECT_EQ(Texture::OpenPng((dir / "none.png").string(), "none"), nullptr);
    EXPECT_EQ(CountErrors(log, "text.png") + CountErrors(log, "none.png"), 2u);
}

// Pictures decoded ahead on a second thread reach their textures at Finish, unless the texture
// was decoded meanwhile; a file the thread could not decode is left to the texture, which then
// reports it once as before.
TEST_F(TextureTest, WarmedPicturesAreHandedOverAtFinish) {
    std::vector<uint8_t> want;
    auto good = Texture::OpenPng(WritePng("good", 20, 16, &want), "good");
    auto meanwhile = Texture::OpenPng(WritePng("meanwhile", 8, 8), "meanwhile");
    std::string cutFile = WritePng("cut", 12, 10);
    auto cut = Texture::OpenPng(cutFile, "cut");
    ASSERT_TRUE(good && meanwhile && cut);
    Truncate(cutFile, 60);
    auto made = std::make_shared<Texture>("made", 4, 4);
    made->SetPixel(1, 1, Color::White());

    LogCapture log;
    TextureWarmer warmer;
    warmer.Start({good, meanwhile, cut, made, nullptr});
    const std::vector<uint8_t> own = meanwhile->rgba();  // decoded here before the thread is done
    EXPECT_EQ(warmer.Finish(), 1) << "only the good picture nobody decoded is handed over";
    EXPECT_FALSE(warmer.running());
    EXPECT_TRUE(good->resident());
    EXPECT_EQ(good->rgba(), want);
    EXPECT_EQ(meanwhile->rgba(), own);
    EXPECT_EQ(made->GetPixel(1, 1), Color::White()) << "a picture made at run time is not touched";
    EXPECT_FALSE(cut->resident());
    EXPECT_EQ(CountErrors(log, cutFile), 0u) << "the thread reports nothing";
    EXPECT_EQ(cut->GetPixel(2, 2), Color::Clear());
    EXPECT_EQ(CountErrors(log, cutFile), 1u) << "the texture reports its own failure, once";
    EXPECT_EQ(warmer.Finish(), 0) << "a second Finish hands nothing";

    std::vector<uint8_t> wrongSize(5, 0);
    EXPECT_TRUE(good->ReleasePixels());
    EXPECT_FALSE(good->AdoptDecoded(std::move(wrongSize)));
    EXPECT_FALSE(good->resident());
}

// When no thread can be started the textures decode on first use as without the warmer; a
// warmer dropped before Finish (a window closed before its first frame) lets go of every
// texture and buffer and hands nothing over.
TEST_F(TextureTest, WarmerFallsBackWhenNoThreadAndLetsGoWhenDroppedEarly) {
    std::vector<uint8_t> want;
    auto pic = Texture::OpenPng(WritePng("pic", 24, 20, &want), "pic");
    ASSERT_TRUE(pic);
    {
        LogCapture log;
        TextureWarmer warmer([](std::function<void()>) -> std::thread {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        });
        EXPECT_FALSE(warmer.Start({pic}));
        EXPECT_FALSE(warmer.running());
        EXPECT_EQ(pic.use_count(), 1) << "no job kept once the thread could not start";
        EXPECT_EQ(warmer.Finish(), 0);
        bool warned = false;
        for (const auto& line : log.Lines()) warned |= line.level == LogLevel::Warning;
        EXPECT_TRUE(warned);
    }
    EXPECT_FALSE(pic->resident());
    EXPECT_EQ(pic->rgba(), want) << "decoded on first use";
    ASSERT_TRUE(pic->ReleasePixels());

    const size_t before = Texture::ResidentBytes();
    std::weak_ptr<Texture> gone;
    {
        auto dropped = Texture::OpenPng(WritePng("dropped", 32, 32), "dropped");
        ASSERT_TRUE(dropped);
        gone = dropped;
        TextureWarmer warmer;
        EXPECT_TRUE(warmer.Start({pic, dropped}));
        dropped.reset();
    }
    EXPECT_TRUE(gone.expired()) << "the warmer kept a texture alive after it was dropped";
    EXPECT_EQ(pic.use_count(), 1);
    EXPECT_FALSE(pic->resident()) << "nothing handed over without Finish";
    EXPECT_EQ(Texture::ResidentBytes(), before);
}

}  // namespace
