/*
 * Keeps the table of component types by name and turns scene JSON into component members. Types
 * enter through Registry::Add, and lookups climb from a type to its bases by name. The codecs read
 * one JSON value into one member and report a mismatch through LoadContext::Error, so a load
 * carries on past bad data. A reference may name an object that is not built yet, so the reference
 * readers queue closures in LoadContext::fixups, which must run while the context and the members
 * they write are still in place.
 */
#include "engine/core/registry.h"

#include <algorithm>
#include <cctype>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/engine.h"

namespace dul {
namespace {
// A function-local static is built on first use, so DUL_REGISTER initialisers in other source
// files can register before this file's own globals are set up. The unique_ptr keeps a TypeInfo at
// one address when the map rehashes; ById and Registry::StaticType hold raw pointers to it.
std::unordered_map<std::string, std::unique_ptr<TypeInfo>>& Types() {
    static std::unordered_map<std::string, std::unique_ptr<TypeInfo>> t;
    return t;
}
std::unordered_map<std::type_index, const TypeInfo*>& ById() {
    static std::unordered_map<std::type_index, const TypeInfo*> t;
    return t;
}
}  // namespace

// A name registered twice gets the same entry back: further fields are appended to it, and a
// method of the same name is replaced.
TypeInfo& Registry::Add(const std::string& name) {
    auto& slot = Types()[name];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->name = name;
    }
    return *slot;
}

const TypeInfo* Registry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second.get();
}

void Registry::BindTypeId(const std::type_info& ti, const TypeInfo* t) { ById()[std::type_index(ti)] = t; }

// Matches the exact C++ type and does not climb to a base, so an unbound derived class gives null.
const TypeInfo* Registry::FindByTypeId(const std::type_info& ti) {
    auto it = ById().find(std::type_index(ti));
    return it == ById().end() ? nullptr : it->second;
}

// The nearest type wins, so a derived field hides a base field of the same name. Bases are looked
// up by name at each call, so a derived type may be registered before its base. An unregistered
// base ends the walk; the base names must not form a loop.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->baseName.empty() ? nullptr : Registry::Find(t->baseName))
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->baseName.empty() ? nullptr : Registry::Find(t->baseName))
        if (auto it = t->methods.find(n); it != t->methods.end()) return &it->second;
    return nullptr;
}

// A type is its own kind too. The test is on registered names, so a base name with no entry in the
// table does not match.
bool TypeInfo::IsA(const std::string& typeName) const {
    for (const TypeInfo* t = this; t; t = t->baseName.empty() ? nullptr : Registry::Find(t->baseName))
        if (t->name == typeName) return true;
    return false;
}

// Builds, for example: menu.json: object "Canvas/Bowl", field "speed": expected a number, got
// string "fast". The object and field parts are left out while empty.
void LoadContext::Error(const std::string& what) {
    ++errors;
    std::string where = file;
    if (!objectPath.empty()) where += ": object \"" + objectPath + "\"";
    if (!field.empty()) where += ", field \"" + field + "\"";
    LogError(where + ": " + what);
}

