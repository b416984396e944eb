#pragma once
// A sound resource as the game holds it: its name for the sound device and its length,
// which tells a sound source when a one-shot has finished.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentFields.h"

class AudioClip {
public:
    std::string path;    // resource path, "Sound/mPlaceBlock"
    std::string name;    // the device's name for it: the path below "Sound/"
    float length = 0;    // seconds (from the file's header); 0 when it cannot be read

    // The clip at a resource path, read once and shared; null (and a logged error) when
    // there is no such file. Quiet leaves the error out for clips that may be absent.
    static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath, bool quiet = false);
    static void ClearCache();

    // Length of a RIFF/WAVE file in seconds; 0 for anything else.
    static float WavLength(const std::string& file);
};

// A clip as a template field: its name under "Sound/" ("mPlaceBlock"), or a list of names.
template <>
struct engine::FieldKind<std::shared_ptr<const AudioClip>> {
    static void Load(const nlohmann::json& j, PrefabContext& ctx, const char* name,
                     std::shared_ptr<const AudioClip>& clip);
    static std::string Describe(const std::shared_ptr<const AudioClip>& clip) { return clip ? clip->path : ""; }
};
template <>
struct engine::FieldKind<std::vector<std::shared_ptr<const AudioClip>>> {
    // Names that are not texts and clips that cannot be read are left out.
    static void Load(const nlohmann::json& j, PrefabContext& ctx, const char* name,
                     std::vector<std::shared_ptr<const AudioClip>>& clips);
    static std::string Describe(const std::vector<std::shared_ptr<const AudioClip>>& clips);
};
