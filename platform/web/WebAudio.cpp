/*
 * Plays game sound through an audio graph that lives in JavaScript as Module.nfAudio. AudioInit
 * builds it with one gain node for effects and one for music; the WebAudio methods turn a clip
 * name into a file path and pass that to a small JavaScript function. Decoding is asynchronous, so
 * an effect asked for too early is dropped, while music waits for its clip and starts then. The
 * constructor must run first: without the graph the methods return at once.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

// "btn_click.mp3" names the clip; the file in the bundle may have another extension.
std::optional<std::string> LocateClip(const std::string& name) {
    if (auto p = Resources::Locate("Sound/" + name)) return p->string();
    // The dot > 0 test keeps a name such as ".mp3" from shrinking to the bare folder;
    // "btn_click.mp3" is tried whole, then as "btn_click".
    auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        if (auto p = Resources::Locate("Sound/" + name.substr(0, dot))) return p->string();
    return std::nullopt;
}

EM_JS(int, AudioInit, (), {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    var a = Module.nfAudio = { ctx: new Ctx(), clips: {}, playing: [], music: null, musicName: null, musicLoop: true };
    a.fx = a.ctx.createGain();
    a.fx.connect(a.ctx.destination);
    a.bgm = a.ctx.createGain();
    a.bgm.connect(a.ctx.destination);
    // Browsers keep a new context suspended until a user gesture.
    var resume = function() { if (a.ctx.state !== 'running') a.ctx.resume(); };
    ['pointerdown', 'touchstart', 'keydown'].forEach(function(t) { document.addEventListener(t, resume, true); });
    a.load = function(path) {
        if (a.clips[path]) return a.clips[path];
        // The entry is stored before decoding ends, so a second request shares it instead of
        // decoding again. If decoding fails, buffer stays null and the clip stays silent.
        var clip = a.clips[path] = { buffer: null };
        var bytes = FS.readFile(path);
        // decodeAudioData detaches the buffer it is given, so it gets a copy of exactly this
        // file's bytes.
        a.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength),
            function(buffer) { clip.buffer = buffer; if (clip.then) clip.then(); },
            function() { console.warn('ninefold: cannot decode sound ' + path); });
        return clip;
    };
    return 1;
});

EM_JS(void, AudioPreload, (const char* path), { Module.nfAudio.load(UTF8ToString(path)); });

// The effect's own gain and the effects bus multiply: 0.5 on both is heard at 0.25.
EM_JS(void, AudioEffect, (const char* path, float volume), {
    var a = Module.nfAudio, clip = a.load(UTF8ToString(path));
    if (!clip.buffer || a.ctx.state !== 'running') return;  // not decoded yet, or no gesture yet: skipped
    var src = a.ctx.createBufferSource(), gain = a.ctx.createGain();
    src.buffer = clip.buffer;
    gain.gain.value = volume;
    src.connect(gain);
    gain.connect(a.fx);
    a.playing.push(src);
    src.onended = function() { var i = a.playing.indexOf(src); if (i >= 0) a.playing.splice(i, 1); };
    if (a.playing.length > 8) { var old = a.playing.shift(); try { old.stop(); } catch (e) {} }
    src.start();
});

EM_JS(void, AudioMusic, (const char* path, int loop), {
    var a = Module.nfAudio, name = UTF8ToString(path);
    if (a.music) { try { a.music.stop(); } catch (e) {} a.music = null; }
    a.musicName = name;
    var clip = a.load(name);
    var start = function() {
        // The clip may finish decoding after other music was asked for or the music was stopped;
        // the name check then keeps it from starting.
        if (a.musicName !== name || a.music) return;
        var src = a.ctx.createBufferSource();
        src.buffer = clip.buffer;
        src.loop = !!loop;
        src.connect(a.bgm);
        // On a suspended context this start takes effect once the context resumes, so no state
        // check is needed here.
        src.start();
        a.music = src;
    };
    if (clip.buffer) start(); else clip.then = start;
});

// Clearing musicName also cancels music that is still decoding, since its start function compares
// the name.
EM_JS(void, AudioStopMusic, (), {
    var a = Module.nfAudio;
    a.musicName = null;
    if (a.music) { try { a.music.stop(); } catch (e) {} a.music = null; }
});

EM_JS(void, AudioVolume, (int music, float volume), {
    var a = Module.nfAudio;
    (music ? a.bgm : a.fx).gain.value = volume;
});

}  // namespace

WebAudio::WebAudio() {
    available_ = AudioInit() != 0;
    if (!available_) Log::Warning("Sound: this browser has no Web Audio; the game plays silent");
}

void WebAudio::PlayMusic(const std::string& name, bool loop) {
    if (!available_) return;
    if (auto path = LocateClip(name)) AudioMusic(path->c_str(), loop ? 1 : 0);
    else Log::Warning("Sound: no clip \"" + name + "\"");
}

void WebAudio::StopMusic() {
    if (available_) AudioStopMusic();
}

void WebAudio::PlayEffect(const std::string& name, float volume) {
    if (!available_) return;
    if (auto path = LocateClip(name)) AudioEffect(path->c_str(), volume);
}

void WebAudio::PreloadEffect(const std::string& name) {
    if (!available_) return;
    if (auto path = LocateClip(name)) AudioPreload(path->c_str());
}

void WebAudio::SetMusicVolume(float volume) {
    if (available_) AudioVolume(1, volume);
}

void WebAudio::SetEffectsVolume(float volume) {
    if (available_) AudioVolume(0, volume);
}

}  // namespace engine
