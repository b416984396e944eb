#pragma once
// Content packs the page fetches after start (see ContentPacks): "ninefold-<pack>.data" next to
// the page holds the files, "ninefold-<pack>.json" where each one goes (the file packager's
// metadata). The files are written into the in-memory file system, then the pack is ready.
#include <string>

namespace engine {

class WebContentPacks {
public:
    // Declares the pack as coming later; Fetch brings it (and Request fetches it again).
    static void Expect(const std::string& pack);
    // Fetches it now; a failed fetch is tried twice more before the pack is reported failed.
    static void Fetch(const std::string& pack);
};

}  // namespace engine
