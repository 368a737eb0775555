#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace dul {

// A picture by resource path ("GameImages/SplashScene/Logo"). Its pixels belong to the renderer,
// which rasterises and caches them by path at the screen's scale; the engine knows its native size.
struct Sprite {
    std::string path;
    Vec2 size{0, 0};  // native size in canvas units
    bool missing = false;
};
using SpritePtr = std::shared_ptr<Sprite>;

// A sound by path under assets/sounds ("click").
struct AudioClip {
    std::string path;
    std::string name;   // last path element
    float length = 0;   // seconds
    bool missing = false;
    void* native = nullptr;  // audio backend's chunk
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// A template: a parsed object tree that Instantiate copies.
struct Prefab {
    std::string path;
    std::shared_ptr<const nlohmann::json> data;  // never null for a loaded template
};
using PrefabPtr = std::shared_ptr<Prefab>;

// Loads the audio data of a clip; set by the audio backend.
struct AudioLoader {
    virtual ~AudioLoader() = default;
    virtual void Load(AudioClip& clip, const std::string& file) = 0;
    virtual void Unload(AudioClip& clip) = 0;
};

// Reads a whole file; false when it cannot be opened, is not a regular file or is too large.
bool ReadWholeFile(const std::string& file, std::string& out);

// The length in seconds of the PCM WAV in `in` (`fileSize` bytes) from its header; 0, with the
// reason, when it is not one or its chunks claim more bytes than the file has.
float WavLength(std::istream& in, uint64_t fileSize, std::string* why = nullptr);

class Resources {
public:
    // Root folder of the assets (holds Resources/, sounds/, scenes/, fonts/).
    static void SetAssetRoot(const std::string& dir);
    static const std::string& AssetRoot();
    static std::string AssetPath(const std::string& rel) { return AssetRoot() + "/" + rel; }

    // Never null: a missing resource gives a placeholder (magenta sprite, silent clip) and one log line.
    static SpritePtr LoadSprite(const std::string& path);
    static AudioClipPtr LoadClip(const std::string& path);
    // Null, with one log line, when the template is missing or broken.
    static PrefabPtr LoadPrefab(const std::string& path);
    static bool SpriteExists(const std::string& path);
    static bool PrefabExists(const std::string& path);

    static void SetAudioLoader(AudioLoader* loader);
    static void Clear();  // drops every cached resource
};

}  // namespace dul