// "Canvas/Counter/Bowl" splits into the root name "Canvas" and the rest "Counter/Bowl", which the
// root's own Find resolves. When several roots share the name, the next one is tried if the rest
// is not found under the first.
GameObject* LoadContext::ResolvePath(const std::string& path) const {
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto* r : roots) {
        if (r->name != first || r->IsDestroyed()) continue;
        if (slash == std::string::npos) return r;
        if (auto* g = r->Find(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

bool SendMessage(GameObject* target, const std::string& method, const Value& arg) {
    if (!target || target->IsDestroyed()) return false;
    bool any = false;
    // Every component there with the operation gets it, in component order.
    std::vector<Ref<Component>> comps;
    // The list is copied as Refs because an operation may add or remove components while the loop
    // runs; one that has gone by its turn reads as null and is skipped.
    for (auto& c : target->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        const TypeInfo* t = c->type();
        if (t && t->FindMethod(method)) {
            c->CallMethod(method, arg);
            any = true;
        }
    }
    return any;
}

// ---- codecs

namespace detail {
// Whole numbers pass as well, and the float range is not checked here. On false, out keeps its
// value.
bool ReadNumber(const json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return true;
}

bool ReadFloat(const json& j, float& out) { return JsonToFloat(j, out); }

void ReadList(const json& j, LoadContext& ctx, const std::function<void(size_t)>& resize,
              const std::function<void(size_t, const json&)>& readAt) {
    if (!j.is_array()) {
        ctx.Error("expected a list, got " + Describe(j));
        return;
    }
    resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) readAt(i, j[i]);
}

std::string Describe(const json& j) {
    std::string s = j.dump();
    // 37 characters plus the three dots make 40, so a large list or object does not flood the log.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return std::string(j.type_name()) + " " + s;
}

// A null leaves the member as it is, without an error. Otherwise set runs later, from the fix-up,
// and is not called when the path finds nothing.
void ReadObjectRef(const json& j, LoadContext& ctx, std::function<void(GameObject*)> set) {
    if (j.is_null()) return;
    std::string path;
    if (j.is_string()) path = j.get<std::string>();
    else if (j.is_object() && j.contains("ref") && j["ref"].is_string()) path = j["ref"].get<std::string>();
    else {
        ctx.Error("expected an object path, got " + Describe(j));
        return;
    }
    LoadContext* c = &ctx;
    // Copied now because the context will point at another object and field by the time the fix-up
    // runs.
    std::string objectPath = ctx.objectPath, field = ctx.field;
    ctx.fixups.push_back([c, path, objectPath, field, set] {
        GameObject* g = c->ResolvePath(path);
        if (!g) {
            // Error takes its location from the context, so the saved place is swapped in for this
            // one message and the current one is put back.
            std::string so = c->objectPath, sf = c->field;
            c->objectPath = objectPath;
            c->field = field;
            c->Error("no object at \"" + path + "\"");
            c->objectPath = so;
            c->field = sf;
            return;
        }
        set(g);
    });
}

// Works like ReadObjectRef, then searches the object found for a component. A plain text gives the
// path alone, and the first component that accepts agrees to is taken.
void ReadComponentRef(const json& j, LoadContext& ctx, std::function<bool(Component*)> accepts,
                      std::function<void(Component*)> set) {
    if (j.is_null()) return;
    std::string path, type;
    if (j.is_string()) path = j.get<std::string>();
    else if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
        path = j["ref"].get<std::string>();
        if (j.contains("component") && j["component"].is_string()) type = j["component"].get<std::string>();
    } else {
        ctx.Error("expected {\"ref\": path, \"component\": type}, got " + Describe(j));
        return;
    }
    LoadContext* c = &ctx;
    std::string objectPath = ctx.objectPath, field = ctx.field;
    ctx.fixups.push_back([=] {
        auto fail = [&](const std::string& what) {
            std::string so = c->objectPath, sf = c->field;
            c->objectPath = objectPath;
            c->field = field;
            c->Error(what);
            c->objectPath = so;
            c->field = sf;
        };
        GameObject* g = c->ResolvePath(path);
        if (!g) return fail("no object at \"" + path + "\"");
        for (auto& comp : g->components()) {
            // The named type narrows the search and may be a base of the component's type. The
            // accepts test still follows, since the name in the data need not fit the member's C++
            // type.
            if (!type.empty() && !(comp->type() && comp->type()->IsA(type))) continue;
            if (accepts(comp.get())) return set(comp.get());
        }
        fail("\"" + path + "\" has no component " + (type.empty() ? std::string("of the field's type") : type));
    });
}
}  // namespace detail

// Booleans are tested first because JSON does not count them as numbers: true reads as 1, false as
// 0.
void FieldCodec<int>::Read(const json& j, int& m, LoadContext& ctx) {
    if (j.is_boolean()) m = j.get<bool>();
    else if (JsonToInt(j, m)) return;
    else if (j.is_number()) ctx.Error(j.dump() + " is out of range for a whole number");
    else ctx.Error("expected a whole number, got " + detail::Describe(j));
}

void FieldCodec<float>::Read(const json& j, float& m, LoadContext& ctx) {
    if (JsonToFloat(j, m)) return;
    if (j.is_number()) ctx.Error(j.dump() + " is out of range for a number here");
    else ctx.Error("expected a number, got " + detail::Describe(j));
}

void FieldCodec<double>::Read(const json& j, double& m, LoadContext& ctx) {
    if (!detail::ReadNumber(j, m)) ctx.Error("expected a number, got " + detail::Describe(j));
}

// Whole numbers count, so 2 is true and 0 is false, but 1.0 is refused because it is stored as a
// floating-point number.
void FieldCodec<bool>::Read(const json& j, bool& m, LoadContext& ctx) {
    if (j.is_boolean()) m = j.get<bool>();
    else if (j.is_number_integer()) m = j.get<double>() != 0;
    else ctx.Error("expected true or false, got " + detail::Describe(j));
}

void FieldCodec<std::string>::Read(const json& j, std::string& m, LoadContext& ctx) {
    if (j.is_string()) m = j.get<std::string>();
    else ctx.Error("expected a text, got " + detail::Describe(j));
}

void FieldCodec<json>::Read(const json& j, json& m, LoadContext&) { m = j; }

void FieldCopy<json>::Copy(const json& from, json& to, const CloneMap&) { to = from; }

void FieldCopy<Value>::Copy(const Value& from, Value& to, const CloneMap& map) {
    to = from;
    // The plain copy still points at the original's object, so a reference is remapped afterwards.
    // This also holds when from and to are the same Value, as in the EventList copy below.
    if (auto* r = std::get_if<Ref<Object>>(&from.v)) to.v = Ref<Object>(map.Remap(r->get()));
}

void FieldCopy<EventList>::Copy(const EventList& from, EventList& to, const CloneMap& map) {
    to.bindings = from.bindings;
    for (auto& b : to.bindings) {
        // A target outside the copied tree maps to itself, and a null one stays null.
        b.target = Ref<GameObject>(dynamic_cast<GameObject*>(map.Remap(b.target.get())));
        FieldCopy<Value>::Copy(b.arg, b.arg, map);
    }
}

// The size check comes first because out must have room for maxN floats. A failure midway leaves
// out partly written, so callers pass a local array and assign the member on success.
static bool ReadFloats(const json& j, float* out, size_t minN, size_t maxN) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) return false;
    for (size_t i = 0; i < j.size(); ++i)
        if (!JsonToFloat(j[i], out[i])) return false;
    return true;
}

