/*
 * Decodes picture files on a second thread and hands the pixels over on the caller's. Start copies
 * what the thread needs into jobs_, Work fills the buffers, and Finish joins before it touches the
 * results, so jobs_ needs no lock.
 */
#include "platform/engine/TextureWarmer.h"

#include <new>
#include <set>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/PngFile.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Image.h"

namespace engine {

TextureWarmer::TextureWarmer(Launcher launch) : launch_(std::move(launch)) {
    if (!launch_) launch_ = [](std::function<void()> work) { return std::thread(std::move(work)); };
}

TextureWarmer::~TextureWarmer() {
    // Work looks at the flag between pictures. The join is needed because destroying a joinable
    // std::thread ends the process.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

std::vector<std::shared_ptr<Texture>> TextureWarmer::Shown(Scene& scene) {
    std::vector<std::shared_ptr<Texture>> out;
    std::set<const Texture*> seen;
    for (Image* img : scene.root().GetComponentsInChildren<Image>(false)) {
        if (!img->isActiveAndEnabled() || !img->sprite || !img->sprite->texture) continue;
        const std::shared_ptr<Texture>& t = img->sprite->texture;
        // The insert comes last, so it records just the textures that are taken, and a second
        // image sharing one adds no entry.
        if (t->resident() || t->file().empty() || !seen.insert(t.get()).second) continue;
        out.push_back(t);
    }
    return out;
}

bool TextureWarmer::Start(std::vector<std::shared_ptr<Texture>> textures) {
    if (thread_.joinable() || !jobs_.empty()) return false;
    for (auto& t : textures) {
        if (!t || t->resident() || t->file().empty()) continue;
        Job job;
        job.file = t->file();  // copied: the thread reads nothing of the texture
        job.width = t->width();
        job.height = t->height();
        job.texture = std::move(t);
        jobs_.push_back(std::move(job));
    }
    // The job list must be complete by now: adding to the vector later could move the jobs under
    // the thread.
    if (jobs_.empty()) return false;
    try {
        // The thread owns the jobs' files, sizes and buffers until it is joined.
        thread_ = launch_([this] { Work(); });
    } catch (const std::system_error& e) {
        Log::Warning(std::string("Cannot start the picture decoding thread (") + e.what() +
                     "); pictures decode when first drawn");
        jobs_.clear();
    }
    return thread_.joinable();
}

void TextureWarmer::Work() {
    for (Job& job : jobs_) {
        if (stop_) return;
        try {
            job.rgba.assign(static_cast<size_t>(job.width) * job.height * 4, 0);
            std::string error;
            job.ok = png::ReadRgba(job.file, job.width, job.height, job.rgba, error);
        } catch (const std::bad_alloc&) {
            job.ok = false;  // the texture tries again, and reports, on first use
        }
        // The buffer of a failed picture would otherwise be held until Finish.
        if (!job.ok) std::vector<uint8_t>().swap(job.rgba);
    }
}

int TextureWarmer::Finish() {
    if (thread_.joinable()) thread_.join();
    int handed = 0;
    for (Job& job : jobs_)
        if (job.ok && job.texture->AdoptDecoded(std::move(job.rgba))) ++handed;
    // A texture decoded meanwhile refuses its buffer, which is freed here with the job and is not
    // counted.
    jobs_.clear();
    return handed;
}

}  // namespace engine
