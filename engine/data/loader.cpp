/*
 * Turns scene and template JSON into live objects. Build creates an object, fills in its fields
 * and components and recurses into its children; an entry with a "template" goes through
 * BuildInstance, which builds the template's tree and then applies the overrides of the file that
 * uses it. Bad data is reported through the LoadContext with an object path and field, and loading
 * goes on with what is left. References are settled by fixups after the tree is built and before
 * the new objects are awakened. A static builder object registers this loader with the engine.
 */
#include "engine/data/loader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/engine_internal.h"
#include "engine/core/registry.h"

namespace dul {
namespace {
// Parsed scene files, kept by each engine: a scene opened again loads without reading the disk.
struct SceneFileCache {
    explicit SceneFileCache(Engine&) {}
    std::unordered_map<std::string, nlohmann::json> files;
};
// This is the cache of the engine current at the call, so an engine must exist.
std::unordered_map<std::string, nlohmann::json>& Cache() { return Engine::Current().Service<SceneFileCache>().files; }

std::string Describe(const json& j) { return detail::Describe(j); }

// Reads minN to n numbers. A bare number fills all n places, so 5 with n = 3 gives 5, 5, 5. A
// shorter list leaves the remaining places as the caller set them, which is how defaults work
// here. After a failure, out may be partly written.
bool ReadVec(const json& j, float* out, int n, int minN) {
    float one;
    if (detail::ReadFloat(j, one)) {
        for (int i = 0; i < n; ++i) out[i] = one;
        return true;
    }
    if (!j.is_array() || int(j.size()) < minN || int(j.size()) > n) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!detail::ReadFloat(j[i], out[i])) return false;
    }
    return true;
}

// A bad key is reported and skipped while the others still apply. The JSON library iterates keys
// in sorted order, not file order, so anchors and pivot are set before "pos", and "pos" before
// "size".
void ReadRect(GameObject* g, const json& r, LoadContext& ctx) {
    if (!r.is_object()) {
        ctx.field = "rect";
        ctx.Error("expected an object, got " + Describe(r));
        return;
    }
    for (auto& [k, v] : r.items()) {
        ctx.field = "rect." + k;
        float f[3] = {0, 0, 0};
        if (k == "pos") {
            if (!ReadVec(v, f, 3, 2)) { ctx.Error("expected [x, y] or [x, y, z], got " + Describe(v)); continue; }
            g->SetAnchoredPosition({f[0], f[1]});
            // The local position is read back after the anchored position is set, so that writing
            // z keeps the x and y just placed. With [x, y] the z becomes 0.
            Vec3 lp = g->localPosition();
            g->SetLocalPosition({lp.x, lp.y, f[2]});
        } else if (k == "size") {
            if (!ReadVec(v, f, 2, 2)) { ctx.Error("expected [w, h], got " + Describe(v)); continue; }
            g->sizeDelta = {f[0], f[1]};
        } else if (k == "anchorMin" || k == "anchorMax" || k == "pivot" || k == "anchor") {
            if (!ReadVec(v, f, 2, 2)) { ctx.Error("expected [x, y], got " + Describe(v)); continue; }
            // "anchor" sets both corners. It sorts before "anchorMax" and "anchorMin", so a more
            // specific key in the same rect wins.
            if (k == "anchorMin" || k == "anchor") g->anchorMin = {f[0], f[1]};
            if (k == "anchorMax" || k == "anchor") g->anchorMax = {f[0], f[1]};
            if (k == "pivot") g->pivot = {f[0], f[1]};
        } else if (k == "rot") {
            float z;
            // The single number is tried first, because ReadVec would spread it over all three
            // axes instead of turning about z alone.
            if (detail::ReadFloat(v, z)) g->localEulerAngles = {0, 0, z};
            else if (ReadVec(v, f, 3, 3)) g->localEulerAngles = {f[0], f[1], f[2]};
            else ctx.Error("expected degrees or [x, y, z], got " + Describe(v));
        } else if (k == "scale") {
            // Gives [x, y] a z scale of 1 rather than 0. A bare 2 gives 2, 2, 1.
            f[2] = 1;
            float k;
            if (detail::ReadFloat(v, k)) g->localScale = {k, k, 1};
            else if (ReadVec(v, f, 3, 2)) g->localScale = {f[0], f[1], f[2]};
            else ctx.Error("expected a number or [x, y], got " + Describe(v));
        } else {
            ctx.Error("unknown rect field");
        }
    }
    ctx.field.clear();
}

