#include "engine/core/resources.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vorbis/vorbisfile.h>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/svg_info.h"

namespace dul {
namespace fs = std::filesystem;
namespace {

// Paths come from data: one too long for the file system is simply not there (no exception).
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Length in seconds of an OGG Vorbis clip, from its headers and its last page; 0, with `why`,
// when the file is no Vorbis stream or is not a length a clip may have.
constexpr double kMaxClipSeconds = 600;
double OggLength(const std::string& file, std::string& why) {
    OggVorbis_File vf;
    if (int err = ov_fopen(file.c_str(), &vf); err != 0) {
        why = err == OV_ENOTVORBIS ? "not an OGG Vorbis file" : "unreadable OGG Vorbis header";
        return 0;
    }
    const vorbis_info* vi = ov_info(&vf, -1);
    ogg_int64_t samples = ov_pcm_total(&vf, -1);
    double seconds = vi && vi->rate > 0 && samples > 0 ? double(samples) / double(vi->rate) : 0;
    ov_clear(&vf);
    if (seconds <= 0) why = "no sound in it";
    else if (seconds > kMaxClipSeconds) why = Format("%.0f s long, more than a clip may be", seconds);
    else return seconds;
    return 0;
}
}  // namespace

float WavLength(std::istream& in, uint64_t fileSize, std::string* why) {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return 0.f;
    };
    unsigned char hdr[12];
    if (fileSize < 12 || !in.read(reinterpret_cast<char*>(hdr), 12) || std::memcmp(hdr, "RIFF", 4) ||
        std::memcmp(hdr + 8, "WAVE", 4))
        return fail("it is not a WAV file");
    uint32_t byteRate = 0;
    uint64_t pos = 12;
    // Every size is checked against the bytes the file really has before anything is read.
    for (int chunk = 0; chunk < 4096 && pos + 8 <= fileSize; ++chunk) {
        unsigned char ch[8];
        in.seekg(std::streamoff(pos));
        if (!in.read(reinterpret_cast<char*>(ch), 8)) break;
        uint32_t size = Le32(ch + 4);
        pos += 8;
        uint64_t left = fileSize - pos;
        if (!std::memcmp(ch, "fmt ", 4)) {
            unsigned char f[16];
            if (size < 16 || size > left || !in.read(reinterpret_cast<char*>(f), 16))
                return fail(Format("its fmt chunk claims %u bytes where the file has %llu", size, (unsigned long long)left));
            uint16_t channels = Le16(f + 2), bits = Le16(f + 14);
            uint32_t rate = Le32(f + 4);
            byteRate = Le32(f + 8);
            if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || bits < 8 || bits > 32 ||
                byteRate < 1000 || byteRate > rate * channels * 4u)
                return fail(Format("its format (%u channels, %u Hz, %u bits, %u bytes a second) is not one of a sound",
                                   channels, rate, bits, byteRate));
        } else if (!std::memcmp(ch, "data", 4)) {
            if (!byteRate) return fail("its data comes before its format");
            // The mixer allocates what the chunk claims: a file cut short must not get that far.
            if (size > left)
                return fail(Format("its data chunk claims %u bytes where the file has %llu", size, (unsigned long long)left));
            return float(double(size) / byteRate);
        }
        pos += uint64_t(size) + (size & 1);
    }
    return fail("it has no data chunk");
}

bool ReadWholeFile(const std::string& file, std::string& out) { return ReadDataFile(file, out); }

ResourceStore::ResourceStore(std::string root) : root_(std::move(root)) {}
ResourceStore::~ResourceStore() { Clear(); }

void ResourceStore::SetAssetRoot(const std::string& dir) {
    if (dir == root_) return;
    Clear();
    root_ = dir;
}

bool ResourceStore::PrefabExists(const std::string& path) const {
    return prefabs_.count(path) || Exists(root_ + "/Resources/" + path + ".json");
}

bool ResourceStore::SpriteExists(const std::string& path) const {
    return Exists(root_ + "/Resources/" + path + ".svg") || Exists(root_ + "/Resources/" + path + ".png");
}

SpritePtr ResourceStore::LoadSprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    auto s = std::make_shared<Sprite>();
    s->path = path;
    std::string svg = root_ + "/Resources/" + path + ".svg";
    std::string text;
    std::string why;
    if (ReadDataFile(svg, text, &why)) {
        if (!ReadSvgSize(text, s->size, why)) {
            LogWarning(Format("picture %s cannot be used (%s); drawn as a placeholder", svg.c_str(), why.c_str()));
            s->size = {64, 64};
            s->missing = true;
        }
    } else if (Exists(svg)) {
        LogWarning(Format("cannot read picture %s (%s); drawn as a placeholder", svg.c_str(), why.c_str()));
        s->size = {64, 64};
        s->missing = true;
    } else if (Exists(root_ + "/Resources/" + path + ".png")) {
        s->size = {0, 0};  // the renderer reads a bitmap's size when it loads it
    } else {
        LogOnce(LogLevel::Warning, "sprite:" + path,
                Format("missing picture %s (looked for %s); drawn as a placeholder", path.c_str(), svg.c_str()));
        s->size = {64, 64};
        s->missing = true;
    }
    sprites_[path] = s;
    return s;
}

