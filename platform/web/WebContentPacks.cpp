/*
 * Downloads a content pack's metadata and data, writes its files into Emscripten's in-memory file
 * system and tells ContentPacks how it went. Fetch starts the JavaScript download and returns at
 * once; the result comes back later through the two exported C functions at the end. Expect hands
 * Fetch to ContentPacks as the way to get the pack.
 */
#include "platform/web/WebContentPacks.h"

#include <emscripten.h>

#include "platform/engine/ContentPacks.h"

namespace engine {
namespace {

// Retries wait 1.5 s, then 3 s: a page that lost its connection for a moment still gets the
// pack; one that cannot get it says so and tries again when the player asks.
EM_JS(void, FetchPackFiles, (const char* namePtr, const char* basePtr), {
    var pack = UTF8ToString(namePtr), base = UTF8ToString(basePtr), tries = 0;
    var get = function(url, kind) {
        return fetch(url).then(function(r) {
            // fetch resolves even for a 404, so the status has to be turned into an error here for
            // the retry to see it.
            if (!r.ok) throw new Error(url + ": HTTP " + r.status);
            return r[kind]();
        });
    };
    var attempt = function() {
        Promise.all([get(base + ".json", "json"), get(base + ".data", "arrayBuffer")])
            .then(function(got) {
                var meta = got[0], data = got[1];
                // The size is checked before the first write, so a truncated download leaves no
                // files behind.
                if (data.byteLength !== meta.remote_package_size)
                    throw new Error(base + ".data: " + data.byteLength + " bytes, " + meta.remote_package_size + " expected");
                meta.files.forEach(function(f) {
                    FS.mkdirTree(f.filename.substring(0, f.filename.lastIndexOf("/")));
                    FS.writeFile(f.filename, new Uint8Array(data, f.start, f.end - f.start));
                });
                return true;
            })
            .then(
                function() {
                    (Module.nfPacks = Module.nfPacks || {})[pack] = performance.now();
                    // A throw from here does not reach the error handler below, which belongs to
                    // the same then, so it causes no retry.
                    Module.ccall("ninefold_pack_arrived", null, ["string"], [pack]);
                },
                function(err) {
                    console.warn("ninefold: pack " + pack + ": " + err);
                    if (++tries < 3) setTimeout(attempt, 1500 * tries);
                    else Module.ccall("ninefold_pack_failed", null, ["string", "string"], [pack, String(err.message || err)]);
                });
    };
    attempt();
});

}  // namespace

void WebContentPacks::Expect(const std::string& pack) { ContentPacks::Expect(pack, &WebContentPacks::Fetch); }

void WebContentPacks::Fetch(const std::string& pack) { FetchPackFiles(pack.c_str(), ("ninefold-" + pack).c_str()); }

}  // namespace engine

extern "C" {
// C linkage and KEEPALIVE let ccall find these functions by name.
EMSCRIPTEN_KEEPALIVE void ninefold_pack_arrived(const char* pack) { engine::ContentPacks::Arrived(pack); }
EMSCRIPTEN_KEEPALIVE void ninefold_pack_failed(const char* pack, const char* why) { engine::ContentPacks::Failed(pack, why); }
}
