#pragma once
// The engine's side door for its own scene loader (engine/data) and for the platform layer. Game
// code never includes this header; it reaches the engine through engine.h and the component
// headers.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/engine.h"

namespace dul {

// Builds objects from scene and template data. The data layer provides the one the engine uses,
// so the core does not depend on the scene format.
class SceneBuilder {
public:
    virtual ~SceneBuilder() = default;
    // Replaces the scene with the file's; false, with its log line, when the file cannot be read.
    virtual bool LoadSceneFile(Engine& e, const std::string& name, const std::string& file) = 0;
    virtual void LoadScene(Engine& e, const std::string& name, const nlohmann::json& data,
                           const std::string& source) = 0;
    virtual GameObject* Instantiate(Engine& e, const nlohmann::json& data, GameObject* parent,
                                    const std::string& source) = 0;
};

struct EngineInternal {
    static void SetSceneBuilder(SceneBuilder* b);

    // A load: objects made between BeginLoad and EndLoad wake together in AwakeLoaded, once every
    // field and reference of the file is set.
    static void BeginLoad(Engine& e) { e.BeginLoad(); }
    static void EndLoad(Engine& e) { e.EndLoad(); }
    static void AwakeLoaded(Engine& e, const std::vector<GameObject*>& roots) { e.AwakeLoaded(roots); }
    // Everything but the surviving objects goes, at once (never during a frame's walk).
    static void UnloadScene(Engine& e) { e.UnloadScene(); }
    static void FinishSceneLoad(Engine& e, const std::string& name) { e.FinishSceneLoad(name); }
    // Sets an object's flag before any of its components has woken, with no callbacks.
    static void SetActiveNoNotify(GameObject* g, bool on) { g->active_ = on; }
};

}  // namespace dul
