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

// One engine's resources: the asset folder (holds Resources/, sounds/, scenes/, fonts/) and what
// was loaded from it, by path. Each engine owns one (Engine::resources()), so every run and every
// test starts with nothing loaded.
class ResourceStore {
public:
    explicit ResourceStore(std::string root = "");
    ~ResourceStore();  // unloads its clips' audio data
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    // A new folder drops what was loaded from the old one.
    void SetAssetRoot(const std::string& dir);
    const std::string& AssetRoot() const { return root_; }
    std::string AssetPath(const std::string& rel) const { return root_ + "/" + rel; }

    // Never null: a missing resource gives a placeholder (magenta sprite, silent clip) and one log line.
    SpritePtr LoadSprite(const std::string& path);
    AudioClipPtr LoadClip(const std::string& path);
    // Null, with one log line, when the template is missing or broken.
    PrefabPtr LoadPrefab(const std::string& path);
    // The same without the log line: why it failed is in `why`, for a caller that says where.
    PrefabPtr LoadPrefab(const std::string& path, std::string* why);
    bool SpriteExists(const std::string& path) const;
    bool PrefabExists(const std::string& path) const;

    // The audio backend's loader (not owned; null: clips are timed but hold no audio data).
    // Clips loaded before are dropped, their data unloaded by the old loader.
    void SetAudioLoader(AudioLoader* loader);
    void Clear();  // drops every loaded resource

private:
    std::string root_;
    std::unordered_map<std::string, SpritePtr> sprites_;
    std::unordered_map<std::string, AudioClipPtr> clips_;
    std::unordered_map<std::string, PrefabPtr> prefabs_;
    AudioLoader* audio_ = nullptr;
};

// The running engine's resources, for game code. Before any engine exists (a program setting
// itself up), SetAssetRoot sets the folder every engine made afterwards starts from.
class Resources {
public:
    static void SetAssetRoot(const std::string& dir);
    static const std::string& AssetRoot();
    static std::string AssetPath(const std::string& rel) { return AssetRoot() + "/" + rel; }

    static SpritePtr LoadSprite(const std::string& path);
    static AudioClipPtr LoadClip(const std::string& path);
    static PrefabPtr LoadPrefab(const std::string& path);
    // The same without the log line: why it failed is in `why`, for a caller that says where.
    static PrefabPtr LoadPrefab(const std::string& path, std::string* why);
    static bool SpriteExists(const std::string& path);
    static bool PrefabExists(const std::string& path);

    static void SetAudioLoader(AudioLoader* loader);
    static void Clear();

    // The store calls go to: the current engine's, or the one used before any engine exists.
    static ResourceStore& Current();
};

}  // namespace dul
