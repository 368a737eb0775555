#include "engine/render/scene_pictures.h"

#include <cmath>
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
    std::unordered_map<std::string, size_t> seenShown, seenNamed;
    std::unordered_set<std::string> templates, replaced;
    int hidden = -1;  // the switched-off object the scan is in, if any
    // Switched-off objects that name the same picture count as one (the dialogs share a panel).
    std::vector<int> same;
    int Root(int h) {
        while (same[size_t(h)] != h) h = same[size_t(h)] = same[size_t(same[size_t(h)])];
        return h;
    }

    // `at`: where the picture would lie if drawn at its native size (placed known), else null.
    void Picture(const std::string& path, bool shown, const ScenePicture* at) {
        if (replaced.count(path)) shown = false;
        if (shown) {
            if (auto it = seenShown.find(path); it != seenShown.end()) {
                ScenePicture& was = this->shown[it->second];
                if (was.placed && !(at && at->anchor == was.anchor && at->at == was.at)) was.placed = false;
                return;
            }
        } else if (seenShown.count(path)) {
            return;
        } else if (auto it = seenNamed.find(path); it != seenNamed.end()) {
            // Named in two places: inside switched-off objects only, or not.
            int& was = named[it->second].hidden;
            if (was < 0 || hidden < 0) was = -1;
            else same[size_t(Root(was))] = Root(hidden);
            return;
        }
        if (!Resources::SpriteExists(path)) return;
        SpritePtr s = Resources::LoadSprite(path);
        if (s->missing) return;
        if (shown) {
            seenShown[path] = this->shown.size();
            ScenePicture p{s, true};
            if (at) {
                p.placed = true;
                p.anchor = at->anchor;
                p.at = at->at;
            }
            this->shown.push_back(p);
        } else {
            seenNamed[path] = named.size();
            named.push_back({s, false});
            named.back().hidden = hidden;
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
            for (auto& o : d["objects"]) Node(o, active, Place{});
        } else {
            Node(d, active, Place{});
        }
    }

    // Pictures the file's code shows that its objects do not name (set at run time, drawn by an
    // overlay), listed beside its objects: made ready as shown ones are.
    void Listed(const nlohmann::json& file) {
        if (!file.is_object()) return;
        // And pictures its objects show that its code replaces at the start: not made ahead.
        if (file.contains("replaced") && file["replaced"].is_array())
            for (auto& v : file["replaced"])
                if (v.is_string()) replaced.insert(v.get<std::string>());
        if (!file.contains("pictures") || !file["pictures"].is_array()) return;
        for (auto& v : file["pictures"])
            if (v.is_string()) {
                Picture(v.get<std::string>(), true, nullptr);
                if (auto it = seenShown.find(v.get<std::string>()); it != seenShown.end()) shown[it->second].listed = true;
            }
    }

    // Any string that is a picture or a template path.
    void Value(const nlohmann::json& v) {
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            if (s.find('/') == std::string::npos || s.size() > 256) return;
            if (s.rfind("Prefabs/", 0) == 0) Template(s, false);
            else Picture(s, false, nullptr);
        } else if (v.is_array() || v.is_object()) {
            for (auto& x : v) Value(x);
        }
    }

    // Where a node of a canvas lies, as far as its file tells without laying it out: its pivot
    // point `origin`, in units from the point `anchor` (fractions) of the canvas, and its rect.
    struct Place {
        bool known = false, canvas = false;
        Vec2 anchor{0.5f, 0.5f}, origin{0, 0}, size{0, 0}, pivot{0.5f, 0.5f};
    };

    static bool Pair(const nlohmann::json& v, Vec2& out) {
        if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }

    // A child's place from its parent's and its own rect: position, size, one anchor point and
    // pivot only (stretching anchors, turns and scales are left unknown).
    static Place Child(const Place& parent, const nlohmann::json& n) {
        Place out;
        if (!parent.known) return out;
        Vec2 pos{0, 0}, anchor{0.5f, 0.5f};
        if (n.contains("rect")) {
            const nlohmann::json& r = n["rect"];
            if (!r.is_object()) return out;
            for (auto& [k, v] : r.items()) {
                bool ok = (k == "pos" && Pair(v, pos)) || (k == "size" && Pair(v, out.size)) ||
                          (k == "anchor" && Pair(v, anchor)) || (k == "pivot" && Pair(v, out.pivot));
                if (!ok) return out;
            }
        }
        out.known = true;
        if (parent.canvas) {
            out.anchor = anchor;
            out.origin = pos;
        } else {
            // The anchor point in the parent's rect, which lies around the parent's pivot point.
            out.anchor = parent.anchor;
            out.origin = parent.origin + Vec2{(anchor.x - parent.pivot.x) * parent.size.x,
                                              (anchor.y - parent.pivot.y) * parent.size.y} + pos;
        }
        return out;
    }

    void Node(const nlohmann::json& n, bool active, const Place& parent) {
        if (!n.is_object()) return;
        if (n.contains("active") && n["active"].is_boolean() && !n["active"].get<bool>()) active = false;
        // The outermost switched-off object holds what lies under it.
        const int was = hidden;
        if (!active && hidden < 0) {
            hidden = int(same.size());
            same.push_back(hidden);
        }
        struct Restore {
            int& at;
            int to;
            ~Restore() { at = to; }
        } restore{hidden, was};
        Place place;
        if (n.contains("canvas") && n["canvas"].is_boolean() && n["canvas"].get<bool>()) {
            place.known = place.canvas = true;
        } else {
            place = Child(parent, n);
        }
        if (n.contains("template") && n["template"].is_string()) Template(n["template"].get<std::string>(), active);
        if (n.contains("components") && n["components"].is_array())
            for (auto& c : n["components"]) {
                if (!c.is_object()) continue;
                bool enabled = !(c.contains("enabled") && c["enabled"].is_boolean() && !c["enabled"].get<bool>());
                if (active && enabled && c.value("type", "") == "Image" && c.contains("sprite") &&
                    c["sprite"].is_string()) {
                    const std::string& path = c["sprite"].get_ref<const std::string&>();
                    ScenePicture at;
                    bool known = place.known && !place.canvas && Resources::SpriteExists(path);
                    if (known) {
                        // Drawn in its rect, or at its native size around its pivot when the rect is
                        // empty; a rect of another size stretches it: left unknown.
                        Vec2 native = Resources::LoadSprite(path)->size;
                        bool empty = place.size.x == 0 && place.size.y == 0;
                        known = empty || (std::fabs(place.size.x - native.x) < 0.5f &&
                                          std::fabs(place.size.y - native.y) < 0.5f);
                        at.anchor = place.anchor;
                        at.at = place.origin + Vec2{(0.5f - place.pivot.x) * native.x, (0.5f - place.pivot.y) * native.y};
                    }
                    Picture(path, true, known ? &at : nullptr);
                }
                Value(c);
            }
        for (auto& [k, v] : n.items())
            if (k != "children" && k != "components" && k != "template") Value(v);
        if (n.contains("children") && n["children"].is_array())
            for (auto& ch : n["children"]) Node(ch, active, place);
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
    for (auto& o : (*data)["objects"]) s.Node(o, true, Scan::Place{});
    std::vector<ScenePicture> out = std::move(s.shown);
    for (auto& p : s.named) {
        if (p.hidden >= 0) p.hidden = s.Root(p.hidden);
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace dul
