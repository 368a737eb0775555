#pragma once
#include <string>
#include <variant>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace dul {

class GameObject;
class Component;

// The argument of a message, a delayed call or a UI binding.
struct Value {
    std::variant<std::monostate, bool, int, float, std::string, Ref<Object>, Vec3> v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(double f) : v(float(f)) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(Object* o) : v(Ref<Object>(o)) {}
    Value(Vec3 p) : v(p) {}

    bool IsNone() const { return v.index() == 0; }
    bool AsBool() const;
    int AsInt() const;
    float AsFloat() const;
    std::string AsString() const;
    Object* AsObject() const;
    Vec3 AsVec3() const;
    // The object an argument names: an object itself, or a component's object.
    GameObject* AsGameObject() const;
    template <class T>
    T* As() const { return dynamic_cast<T*>(AsObject()); }
};

}  // namespace dul
