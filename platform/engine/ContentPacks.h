#pragma once
// Groups of resource files that may arrive after start. The browser fetches the jigsaw
// pictures once the first frame is drawn, so the page plays sooner; screens that need such a
// group ask whether it is here and show a loading state until it is. A group no backend
// declared as coming later is here from the start, as everything is on the desktop.
// Everything runs on the game's thread: the backend reports arrival between frames.
#include <functional>
#include <string>

namespace engine {

enum class PackState { Ready, Loading, Failed };

class ContentPacks {
public:
    // Starts (or starts again) fetching a group; the backend's part.
    using Fetcher = std::function<void(const std::string& pack)>;

    // The group will come later; `fetch` is called by Request to try again after a failure.
    static void Expect(const std::string& pack, Fetcher fetch = nullptr);
    // Its files are in place under the resource roots.
    static void Arrived(const std::string& pack);
    // The fetch gave up; the reason is logged once.
    static void Failed(const std::string& pack, const std::string& why);

    static PackState State(const std::string& pack);
    static bool Ready(const std::string& pack) { return State(pack) == PackState::Ready; }
    // After a failure: tries again (the group is Loading until it arrives or fails again).
    static void Request(const std::string& pack);
    // Grows whenever any group changes state, so a screen can redraw what waited.
    static long Generation();

    // Every group back to ready, nothing expected (tests).
    static void Reset();
};

}  // namespace engine
