#include "engine/render/scene_pictures.h"

#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/data/loader.h"

namespace dul {
namespace {

// A file parsed quietly: broken files are left to the loader, which reports them once.
bool Parses(const std::string& file) {
    std::string text;
    if (!ReadWholeFile(file, text)) return false;
    return !nlohmann::json::parse(text, nullptr, false).is_discarded();
}

struct Scan {
    std::vector<ScenePicture> shown, named;
    std::unordered_map<std::string, size_t> seenShown;
    std::unordered_set<std::string> seenNamed, templates;

    void Picture(const std::string& path, bool shown, bool centred) {
        if (shown) {
            if (auto it = seenShown.find(path); it != seenShown.end()) {
                this->shown[it->second].centred &= centred;
                return;
            }
        } else if (seenShown.count(path) || seenNamed.count(path)) {
            return;
        }
        if (!Resources::SpriteExists(path)) return;
        SpritePtr s = Resources::LoadSprite(path);
        if (s->missing) return;
        if (shown) {
            seenShown[path] = this->shown.size();
            this->shown.push_back({s, true, centred});
        } else {
            seenNamed.insert(path);
            named.push_back({s, false, false});
        }
    }

    // A template named anywhere (a field, a template node): its pictures are named, or shown when
    // the node that holds it is.
    void Template(const std::string& path, bool active) {
        std::string key = path + (active ? "+" : "-");
        if (!templates.insert(key).second) return;
        if (!Resources::PrefabExists(path) || !Parses(Resources::AssetRoot() + "/Resources/" + path + ".json"))
            return;
        PrefabPtr p = Resources::LoadPrefab(path);
        if (!p || !p->data) return;
        const nlohmann::json& d = *p->data;
        if (active) Listed(d);
        if (d.is_object() && d.contains("objects") && d["objects"].is_array()) {
            for (auto& o : d["objects"]) Node(o, active, false);
        } else {
            Node(d, active, false);
        }
    }

    // Pictures the file's code shows that its objects do not name (set at run time, drawn by an
    // overlay), listed beside its objects: made ready as shown ones are.
    void Listed(const nlohmann::json& file) {
        if (!file.is_object() || !file.contains("pictures") || !file["pictures"].is_array()) return;
        for (auto& v : file["pictures"])
            if (v.is_string()) Picture(v.get<std::string>(), true, false);
    }

    // Any string that is a picture or a template path.
    void Value(const nlohmann::json& v) {
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            if (s.find('/') == std::string::npos || s.size() > 256) return;
            if (s.rfind("Prefabs/", 0) == 0) Template(s, false);
            else Picture(s, false, false);
        } else if (v.is_array() || v.is_object()) {
            for (auto& x : v) Value(x);
        }
    }

    static bool TrivialRect(const nlohmann::json& node) {
        if (!node.contains("rect")) return true;
        const nlohmann::json& r = node["rect"];
        if (!r.is_object()) return false;
        for (auto& [k, v] : r.items()) {
            if (k != "pos" || !v.is_array()) return false;
            for (auto& x : v)
                if (!x.is_number() || x.get<double>() != 0) return false;
        }
        return true;
    }

    void Node(const nlohmann::json& n, bool active, bool centred) {
        if (!n.is_object()) return;
        if (n.contains("active") && n["active"].is_boolean() && !n["active"].get<bool>()) active = false;
        centred = centred && TrivialRect(n);
        if (n.contains("canvas") && n["canvas"].is_boolean() && n["canvas"].get<bool>()) centred = TrivialRect(n);
        if (n.contains("template") && n["template"].is_string()) Template(n["template"].get<std::string>(), active);
        if (n.contains("components") && n["components"].is_array())
            for (auto& c : n["components"]) {
                if (!c.is_object()) continue;
                bool enabled = !(c.contains("enabled") && c["enabled"].is_boolean() && !c["enabled"].get<bool>());
                if (active && enabled && c.value("type", "") == "Image" && c.contains("sprite") &&
                    c["sprite"].is_string())
                    Picture(c["sprite"].get<std::string>(), true, centred);
                Value(c);
            }
        for (auto& [k, v] : n.items())
            if (k != "children" && k != "components" && k != "template") Value(v);
        if (n.contains("children") && n["children"].is_array())
            for (auto& ch : n["children"]) Node(ch, active, centred);
    }
};
}  // namespace

std::vector<ScenePicture> FindScenePictures(const std::string& name) {
    std::string file = Resources::AssetPath("scenes/" + name + ".json");
    std::error_code ec;
    if (name.empty() || !std::filesystem::exists(file, ec) || !Parses(file)) return {};
    const nlohmann::json* data = SceneLoader::ReadSceneFile(file);
    if (!data || !data->is_object() || !data->contains("objects") || !(*data)["objects"].is_array()) return {};
    Scan s;
    s.Listed(*data);
    for (auto& o : (*data)["objects"]) s.Node(o, true, false);
    std::vector<ScenePicture> out = std::move(s.shown);
    for (auto& p : s.named) out.push_back(std::move(p));
    return out;
}

}  // namespace dul
