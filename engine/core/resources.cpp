#include "engine/core/resources.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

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

// The value of attribute `name` in an SVG's root element head ("" when absent).
std::string SvgAttribute(const std::string& head, const std::string& name) {
    for (size_t at = head.find(name); at != std::string::npos; at = head.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(head[at - 1]))) continue;
        size_t i = at + name.size();
        while (i < head.size() && std::isspace(static_cast<unsigned char>(head[i]))) ++i;
        if (i >= head.size() || head[i] != '=') continue;
        ++i;
        while (i < head.size() && std::isspace(static_cast<unsigned char>(head[i]))) ++i;
        if (i >= head.size() || (head[i] != '"' && head[i] != '\'')) continue;
        size_t end = head.find(head[i], i + 1);
        if (end == std::string::npos) return "";
        return head.substr(i + 1, end - i - 1);
    }
    return "";
}

// A leading plain number ("64", "64.5"; "64px" reads 64); 0 when there is none.
float LeadingNumber(const std::string& s) {
    size_t n = 0;
    while (n < s.size() && (std::isdigit(static_cast<unsigned char>(s[n])) || s[n] == '.')) ++n;
    return n ? std::strtof(s.substr(0, n).c_str(), nullptr) : 0.f;
}

// Reads width/height from an SVG's root element, else the viewBox's size; 0 when absent.
Vec2 SvgSize(const std::string& text) {
    auto start = text.find("<svg");
    if (start == std::string::npos) return {};
    auto end = text.find('>', start);
    std::string head = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    Vec2 s{LeadingNumber(SvgAttribute(head, "width")), LeadingNumber(SvgAttribute(head, "height"))};
    if (s.x <= 0 || s.y <= 0) {
        std::string vb = SvgAttribute(head, "viewBox");
        for (char& c : vb)
            if (c == ',') c = ' ';
        std::istringstream in(vb);
        float x = 0, y = 0, w = 0, h = 0;
        if (in >> x >> y >> w >> h && w > 0 && h > 0) s = {w, h};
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
        p->data = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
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
