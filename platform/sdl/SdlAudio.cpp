/*
 * Plays music and effects through SDL_mixer and carries on without a sound device. OpenDevice runs
 * from the constructor or, for a late start, from Open, which then takes up the preloads and music
 * asked for meanwhile. Effects go through Clip, which caches loads and failures alike by name,
 * while music is one stream replaced when its name changes. Playback depends on open_: until it is
 * set, music and preloads are at most remembered and effects are dropped.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

// "btn_click.mp3" names the clip; the file on disk may be .wav or .ogg.
std::optional<std::string> LocateClip(const std::string& name) {
    std::string path = "Sound/" + name;
    if (auto p = Resources::Locate(path)) return p->string();
    auto dot = name.find_last_of('.');
    // The second try leaves out the extension. A name whose only dot comes first is left alone, as
    // nothing would remain of it.
    if (dot != std::string::npos && dot > 0)
        if (auto p = Resources::Locate("Sound/" + name.substr(0, dot))) return p->string();
    return std::nullopt;
}

// Sound libraries (ALSA above all) print their own complaints to stderr when there is no
// device; the game says it once, in its log, so their lines are muted while opening.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__unix__)
        // Flushed first so that text buffered earlier still reaches the real stderr. Descriptor 2
        // itself is redirected, because the libraries do not write through the game's log; this
        // mutes the whole process, other threads included.
        std::fflush(stderr);
        saved_ = dup(2);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        // Descriptor 2 now holds its own copy of /dev/null, so this one can go.
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__)
        // Flushed before the descriptor is restored, so that muted text does not appear
        // afterwards.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
#endif
    }

private:
    int saved_ = -1;
};

// Maps 0..1 to SDL_mixer's 0..128, so 0.5 gives 64; values outside the range are clamped.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudio::SdlAudio(Start start) {
    waiting_ = start == Start::Later;
    if (!waiting_) OpenDevice();
    AudioDevice::SetCurrent(this);
}

void SdlAudio::Open() {
    if (!waiting_) return;
    // Cleared before the replay below, or PreloadEffect and PlayMusic would just queue their
    // requests again.
    waiting_ = false;
    OpenDevice();
    std::vector<std::string> names;
    names.swap(preloads_);
    for (const std::string& name : names) PreloadEffect(name);
    // Only the latest music request is remembered and StopMusic clears it, so at most one track
    // starts here.
    if (!wantedMusic_.empty()) PlayMusic(std::exchange(wantedMusic_, {}), wantedLoop_);
}

void SdlAudio::OpenDevice() {
    bool inited = false, mixing = false;
    {
        // The scope ends before the log lines below, so stderr is restored by the time they are
        // written.
        QuietStderr quiet;
        inited = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        mixing = inited && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    if (!inited) {
        Log::Info(std::string("Sound off: no audio device (") + SDL_GetError() + ")");
    } else {
        // Tracked apart from open_, because the subsystem may start while the mixer does not; the
        // destructor shuts down just what came up.
        subsystem_ = true;
        if (!mixing) {
            Log::Info(std::string("Sound off: no audio device (") + Mix_GetError() + ")");
        } else {
            open_ = true;
            const char* driver = SDL_GetCurrentAudioDriver();
            // These drivers open without error but nobody hears them. open_ stays true and the
            // mixer runs as usual; only audible() tells the difference.
            dummy_ = driver && (!std::strcmp(driver, "dummy") || !std::strcmp(driver, "disk"));
            Mix_AllocateChannels(kChannels);
            if (dummy_)
                Log::Info("Sound off: no audio device (driver dummy), running silently");
            else
                Log::Info(std::string("Sound on: ") + (driver ? driver : "?") + ", " + std::to_string(kChannels) +
                          " effect channels");
        }
    }
}

SdlAudio::~SdlAudio() {
    // Another device may have been installed since, and that one must stay.
    if (&AudioDevice::Current() == this) AudioDevice::SetCurrent(nullptr);
    // The order matters: playback stops first, then music and clips are freed, then the mixer
    // closes and SDL's audio last.
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    if (open_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The chunk stays owned by chunks_ and is freed in the destructor. Null means the clip is missing
// or could not be loaded.
Mix_Chunk* SdlAudio::Clip(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (auto file = LocateClip(name)) {
        chunk = Mix_LoadWAV(file->c_str());
        if (!chunk) Log::Error("Cannot load sound \"Sound/" + name + "\": " + Mix_GetError());
    } else {
        Log::Error("Sound \"Sound/" + name + "\" not found");
    }
    chunks_[name] = chunk;  // a missing clip is reported once
    return chunk;
}

void SdlAudio::PreloadEffect(const std::string& name) {
    if (waiting_) preloads_.push_back(name);
    else if (open_) Clip(name);
}

void SdlAudio::PlayMusic(const std::string& name, bool loop) {
    if (waiting_) {
        wantedMusic_ = name;
        wantedLoop_ = loop;
        return;
    }
    if (!open_) return;
    // The test for a null music_ makes a track that failed before be tried again; a track already
    // loaded is simply restarted.
    if (name != musicName_ || !music_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        // Nulled before the load, so that the early returns below do not leave a pointer to freed
        // music.
        music_ = nullptr;
        musicName_ = name;
        auto file = LocateClip(name);
        if (!file) {
            Log::Error("Music \"Sound/" + name + "\" not found");
            return;
        }
        music_ = Mix_LoadMUS(file->c_str());
        if (!music_) {
            Log::Error("Cannot load music \"Sound/" + name + "\": " + Mix_GetError());
            return;
        }
    }
    Mix_VolumeMusic(MixVolume(musicVolume_));
    // A count of -1 repeats without end, 1 plays once.
    Mix_PlayMusic(music_, loop ? -1 : 1);  // always from the start
}

void SdlAudio::StopMusic() {
    wantedMusic_.clear();
    if (open_) Mix_HaltMusic();
}

bool SdlAudio::musicPlaying() const { return open_ && Mix_PlayingMusic(); }

void SdlAudio::PlayEffect(const std::string& name, float volume) {
    if (!open_) return;
    Mix_Chunk* chunk = Clip(name);
    if (!chunk) return;
    // Channel -1 asks for the first free one, and 0 means no repeats.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every channel busy: the oldest effect gives way to the new one.
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        channel = Mix_PlayChannel(channel, chunk, 0);
        if (channel < 0) return;
    }
    // A channel keeps the volume of its previous effect, so it is set for each new one. With
    // volume and effects volume both 0.5 the product 0.25 gives 32.
    Mix_Volume(channel, MixVolume(volume * effectsVolume_));
}

void SdlAudio::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(MixVolume(musicVolume_));
}

// Takes hold with the next effect; those already playing keep their volume.
void SdlAudio::SetEffectsVolume(float volume) { effectsVolume_ = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace engine