AudioClipPtr ResourceStore::LoadClip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    auto c = std::make_shared<AudioClip>();
    c->path = path;
    auto slash = path.find_last_of('/');
    c->name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The game's clips are OGG Vorbis; a WAV of the same name is still read when there is no OGG
    // (a sound under work). The length comes from the file itself, so a run without a sound device
    // (headless, tests) times every clip as the device plays it, and the header is checked here,
    // so the mixer never sees a file that claims what it does not have.
    const std::string base = root_ + "/sounds/" + path;
    std::string file = base + ".ogg", why;
    const bool ogg = Exists(file);
    if (!ogg) file = base + ".wav";
    double seconds = 0;
    if (!ogg && !Exists(file)) {
        LogOnce(LogLevel::Warning, "clip:" + path, Format("missing sound %s.ogg; it stays silent", base.c_str()));
        c->missing = true;
    } else {
        // The mixer goes by the first bytes, not the name, and the OGG reader looks past leading
        // junk for its first page: a lying WAV header before an OGG stream must meet the WAV
        // checks, and anything that is neither is refused before the mixer sees it.
        std::error_code ec;
        const bool regular = fs::is_regular_file(file, ec);
        uint64_t size = regular ? fs::file_size(file, ec) : 0;
        char magic[4] = {0, 0, 0, 0};
        std::ifstream in;
        if (regular && !ec) {
            in.open(file, std::ios::binary);
            in.read(magic, 4);
        }
        if (!regular || ec || !in) {
            why = "it is not a sound file";
        } else if (std::memcmp(magic, "OggS", 4) == 0) {
            seconds = OggLength(file, why);
        } else if (std::memcmp(magic, "RIFF", 4) == 0) {
            in.seekg(0);
            seconds = WavLength(in, size, &why);
        } else {
            why = "it is neither OGG Vorbis nor WAV";
        }
        if (seconds <= 0) {
            LogOnce(LogLevel::Warning, "clip:" + path,
                    Format("sound %s cannot be used (%s); it stays silent", file.c_str(),
                           why.empty() ? "it holds no sound" : why.c_str()));
            c->missing = true;
        } else {
            c->length = float(seconds);
            if (audio_) audio_->Load(*c, file);
        }
    }
    clips_[path] = c;
    return c;
}

PrefabPtr ResourceStore::LoadPrefab(const std::string& path) {
    std::string why;
    PrefabPtr p = LoadPrefab(path, &why);
    if (!p) LogError(why);
    return p;
}

PrefabPtr ResourceStore::LoadPrefab(const std::string& path, std::string* why) {
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second;
    std::string file = root_ + "/Resources/" + path + ".json";
    std::string text, reason;
    if (!ReadDataFile(file, text, &reason)) {
        if (why)
            *why = Exists(file) ? Format("cannot read template %s: %s", file.c_str(), reason.c_str())
                                : Format("missing template %s", file.c_str());
        return nullptr;
    }
    nlohmann::json j;
    if (!ParseJsonText(text, j, reason)) {
        if (why) *why = Format("%s:%s", file.c_str(), reason.c_str());
        return nullptr;
    }
    auto p = std::make_shared<Prefab>();
    p->path = path;
    p->data = std::make_shared<const nlohmann::json>(std::move(j));
    prefabs_[path] = p;
    return p;
}

void ResourceStore::SetAudioLoader(AudioLoader* loader) {
    if (loader == audio_) return;
    if (audio_)
        for (auto& [k, c] : clips_) audio_->Unload(*c);
    audio_ = loader;
    clips_.clear();
}

void ResourceStore::Clear() {
    if (audio_)
        for (auto& [k, c] : clips_) audio_->Unload(*c);
    sprites_.clear();
    clips_.clear();
    prefabs_.clear();
}

// ---- the running engine's

ResourceStore& Resources::Current() {
    // Used only while no engine runs: it holds the folder new engines start from.
    static ResourceStore beforeAnyEngine;
    return Engine::HasCurrent() ? Engine::Current().resources() : beforeAnyEngine;
}

void Resources::SetAssetRoot(const std::string& dir) { Current().SetAssetRoot(dir); }
const std::string& Resources::AssetRoot() { return Current().AssetRoot(); }
SpritePtr Resources::LoadSprite(const std::string& path) { return Current().LoadSprite(path); }
AudioClipPtr Resources::LoadClip(const std::string& path) { return Current().LoadClip(path); }
PrefabPtr Resources::LoadPrefab(const std::string& path) { return Current().LoadPrefab(path); }
PrefabPtr Resources::LoadPrefab(const std::string& path, std::string* why) { return Current().LoadPrefab(path, why); }
bool Resources::SpriteExists(const std::string& path) { return Current().SpriteExists(path); }
bool Resources::PrefabExists(const std::string& path) { return Current().PrefabExists(path); }
void Resources::SetAudioLoader(AudioLoader* loader) { Current().SetAudioLoader(loader); }
void Resources::Clear() { Current().Clear(); }

}  // namespace dul
