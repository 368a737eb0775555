#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/field_codec.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/value.h"

namespace dul {

// State of one scene or template load: where errors point, and the reference fix-ups that run
// once every object of the file exists.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    std::vector<GameObject*> roots;  // objects made by this load, top level
    std::vector<std::function<void()>> fixups;
    int errors = 0;

    void Error(const std::string& what);
    // Resolves "Canvas/Counter/Bowl" (first name: one of this load's roots; "Name[2]" picks the
    // third child of that name).
    GameObject* ResolvePath(const std::string& path) const;
};

// Maps the objects and components of a copied tree to their copies (Engine::Clone); anything
// outside the tree maps to itself.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* Remap(Object* o) const {
        auto it = map_.find(o);
        return it == map_.end() ? o : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

struct FieldInfo {
    std::string name;
    std::function<void(Component*, const json&, LoadContext&)> read;  // null for copied state
    std::function<void(const Component* from, Component* to, const CloneMap&)> copy;
};

struct MethodInfo {
    std::function<void(Component*, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::string baseName;
    int order = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> state;  // not in scene data, but a copy takes it over
    std::unordered_map<std::string, MethodInfo> methods;

    const FieldInfo* FindField(const std::string& n) const;
    const MethodInfo* FindMethod(const std::string& n) const;
    bool IsA(const std::string& typeName) const;
};

class Registry {
public:
    static TypeInfo& Add(const std::string& name);
    static const TypeInfo* Find(const std::string& name);
    static void BindTypeId(const std::type_info& ti, const TypeInfo* t);
    static const TypeInfo* FindByTypeId(const std::type_info& ti);
    // The registered type of a component instance (most derived registered type).
    template <class T>
    static const TypeInfo*& StaticType() {
        static const TypeInfo* t = nullptr;
        return t;
    }
};

// Direct synchronous message to the component on `target` that has the operation. False (and
// nothing happens) when no component there has it.
bool SendMessage(GameObject* target, const std::string& method, const Value& arg = {});

// ---- Field codecs: scene data → members (bodies in registry.cpp, away from the JSON library).

namespace detail {
bool ReadNumber(const json& j, double& out);
// A number that fits a float; false (nothing written) for any other value, 1e300 among them.
bool ReadFloat(const json& j, float& out);
void ReadObjectRef(const json& j, LoadContext& ctx, std::function<void(GameObject*)> set);
void ReadComponentRef(const json& j, LoadContext& ctx, std::function<bool(Component*)> accepts,
                      std::function<void(Component*)> set);
std::string Describe(const json& j);
// A list field: `resize` is told the length, then `readAt` reads each element.
void ReadList(const json& j, LoadContext& ctx, const std::function<void(size_t)>& resize,
              const std::function<void(size_t, const json&)>& readAt);
}  // namespace detail

template <>
struct FieldCodec<int> {
    static void Read(const json& j, int& m, LoadContext& ctx);
};
template <>
struct FieldCodec<float> {
    static void Read(const json& j, float& m, LoadContext& ctx);
};
template <>
struct FieldCodec<double> {
    static void Read(const json& j, double& m, LoadContext& ctx);
};
template <>
struct FieldCodec<bool> {
    static void Read(const json& j, bool& m, LoadContext& ctx);
};
template <>
struct FieldCodec<std::string> {
    static void Read(const json& j, std::string& m, LoadContext& ctx);
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const json& j, E& m, LoadContext& ctx) {
        int v = int(m);
        FieldCodec<int>::Read(j, v, ctx);
        m = E(v);
    }
};
template <>
struct FieldCodec<Vec2> {
    static void Read(const json& j, Vec2& m, LoadContext& ctx);
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const json& j, Vec3& m, LoadContext& ctx);
};
template <>
struct FieldCodec<Color> {
    static void Read(const json& j, Color& m, LoadContext& ctx);
};
template <>
struct FieldCodec<SpritePtr> {
    static void Read(const json& j, SpritePtr& m, LoadContext& ctx);
};
template <>
struct FieldCodec<AudioClipPtr> {
    static void Read(const json& j, AudioClipPtr& m, LoadContext& ctx);
};
template <>
struct FieldCodec<PrefabPtr> {
    static void Read(const json& j, PrefabPtr& m, LoadContext& ctx);
};
template <>
struct FieldCodec<json> {
    static void Read(const json& j, json& m, LoadContext& ctx);
};
template <>
struct FieldCodec<EventList> {
    static void Read(const json& j, EventList& m, LoadContext& ctx);
};
template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(const json& j, Ref<GameObject>& m, LoadContext& ctx) {
        Ref<GameObject>* p = &m;
        detail::ReadObjectRef(j, ctx, [p](GameObject* o) { *p = o; });
    }
};
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void Read(const json& j, Ref<C>& m, LoadContext& ctx) {
        Ref<C>* p = &m;
        detail::ReadComponentRef(
            j, ctx, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; },
            [p](Component* c) { *p = dynamic_cast<C*>(c); });
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const json& j, std::vector<T>& m, LoadContext& ctx) {
        // Sized before the elements are read: stable addresses for the reference fix-ups.
        detail::ReadList(
            j, ctx, [&m](size_t n) { m.clear(); m.resize(n); },
            [&m, &ctx](size_t i, const json& e) { FieldCodec<T>::Read(e, m[i], ctx); });
    }
};

