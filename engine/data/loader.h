#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace dul {

class Engine;
class GameObject;

// Builds object trees from scene and template data:
//   {"objects": [ {"name": "Canvas", "canvas": true, "children": [ … ]} ]}
// An object: "name", "tag", "active", "rect" {"pos" [x,y] | [x,y,z], "size", "anchorMin",
// "anchorMax", "pivot", "rot" (z degrees, or [x,y,z]), "scale" (number or list)}, "components"
// [{"type": "Image", "enabled": true, <fields>}], "children". Errors name the file, the object
// path and the field, are logged one line each, and the rest of the file still loads.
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