// Adds one component and reads its fields in turn. An unusable type adds nothing, whereas an
// unknown field is only reported and the component stays on the object.
void ReadComponent(GameObject* g, const json& cj, LoadContext& ctx) {
    // Cleared so that an error here does not name the field read before this component.
    ctx.field.clear();
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        ctx.Error("a component needs a \"type\"");
        return;
    }
    std::string type = cj["type"];
    const TypeInfo* t = Registry::Find(type);
    // A type that is registered but has no create function cannot be added either, and is reported
    // the same way.
    if (!t || !t->create) {
        ctx.field = "type";
        ctx.Error("unknown component type \"" + type + "\"");
        return;
    }
    Component* c = g->AddComponentByName(type);
    for (auto& [k, v] : cj.items()) {
        if (k == "type") continue;
        ctx.field = k;
        if (k == "enabled") {
            bool on = true;
            FieldCodec<bool>::Read(v, on, ctx);
            c->SetEnabled(on);
            continue;
        }
        const FieldInfo* f = t->FindField(k);
        if (!f) {
            ctx.Error("unknown field of " + type);
            continue;
        }
        f->read(c, v, ctx);
    }
    ctx.field.clear();
}

// Declared ahead because Build and BuildInstance call each other.
GameObject* BuildInstance(Engine& e, const json& oj, GameObject* parent, LoadContext& ctx);

// Objects nest this deep at most, templates included: far beyond any scene, and well inside the
// stack of a sanitizer build.
constexpr int kMaxObjectDepth = 64;
// Counts the Build calls now active on this thread.
thread_local int t_depth = 0;

// Builds one object with everything below it. Returns null when the entry is refused, and the
// caller's list then continues with the next entry. A null parent makes the object a root of this
// context.
GameObject* Build(Engine& e, const json& oj, GameObject* parent, LoadContext& ctx) {
    std::string saved = ctx.objectPath;
    // Checked before counting up, so the 64th nested call still builds and the 65th is refused. A
    // template instance takes two levels, one for the entry that names it and one for the
    // template's root.
    if (t_depth >= kMaxObjectDepth) {
        ctx.Error(Format("objects nest more than %d deep; the deeper ones are left out", kMaxObjectDepth));
        return nullptr;
    }
    // The destructor lowers the count on every return path, so an early return cannot use up depth
    // for later objects.
    struct Deeper {
        Deeper() { ++t_depth; }
        ~Deeper() { --t_depth; }
    } deeper;
    // The instance reads its own name, rect and overrides, so nothing else of the entry is handled
    // here.
    if (oj.is_object() && oj.contains("template")) return BuildInstance(e, oj, parent, ctx);
    if (!oj.is_object()) {
        ctx.Error("an object must be a JSON object, got " + Describe(oj));
        return nullptr;
    }
    std::string name = oj.contains("name") && oj["name"].is_string() ? oj["name"].get<std::string>() : "Object";
    ctx.objectPath = saved.empty() ? name : saved + "/" + name;
    GameObject* g = e.CreateObject(name, parent);
    // Only parentless objects are listed; the others are reached through their parents.
    if (!parent) ctx.roots.push_back(g);
    for (auto& [k, v] : oj.items()) {
        ctx.field = k;
        // Components and children wait until the loop is over, so the object's own fields are in
        // place first, whatever the key order.
        if (k == "name" || k == "children" || k == "components") continue;
        if (k == "tag") FieldCodec<std::string>::Read(v, g->tag, ctx);
        else if (k == "active") {
            bool on = true;
            FieldCodec<bool>::Read(v, on, ctx);
            EngineInternal::SetActiveNoNotify(g, on);
        } else if (k == "canvas") {
            FieldCodec<bool>::Read(v, g->isCanvas, ctx);
            if (g->isCanvas) g->canvasSize = e.CanvasSize();
        } else if (k == "rect") ReadRect(g, v, ctx);
        else ctx.Error("unknown object field");
    }
    // Without this, an error about the lists below would carry the name of the last field read.
    ctx.field.clear();
    if (oj.contains("components")) {
        if (!oj["components"].is_array()) ctx.Error("\"components\" must be a list");
        else
            for (auto& cj : oj["components"]) ReadComponent(g, cj, ctx);
    }
    // Children come after the components, so a parent has its own components before any child is
    // built.
    if (oj.contains("children")) {
        if (!oj["children"].is_array()) ctx.Error("\"children\" must be a list");
        else
            for (auto& ch : oj["children"]) Build(e, ch, g, ctx);
    }
    ctx.objectPath = saved;
    return g;
}

