/*
 * Keeps a process-wide map from pack name to load state, in which a missing name counts as Ready.
 * Expect enters a pack as Loading, Arrived and Failed settle it, and Request turns a failed one
 * back to Loading. Each such change raises one shared generation counter.
 */
#include "platform/engine/ContentPacks.h"

#include <map>

#include "platform/engine/Log.h"

namespace engine {
namespace {

struct Pack {
    PackState state = PackState::Loading;
    ContentPacks::Fetcher fetch;
};

struct Registry {
    std::map<std::string, Pack, std::less<>> packs;
    long generation = 0;
};

Registry& R() {
    static Registry registry;
    return registry;
}

}  // namespace

void ContentPacks::Expect(const std::string& pack, Fetcher fetch) {
    Pack& p = R().packs[pack];
    p.state = PackState::Loading;
    p.fetch = std::move(fetch);
    ++R().generation;
}

void ContentPacks::Arrived(const std::string& pack) {
    auto it = R().packs.find(pack);
    // A failed pack may still arrive late, while an undeclared or already ready one leaves the
    // generation alone.
    if (it == R().packs.end() || it->second.state == PackState::Ready) return;
    it->second.state = PackState::Ready;
    ++R().generation;
    Log::Info("Content pack '" + pack + "' arrived");
}

void ContentPacks::Failed(const std::string& pack, const std::string& why) {
    auto it = R().packs.find(pack);
    if (it == R().packs.end() || it->second.state != PackState::Loading) return;
    it->second.state = PackState::Failed;
    ++R().generation;
    Log::Error("Content pack '" + pack + "' could not be loaded: " + why);
}

PackState ContentPacks::State(const std::string& pack) {
    auto it = R().packs.find(pack);
    return it == R().packs.end() ? PackState::Ready : it->second.state;
}

void ContentPacks::Request(const std::string& pack) {
    auto it = R().packs.find(pack);
    if (it == R().packs.end() || it->second.state != PackState::Failed || !it->second.fetch) return;
    // Loading is set before the fetcher runs, because Failed ignores a pack in any other state and
    // would drop a failure reported from inside the call.
    it->second.state = PackState::Loading;
    ++R().generation;
    it->second.fetch(pack);
}

long ContentPacks::Generation() { return R().generation; }

void ContentPacks::Reset() {
    R().packs.clear();
    ++R().generation;
}

}  // namespace engine