// ---- Field copies: a copied component's member from the original's (Engine::Clone). References
// into the copied tree point at the copy's own objects; references outside it stay.
template <class T, class = void>
struct FieldCopy {
    static void Copy(const T& from, T& to, const CloneMap&) { to = from; }
};
template <>
struct FieldCopy<json> {
    static void Copy(const json& from, json& to, const CloneMap&);
};
template <>
struct FieldCopy<Value> {
    static void Copy(const Value& from, Value& to, const CloneMap& map);
};
template <>
struct FieldCopy<EventList> {
    // The scene's bindings, remapped; listeners added by code stay with the original.
    static void Copy(const EventList& from, EventList& to, const CloneMap& map);
};
template <class C>
struct FieldCopy<Ref<C>> {
    static void Copy(const Ref<C>& from, Ref<C>& to, const CloneMap& map) {
        to = Ref<C>(dynamic_cast<C*>(map.Remap(from.get())));
    }
};
template <class T>
struct FieldCopy<std::vector<T>> {
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
        to.clear();
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCopy<T>::Copy(from[i], to[i], map);
    }
};

// ---- Operation arguments: Value → parameter.
template <class A, class = void>
struct ArgFrom {
    using P = std::remove_cvref_t<A>;
    static P Get(const Value& v) {
        if constexpr (std::is_same_v<P, int>) return v.AsInt();
        else if constexpr (std::is_same_v<P, float> || std::is_same_v<P, double>) return P(v.AsFloat());
        else if constexpr (std::is_same_v<P, bool>) return v.AsBool();
        else if constexpr (std::is_same_v<P, std::string>) return v.AsString();
        else if constexpr (std::is_same_v<P, Value>) return v;
        else if constexpr (std::is_same_v<P, Vec3>) return v.AsVec3();
        else if constexpr (std::is_same_v<P, GameObject*>) return v.AsGameObject();
        else if constexpr (std::is_enum_v<P>) return P(v.AsInt());
        else if constexpr (std::is_pointer_v<P> && std::is_base_of_v<Component, std::remove_pointer_t<P>>) {
            using C = std::remove_pointer_t<P>;
            if (auto* c = dynamic_cast<C*>(v.AsObject())) return c;
            if (auto* go = v.AsGameObject()) return go->GetComponent<C>();
            return nullptr;
        } else static_assert(sizeof(P) == 0, "unsupported operation argument type");
    }
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& t) : t_(t) {}
    template <class M>
    TypeBuilder& field(const std::string& name, M T::*member) {
        t_.fields.push_back({name,
                             [member](Component* c, const json& j, LoadContext& ctx) {
                                 FieldCodec<M>::Read(j, static_cast<T*>(c)->*member, ctx);
                             },
                             Copier(member)});
        return *this;
    }
    // Run-time state that is not scene data but that a copy takes over (a raw image's texture).
    template <class M>
    TypeBuilder& state(const std::string& name, M T::*member) {
        t_.state.push_back({name, nullptr, Copier(member)});
        return *this;
    }
    TypeBuilder& method(const std::string& name, void (T::*fn)()) {
        t_.methods[name] = {[fn](Component* c, const Value&) { (static_cast<T*>(c)->*fn)(); }};
        return *this;
    }
    template <class A>
    TypeBuilder& method(const std::string& name, void (T::*fn)(A)) {
        t_.methods[name] = {[fn](Component* c, const Value& v) { (static_cast<T*>(c)->*fn)(ArgFrom<A>::Get(v)); }};
        return *this;
    }
    // Any callable taking (T&, const Value&).
    TypeBuilder& method(const std::string& name, std::function<void(T&, const Value&)> f) {
        t_.methods[name] = {[f](Component* c, const Value& v) { f(*static_cast<T*>(c), v); }};
        return *this;
    }
    TypeBuilder& base(const std::string& baseName) {
        t_.baseName = baseName;
        return *this;
    }
    TypeBuilder& order(int o) {
        t_.order = o;
        return *this;
    }

private:
    template <class M>
    static std::function<void(const Component*, Component*, const CloneMap&)> Copier(M T::*member) {
        return [member](const Component* from, Component* to, const CloneMap& map) {
            FieldCopy<M>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, map);
        };
    }
    TypeInfo& t_;
};

template <class T>
bool RegisterComponentType(const char* name, void (*fill)(TypeBuilder<T>&)) {
    TypeInfo& t = Registry::Add(name);
    if constexpr (!std::is_abstract_v<T>) t.create = [] { return std::unique_ptr<Component>(new T()); };
    Registry::StaticType<T>() = &t;
    Registry::BindTypeId(typeid(T), &t);
    TypeBuilder<T> b(t);
    fill(b);
    return true;
}

}  // namespace dul

// Registers a component type with its scene-data fields and named operations, beside its class:
//   DUL_REGISTER(Sfx) { t.field("buttonSound", &Sfx::buttonSound).method("PlayButtonSound", &Sfx::PlayButtonSound); }
#define DUL_REGISTER(T)                                                                   \
    static void dul_fill_##T(::dul::TypeBuilder<T>& t);                                   \
    [[maybe_unused]] static const bool dul_registered_##T =                               \
        ::dul::RegisterComponentType<T>(#T, &dul_fill_##T);                               \
    static void dul_fill_##T([[maybe_unused]] ::dul::TypeBuilder<T>& t)
