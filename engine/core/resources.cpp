#include "engine/core/resources.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/log.h"

namespace dul {
namespace fs = std::filesystem;
namespace {
std::string g_root = DULCINO_SOURCE_DIR "/assets";
std::unordered_map<std::string, SpritePtr> g_sprites;
std::unordered_map<std::string, AudioClipPtr> g_clips;
std::unordered_map<std::string, PrefabPtr> g_prefabs;
AudioLoader* g_audio = nullptr;

bool ReadFile(const std::string& file, std::string& out) { return ReadWholeFile(file, out); }

// Reads width/height from an SVG's root element; 0 when absent.
Vec2 SvgSize(const std::string& text) {
    auto start = text.find("<svg");
    if (start == std::string::npos) return {};
    auto end = text.find('>', start);
    std::string head = text.substr(start, end - start);
    auto attr = [&](const char* name) -> float {
        std::regex re(std::string("\\s") + name + "\\s*=\\s*\"([0-9.]+)");
        std::smatch m;
        return std::regex_search(head, m, re) ? std::stof(m[1].str()) : 0.f;
    };
    Vec2 s{attr("width"), attr("height")};
    if (s.x <= 0 || s.y <= 0) {
        std::regex vb("viewBox\\s*=\\s*\"\\s*[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+)");
        std::smatch m;
        if (std::regex_search(head, m, vb)) s = {std::stof(m[1].str()), std::stof(m[2].str())};
    }
    return s;
}

// Length of a PCM WAV in seconds, from its header; 0 when unreadable.
float WavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char hdr[12];
    if (!in.read(hdr, 12) || std::memcmp(hdr, "RIFF", 4) || std::memcmp(hdr + 8, "WAVE", 4)) return 0;
    uint32_t byteRate = 0;
    while (in) {
        char id[4];
        uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) break;
        if (!std::memcmp(id, "fmt ", 4)) {
            std::vector<char> f(size);
            in.read(f.data(), size);
            if (size >= 12) std::memcpy(&byteRate, f.data() + 8, 4);
        } else if (!std::memcmp(id, "data", 4)) {
            return byteRate ? float(size) / float(byteRate) : 0.f;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}
}  // namespace

bool ReadWholeFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

void Resources::SetAssetRoot(const std::string& dir) { g_root = dir; }
const std::string& Resources::AssetRoot() { return g_root; }

bool Resources::PrefabExists(const std::string& path) {
    return g_prefabs.count(path) || fs::exists(g_root + "/Resources/" + path + ".json");
}

bool Resources::SpriteExists(const std::string& path) {
    return fs::exists(g_root + "/Resources/" + path + ".svg") || fs::exists(g_root + "/Resources/" + path + ".png");
}

SpritePtr Resources::LoadSprite(const std::string& path) {
    if (auto it = g_sprites.find(path); it != g_sprites.end()) return it->second;
    auto s = std::make_shared<Sprite>();
    s->path = path;
    std::string svg = g_root + "/Resources/" + path + ".svg";
    std::string text;
    if (ReadFile(svg, text)) {
        s->size = SvgSize(text);
        if (s->size.x <= 0) {
            LogWarning(Format("picture %s has no size; drawn as a placeholder", svg.c_str()));
            s->size = {64, 64};
            s->missing = true;
        }
    } else if (fs::exists(g_root + "/Resources/" + path + ".png")) {
        s->size = {0, 0};  // the renderer reads a bitmap's size when it loads it
    } else {
        LogOnce(LogLevel::Warning, "sprite:" + path,
                Format("missing picture %s (looked for %s); drawn as a placeholder", path.c_str(), svg.c_str()));
        s->size = {64, 64};
        s->missing = true;
    }
    g_sprites[path] = s;
    return s;
}

AudioClipPtr Resources::LoadClip(const std::string& path) {
    if (auto it = g_clips.find(path); it != g_clips.end()) return it->second;
    auto c = std::make_shared<AudioClip>();
    c->path = path;
    auto slash = path.find_last_of('/');
    c->name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string file = g_root + "/sounds/" + path + ".wav";
    if (!fs::exists(file)) {
        std::string ogg = g_root + "/sounds/" + path + ".ogg";
        if (fs::exists(ogg)) file = ogg;
    }
    if (!fs::exists(file)) {
        LogOnce(LogLevel::Warning, "clip:" + path, Format("missing sound %s; it stays silent", file.c_str()));
        c->missing = true;
    } else {
        c->length = WavLength(file);
        if (g_audio) g_audio->Load(*c, file);
    }
    g_clips[path] = c;
    return c;
}

PrefabPtr Resources::LoadPrefab(const std::string& path) {
    if (auto it = g_prefabs.find(path); it != g_prefabs.end()) return it->second;
    std::string file = g_root + "/Resources/" + path + ".json";
    std::string text;
    if (!ReadFile(file, text)) {
        LogError(Format("missing template %s", file.c_str()));
        return nullptr;
    }
    auto p = std::make_shared<Prefab>();
    p->path = path;
    try {
        p->data = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        LogError(Format("%s: broken JSON at byte %zu: %s", file.c_str(), e.byte, e.what()));
        return nullptr;
    }
    g_prefabs[path] = p;
    return p;
}

void Resources::SetAudioLoader(AudioLoader* loader) {
    if (g_audio)
        for (auto& [k, c] : g_clips) g_audio->Unload(*c);
    g_audio = loader;
    g_clips.clear();
}

void Resources::Clear() {
    if (g_audio)
        for (auto& [k, c] : g_clips) g_audio->Unload(*c);
    g_sprites.clear();
    g_clips.clear();
    g_prefabs.clear();
}

}  // namespace dul