// Call this once the whole tree exists, since a reference may name an object that comes later in
// the file. The list is emptied so that no fixup runs twice.
void RunFixups(LoadContext& ctx) {
    for (auto& f : ctx.fixups) f();
    ctx.fixups.clear();
}

// ---- template instances

// The templates being expanded right now, outermost first: a template that includes itself,
// directly or through others, is refused instead of recursing without end.
std::vector<std::string> g_expanding;

// Marks a template as being expanded for as long as the guard lives. Guards nest, so the last path
// pushed is the one popped.
struct ExpandingGuard {
    explicit ExpandingGuard(const std::string& path) { g_expanding.push_back(path); }
    ~ExpandingGuard() { g_expanding.pop_back(); }
};

std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// The template's object tree: the file itself, or the first of its "objects".
const json* TemplateRoot(const json& data) {
    // Only the first entry of "objects" is used. The returned pointer leads into data, which has
    // to outlive it.
    if (data.is_object() && data.contains("objects") && data["objects"].is_array() && !data["objects"].empty())
        return &data["objects"][0];
    return &data;
}

// Sets fields on a component the object already has; it never adds one. When several components
// match the type, the first in the object's list is changed.
void SetComponentFields(GameObject* g, const std::string& type, const json& fields, LoadContext& ctx) {
    ctx.field = type;
    Component* c = nullptr;
    for (auto& comp : g->components())
        if (comp->type() && comp->type()->IsA(type)) {
            c = comp.get();
            break;
        }
    if (!c) {
        // Tells a known type that this object lacks from a name that is no type at all, which is
        // more likely a typing error.
        ctx.Error(Registry::Find(type) ? "no " + type + " on this object to set (add one with \"components\")"
                                       : "unknown object field or component type \"" + type + "\"");
        return;
    }
    if (!fields.is_object()) {
        ctx.Error("expected the fields of " + type + " to set, got " + Describe(fields));
        return;
    }
    // The component's actual type is used, not the name in the file, so an override written for a
    // base type can also set fields of the derived one.
    const TypeInfo* t = c->type();
    for (auto& [k, v] : fields.items()) {
        ctx.field = type + "." + k;
        if (k == "enabled") {
            // Starts from the present state, unlike a newly added component, which starts from
            // true.
            bool on = c->enabled();
            FieldCodec<bool>::Read(v, on, ctx);
            c->SetEnabled(on);
            continue;
        }
        const FieldInfo* f = t->FindField(k);
        if (!f) ctx.Error("unknown field of " + t->name);
        else f->read(c, v, ctx);
    }
}

// One override: object fields ("name", "tag", "active", rect keys merged), component fields by
// type ({"Image": {"sprite": …}}), and added "components" and "children". Values written here
// belong to the file that holds the override, so their references resolve against its scene.
void ApplyOverride(Engine& e, GameObject* g, const json& over, const std::string& path, LoadContext& ctx,
                   bool isNode) {
    // Sorted keys put capital letters before small ones, so a type key such as "Image" is applied
    // before "components" adds anything. It therefore reaches the template's own components, not
    // those added by the same override.
    ctx.objectPath = path;
    if (!over.is_object()) {
        ctx.Error("an override must be a JSON object, got " + Describe(over));
        return;
    }
    for (auto& [k, v] : over.items()) {
        ctx.objectPath = path;
        ctx.field = k;
        // BuildInstance handles these two keys for the instance entry itself. In an entry under
        // "set" they are not accepted and fall through to the unknown-field error.
        if (isNode && (k == "template" || k == "set")) continue;
        if (k == "name") FieldCodec<std::string>::Read(v, g->name, ctx);
        else if (k == "tag") FieldCodec<std::string>::Read(v, g->tag, ctx);
        else if (k == "active") {
            bool on = g->activeSelf();
            FieldCodec<bool>::Read(v, on, ctx);
            EngineInternal::SetActiveNoNotify(g, on);
        } else if (k == "rect") ReadRect(g, v, ctx);
        else if (k == "components") {
            if (!v.is_array()) ctx.Error("\"components\" must be a list");
            else
                for (auto& cj : v) ReadComponent(g, cj, ctx);
        } else if (k == "children") {
            if (!v.is_array()) ctx.Error("\"children\" must be a list");
            else
                for (auto& ch : v) Build(e, ch, g, ctx);
        } else if (!k.empty() && std::islower(static_cast<unsigned char>(k[0]))) {
            // The first letter decides how an unmatched key is taken: a small letter means an
            // object field, anything else a component type. "canvas" is thus refused in an
            // override, though Build accepts it.
            ctx.Error("unknown object field");
        } else {
            SetComponentFields(g, k, v, ctx);
        }
    }
    ctx.objectPath = path;
    ctx.field.clear();
}

