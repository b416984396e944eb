#pragma once
// Decodes pictures ahead of their first use on a second thread: a window starts it with the
// pictures of what its first frame shows, before the video system starts (tens of
// milliseconds in which the main thread only waits on X11), and finishes it before that
// frame is drawn. The thread reads files and decodes into its own buffers; only Finish, on
// the main thread, touches the textures. When no thread can be started, or a picture cannot
// be decoded there, the textures decode on first use as they would without it.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Texture.h"

namespace engine {

class Scene;

class TextureWarmer {
public:
    // Starts the thread that runs the work (std::thread by default; may throw std::system_error).
    using Launcher = std::function<std::thread(std::function<void()>)>;

    explicit TextureWarmer(Launcher launch = {});
    // A warmer dropped before Finish stops after the picture in hand and hands nothing over.
    ~TextureWarmer();
    TextureWarmer(const TextureWarmer&) = delete;
    TextureWarmer& operator=(const TextureWarmer&) = delete;

    // The pictures of the active images in the scene that are not in memory yet.
    static std::vector<std::shared_ptr<Texture>> Shown(Scene& scene);
    // Starts decoding those of `textures` that come from a file and are not in memory.
    // Returns whether a thread runs.
    bool Start(std::vector<std::shared_ptr<Texture>> textures);
    // Waits for the thread and hands each decoded picture to its texture, unless the texture
    // was decoded meanwhile; a file that failed is left for the texture to decode (and
    // report) itself. Returns how many were handed over. Nothing after the first call.
    int Finish();
    bool running() const { return thread_.joinable(); }

private:
    struct Job {
        std::shared_ptr<Texture> texture;
        std::string file;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        bool ok = false;
    };
    void Work();

    Launcher launch_;
    std::vector<Job> jobs_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace engine