void FieldCodec<Vec2>::Read(const json& j, Vec2& m, LoadContext& ctx) {
    float f[2];
    if (ReadFloats(j, f, 2, 2)) m = {f[0], f[1]};
    else ctx.Error("expected [x, y], got " + detail::Describe(j));
}

// Two numbers are enough: [3, 4] reads as (3, 4, 0).
void FieldCodec<Vec3>::Read(const json& j, Vec3& m, LoadContext& ctx) {
    float f[3] = {0, 0, 0};
    if (ReadFloats(j, f, 2, 3)) m = {f[0], f[1], f[2]};
    else ctx.Error("expected [x, y, z], got " + detail::Describe(j));
}

void FieldCodec<Color>::Read(const json& j, Color& m, LoadContext& ctx) {
    // The defaults matter for the alpha: [1, 0, 0] reads as opaque red.
    float f[4] = {1, 1, 1, 1};
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA": hex digits only ("#0x1234" is no colour)
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            // The digits were checked above, so stoul cannot throw, and eight of them fit in 32
            // bits. "#FF8000" gives 0xFF8000, then 0xFF8000FF with full alpha added, which unpacks
            // to about (1, 0.502, 0, 1).
            unsigned v = unsigned(std::stoul(s.substr(1), nullptr, 16));
            if (s.size() == 7) v = (v << 8) | 0xFF;
            m = {((v >> 24) & 255) / 255.f, ((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f};
            return;
        }
    } else if (ReadFloats(j, f, 3, 4)) {
        m = {f[0], f[1], f[2], f[3]};
        return;
    }
    // Also reached by a text that is not a well-formed colour.
    ctx.Error("expected [r, g, b, a] or \"#RRGGBB\", got " + detail::Describe(j));
}