// {"template": "Prefabs/SettingsBar", "name": …, "rect": …, <overrides of the root>,
//  "set": {"Path/Inside": <override>, …}}: the template's objects with its own references
// resolved among themselves, then the overrides.
GameObject* BuildInstance(Engine& e, const json& oj, GameObject* parent, LoadContext& ctx) {
    const std::string saved = ctx.objectPath;
    std::string shownName = oj.contains("name") && oj["name"].is_string() ? oj["name"].get<std::string>() : "";
    // Reports the error under the instance's path, then puts the context back so that the next
    // sibling is read with the right path.
    auto fail = [&](const std::string& what) -> GameObject* {
        ctx.objectPath = Join(saved, shownName.empty() ? "(template)" : shownName);
        ctx.field = "template";
        ctx.Error(what);
        ctx.objectPath = saved;
        ctx.field.clear();
        return nullptr;
    };
    if (!oj["template"].is_string()) return fail("expected a template path, got " + Describe(oj["template"]));
    const std::string path = oj["template"].get<std::string>();
    // Checked before anything is loaded. If A uses B and B uses A, the second A is refused with
    // the chain "A > B > A".
    if (std::find(g_expanding.begin(), g_expanding.end(), path) != g_expanding.end()) {
        std::string chain;
        for (auto& p : g_expanding) chain += p + " > ";
        return fail("template \"" + path + "\" includes itself (" + chain + path + "); left out");
    }
    if (!Resources::PrefabExists(path)) return fail("no template \"" + path + "\"");
    std::string why;
    // This form returns the reason instead of logging it, so the error can say where the template
    // was used.
    PrefabPtr prefab = Resources::LoadPrefab(path, &why);
    if (!prefab) return fail("template \"" + path + "\" cannot be read: " + why);
    // root points into the prefab's data; the prefab pointer held here keeps that alive until the
    // function returns.
    const json& root = *TemplateRoot(*prefab->data);
    if (shownName.empty() && root.is_object() && root.contains("name") && root["name"].is_string())
        shownName = root["name"].get<std::string>();
    const std::string instancePath = Join(saved, shownName);

    GameObject* g = nullptr;
    {
        // The guard covers only the building of the template. Overrides run after it is gone, so a
        // child added by an override may use the same template again without being taken for a
        // loop.
        ExpandingGuard guard(path);
        // A separate context keeps the template's fixups and roots apart from those of the file
        // using it. Its file text names both the template and the place of use.
        LoadContext inner;
        inner.file = Resources::AssetPath("Resources/" + path + ".json") + " (used at " + ctx.file + ": " +
                     instancePath + ")";
        g = Build(e, root, parent, inner);
        // Build lists g as a root only when it has no parent; setting the list here makes both
        // cases the same for the fixups.
        if (g) inner.roots = {g};
        // The template's references point inside it: settle them before any override changes
        // names or replaces lists.
        RunFixups(inner);
        // Added to the outer count so that errors inside a template are not lost with the inner
        // context.
        ctx.errors += inner.errors;
    }
    ctx.objectPath = saved;
    if (!g) return nullptr;
    if (!parent) ctx.roots.push_back(g);

    // Targets first, by the names the template gives them, so an override that renames one
    // object cannot hide another from its own entry.
    std::vector<std::pair<GameObject*, const json*>> targets;
    // Runs parallel to targets: entry i is the path shown in errors for target i, so both lists
    // must grow together.
    std::vector<std::string> targetPaths;
    if (oj.contains("set")) {
        const json& set = oj["set"];
        if (!set.is_object()) {
            ctx.objectPath = instancePath;
            ctx.field = "set";
            ctx.Error("expected {\"Path/Inside/Template\": {…}, …}, got " + Describe(set));
        } else {
            for (auto& [k, v] : set.items()) {
                // An empty key means the instance's root; any other is a path below it.
                GameObject* t = k.empty() ? g : g->Find(k);
                if (!t) {
                    ctx.objectPath = instancePath;
                    ctx.field = "set." + k;
                    ctx.Error("template \"" + path + "\" has no object \"" + k + "\"");
                    continue;
                }
                std::string shown = k;
                if (v.is_object() && v.contains("name") && v["name"].is_string()) {
                    auto slash = shown.rfind('/');
                    // Errors show the name the object is about to get: key "Bar/Icon" with the
                    // name "Logo" is shown as "Bar/Logo".
                    shown = (slash == std::string::npos ? "" : shown.substr(0, slash + 1)) + v["name"].get<std::string>();
                }
                targets.push_back({t, &v});
                targetPaths.push_back(k.empty() ? instancePath : instancePath + "/" + shown);
            }
        }
    }
    // The root's override goes first, then the entries under "set". The targets are already held
    // as pointers, so renames made on the way do not matter.
    ApplyOverride(e, g, oj, instancePath, ctx, true);
    for (size_t i = 0; i < targets.size(); ++i)
        ApplyOverride(e, targets[i].first, *targets[i].second, targetPaths[i], ctx, false);
    ctx.objectPath = saved;
    ctx.field.clear();
    return g;
}
}  // namespace

