#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace dul {

class Engine;
class GameObject;

// Builds object trees from scene and template data:
//   {"objects": [ {"name": "Canvas", "canvas": true, "children": [ … ]} ]}
// An object: "name", "tag", "active", "rect" {"pos" [x,y] | [x,y,z], "size", "anchorMin",
// "anchorMax", "pivot", "rot" (z degrees, or [x,y,z]), "scale" (number or list)}, "components"
// [{"type": "Image", "enabled": true, <fields>}], "children". Errors name the file, the object
// path and the field, are logged one line each, and the rest of the file still loads.
//
// A node {"template": "Prefabs/SettingsBar", …} stands for a copy of that template (a path under
// Resources, as for Instantiate). Its other keys override the copy's root: "name", "tag",
// "active", "rect" (only the keys given), component fields by type ({"SettingsButton":
// {"blackBg": "Canvas/BlackCover"}}), and "components" and "children" added to it. "set" maps
// paths inside the copy ("NextButton", "NextButton/SuccessParticles"; "" is the root) to
// overrides of the same form. The template's own references resolve inside the template; every
// value written in the node resolves against the file that holds it, and the scene reaches the
// copy's objects by their scene paths ("Canvas/SettingsBar/NextButton"). A template that
// includes itself, directly or through others, is left out with one error.
class SceneLoader {
public:
    // Parsed scene files are kept, so a scene opened again loads without reading the disk.
    static const nlohmann::json* ReadSceneFile(const std::string& file);
    static void LoadScene(Engine& e, const std::string& name, const nlohmann::json& data, const std::string& source);
    // A template: one object tree ({"name": …} or {"objects": [one]}). Null when broken.
    static GameObject* Instantiate(Engine& e, const nlohmann::json& data, GameObject* parent,
                                   const std::string& source);
    static void ClearCache();
};

}  // namespace dul