// Here null clears the member, unlike the object references, where it leaves the member alone.
void FieldCodec<SpritePtr>::Read(const json& j, SpritePtr& m, LoadContext& ctx) {
    if (j.is_null()) m = nullptr;
    else if (j.is_string()) m = Resources::LoadSprite(j.get<std::string>());
    else ctx.Error("expected a picture path, got " + detail::Describe(j));
}

void FieldCodec<AudioClipPtr>::Read(const json& j, AudioClipPtr& m, LoadContext& ctx) {
    if (j.is_null()) m = nullptr;
    else if (j.is_string()) m = Resources::LoadClip(j.get<std::string>());
    else ctx.Error("expected a sound path, got " + detail::Describe(j));
}

void FieldCodec<PrefabPtr>::Read(const json& j, PrefabPtr& m, LoadContext& ctx) {
    if (j.is_null()) m = nullptr;
    else if (j.is_string()) {
        std::string why;
        // The result is assigned before the test, so a failed load replaces an earlier template
        // with null.
        m = Resources::LoadPrefab(j.get<std::string>(), &why);
        if (!m) ctx.Error("no template \"" + j.get<std::string>() + "\" (" + why + ")");
    } else ctx.Error("expected a template path, got " + detail::Describe(j));
}

static Value ValueFromJson(const json& j, LoadContext& ctx) {
    int i;
    float f;
    if (j.is_boolean()) return Value(j.get<bool>());
    // Whole numbers are tried before floats so that 3 stays an int; one that JsonToInt refuses is
    // then tried as a float.
    if (j.is_number_integer() && JsonToInt(j, i)) return Value(i);
    if (JsonToFloat(j, f)) return Value(f);
    if (j.is_string()) return Value(j.get<std::string>());
    if (j.is_number()) ctx.Error("binding argument " + j.dump() + " is out of range");
    // Null, a list or an object without "ref" ends here as a default Value, with no error.
    return {};
}

void FieldCodec<EventList>::Read(const json& j, EventList& m, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected a list of bindings, got " + detail::Describe(j));
        return;
    }
    m.bindings.clear();
    m.bindings.reserve(j.size());  // stable addresses for the fix-ups below
    for (auto& b : j) {
        if (!b.is_object() || !b.contains("target") || !b.contains("component") || !b.contains("method")) {
            ctx.Error("a binding needs \"target\", \"component\" and \"method\"");
            continue;
        }
        m.bindings.emplace_back();
        // Counts the bindings kept, not the position in the JSON: if the second of three entries
        // is skipped, the third gets index 1. The fix-ups hold the list's address and this index,
        // so the list must not move or lose entries before they run.
        size_t idx = m.bindings.size() - 1;
        EventList* list = &m;
        std::string comp = b["component"].is_string() ? b["component"].get<std::string>() : "";
        std::string meth = b["method"].is_string() ? b["method"].get<std::string>() : "";
        list->bindings[idx].component = comp;
        list->bindings[idx].method = meth;
        if (b.contains("arg")) {
            const json& a = b["arg"];
            if (a.is_object() && a.contains("ref")) {
                detail::ReadObjectRef(a, ctx, [list, idx](GameObject* g) { list->bindings[idx].arg = Value(g); });
            } else {
                list->bindings[idx].arg = ValueFromJson(a, ctx);
            }
        }
        // "GameObject" as the component skips this check. For other names a mistake is reported at
        // load time, but the binding stays in the list. FindMethod climbs to the bases, so
        // inherited operations are accepted.
        if (comp != "GameObject") {
            const TypeInfo* t = Registry::Find(comp);
            if (!t) ctx.Error("binding names an unknown component type \"" + comp + "\"");
            else if (!t->FindMethod(meth)) ctx.Error("binding: " + comp + " has no operation \"" + meth + "\"");
        }
        detail::ReadObjectRef(b["target"], ctx, [list, idx](GameObject* g) { list->bindings[idx].target = g; });
    }
}

}  // namespace dul