// The pointer leads into the current engine's cache and stays good while other files are added,
// until ClearCache. A failed read is not cached, so the next call tries the disk again.
const nlohmann::json* SceneLoader::ReadSceneFile(const std::string& file) {
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end()) return &it->second;
    std::string text, why;
    if (!ReadDataFile(file, text, &why)) {
        LogError(Format("cannot read scene file %s: %s", file.c_str(), why.c_str()));
        return nullptr;
    }
    nlohmann::json j;
    if (!ParseJsonText(text, j, why)) {
        // Line and column first, as an editor shows them.
        LogError(Format("%s:%s", file.c_str(), why.c_str()));
        return nullptr;
    }
    return &(cache[file] = std::move(j));
}

void SceneLoader::LoadScene(Engine& e, const std::string& name, const nlohmann::json& data, const std::string& source) {
    if (e.InFrame()) {
        // The frame's walks hold the objects an unload would free: the scene opens at its end.
        LogWarning(Format("scene \"%s\" asked to load during a frame; it opens at the end of the frame",
                          name.c_str()));
        e.LoadSceneJson(name, data);
        return;
    }
    // The old scene is gone before the new data is checked. Data without an "objects" list
    // therefore leaves an empty scene, and the steps below still run to finish the load.
    EngineInternal::UnloadScene(e);
    LoadContext ctx;
    ctx.file = source;
    EngineInternal::BeginLoad(e);
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
        ctx.Error("a scene needs a list \"objects\"");
    } else {
        for (auto& oj : data["objects"]) Build(e, oj, nullptr, ctx);
    }
    // The order matters: references are settled and the load is closed before the objects are
    // awakened, so none wakes with a reference still waiting for its fixup.
    RunFixups(ctx);
    EngineInternal::EndLoad(e);
    EngineInternal::AwakeLoaded(e, ctx.roots);
    EngineInternal::FinishSceneLoad(e, name);
}

// Builds one object tree into the running scene without unloading anything. Returns null when the
// root entry is refused.
GameObject* SceneLoader::Instantiate(Engine& e, const nlohmann::json& data, GameObject* parent,
                                     const std::string& source) {
    LoadContext ctx;
    ctx.file = source;
    const json* root = TemplateRoot(data);
    EngineInternal::BeginLoad(e);
    // Built without a parent so that it becomes a root of this context, and attached to the real
    // parent afterwards.
    GameObject* g = Build(e, *root, nullptr, ctx);
    if (g && parent) g->SetParent(parent, false);
    RunFixups(ctx);
    // Reached even when nothing was built, so each BeginLoad has its EndLoad.
    EngineInternal::EndLoad(e);
    if (g) EngineInternal::AwakeLoaded(e, {g});
    return g;
}

// Pointers handed out earlier by ReadSceneFile are invalid after this.
void SceneLoader::ClearCache() { Cache().clear(); }

namespace {
// The engine's scene builder: this file's loader.
class JsonSceneBuilder final : public SceneBuilder {
public:
    bool LoadSceneFile(Engine& e, const std::string& name, const std::string& file) override {
        const nlohmann::json* data = SceneLoader::ReadSceneFile(file);
        if (!data) return false;
        SceneLoader::LoadScene(e, name, *data, file);  // cached values keep their place
        return true;
    }
    void LoadScene(Engine& e, const std::string& name, const nlohmann::json& data, const std::string& source) override {
        SceneLoader::LoadScene(e, name, data, source);
    }
    GameObject* Instantiate(Engine& e, const nlohmann::json& data, GameObject* parent,
                            const std::string& source) override {
        return SceneLoader::Instantiate(e, data, parent, source);
    }
};
JsonSceneBuilder g_builder;
// Runs during static initialisation. It must stay below g_builder, since objects of one source
// file are initialised in order; the comma expression supplies the true that the constant needs.
[[maybe_unused]] const bool g_builderSet = (EngineInternal::SetSceneBuilder(&g_builder), true);
}  // namespace

}  // namespace dul
