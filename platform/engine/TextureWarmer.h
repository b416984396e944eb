#pragma once
// Decodes pictures ahead of their first use on a second thread: a window starts it with the
// pictures of what its first frame shows, before the video system starts (tens of
// milliseconds in which the main thread only waits on X11), and finishes it before that
// frame is drawn. The thread reads files and decodes into its own buffers; only Finish, on
// the main thread, touches the textures.
#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/Texture.h"

namespace engine {

class Scene;

class TextureWarmer {
public:
    TextureWarmer() = default;
    ~TextureWarmer();
    TextureWarmer(const TextureWarmer&) = delete;
    TextureWarmer& operator=(const TextureWarmer&) = delete;

    // The pictures of the active images in the scene that are not in memory yet.
    static std::vector<std::shared_ptr<Texture>> Shown(Scene& scene);
    // Starts decoding those of `textures` that come from a file and are not in memory.
    void Start(std::vector<std::shared_ptr<Texture>> textures);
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
    std::vector<Job> jobs_;
    std::thread thread_;
};

}  // namespace engine
