/*
 * Implements what components share: enabling with its lifecycle calls, type lookup through the
 * registry, and calls by name. Delayed calls and routines are handed to the current engine, which
 * must exist by then. The file also holds the hit area of graphics and the conversions of Value,
 * which fall back to a zero, empty or null result when the held type does not fit.
 */
#include "engine/core/component.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/graphic.h"
#include "engine/core/registry.h"

namespace dul {

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name; }

const TypeInfo* Component::type() const {
    // Looked up by the object's dynamic type on first use. A failed lookup leaves `type_` null, so
    // the next call tries again.
    if (!type_) const_cast<Component*>(this)->type_ = Registry::FindByTypeId(typeid(*this));
    return type_;
}

std::string Component::TypeName() const {
    const TypeInfo* t = type();
    return t ? t->name : typeid(*this).name();
}

int Component::ExecutionOrder() const {
    const TypeInfo* t = type();
    return t ? t->order : 0;
}

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // On an inactive object only the flag changes; the engine makes the lifecycle calls when the
    // object is activated.
    if (!owner_ || !owner_->activeInHierarchy() || dying_) return;
    if (on) {
        // The engine skips disabled components when it wakes a tree, so one that began disabled
        // gets its Awake here, before its first OnEnable.
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        // Set before the call, so that an OnEnable which disables its own component still gets the
        // matching OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && !dying_ && owner_ && owner_->activeInHierarchy(); }

void Component::Invoke(const std::string& method, float delay) {
    // A rate of -1 means once: the engine repeats only rates above 0.
    Engine::Current().ScheduleInvoke(this, method, delay, -1);
}
void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    Engine::Current().ScheduleInvoke(this, method, delay, rate);
}
void Component::CancelInvoke(const std::string& method) { Engine::Current().CancelInvoke(this, method); }
// The empty name matches every delayed call of this component.
void Component::CancelInvoke() { Engine::Current().CancelInvoke(this, ""); }
bool Component::IsInvoking(const std::string& method) const { return Engine::Current().IsInvoking(this, method); }
void Component::StartCoroutine(Routine r) { Engine::Current().StartRoutine(this, std::move(r)); }
void Component::StopAllCoroutines() { Engine::Current().StopRoutines(this); }

bool Component::CallMethod(const std::string& method, const Value& arg) {
    const TypeInfo* t = type();
    const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
    if (!m) return false;
    m->call(this, arg);
    return true;
}

Rect Graphic::HitRect() const {
    Rect r = gameObject()->localRect();
    // An object without a size takes its sprite's, placed around the pivot: a 100 x 40 sprite with
    // pivot 0.5, 0.5 gives {-50, -20, 100, 40}.
    if (r.w == 0 && r.h == 0 && sprite) r = {-gameObject()->pivot.x * sprite->size.x, -gameObject()->pivot.y * sprite->size.y,
                                             sprite->size.x, sprite->size.y};
    return r;
}

// ---- Value

bool Value::AsBool() const {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    if (auto* f = std::get_if<float>(&v)) return *f != 0;
    // Only these exact spellings are true; "True" and "2" are false.
    if (auto* s = std::get_if<std::string>(&v)) return *s == "true" || *s == "1";
    return false;
}
int Value::AsInt() const {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // Out of range saturates: a value from data never makes an undefined conversion.
    if (auto* f = std::get_if<float>(&v))
        return std::isnan(*f) ? 0 : int(std::clamp(double(*f), double(INT_MIN), double(INT_MAX)));
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* s = std::get_if<std::string>(&v)) {
        // Reads leading digits, so "12abc" gives 12 and text without a number gives 0. The clamp
        // then keeps a long number within int.
        long long n = std::strtoll(s->c_str(), nullptr, 10);
        return int(std::clamp<long long>(n, INT_MIN, INT_MAX));
    }
    return 0;
}
float Value::AsFloat() const {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return float(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* s = std::get_if<std::string>(&v)) return std::strtof(s->c_str(), nullptr);
    return 0;
}
std::string Value::AsString() const {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    // %g keeps six significant digits, so 1234567 becomes "1.23457e+06" and does not read back as
    // the same number.
    if (auto* f = std::get_if<float>(&v)) return Format("%g", *f);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return "";
}
Object* Value::AsObject() const {
    if (auto* r = std::get_if<Ref<Object>>(&v)) return r->get();
    return nullptr;
}
Vec3 Value::AsVec3() const {
    if (auto* p = std::get_if<Vec3>(&v)) return *p;
    return {};
}
GameObject* Value::AsGameObject() const {
    Object* o = AsObject();
    // A null object passes through both casts as null, so an empty or dead reference ends at the
    // final return.
    if (auto* g = dynamic_cast<GameObject*>(o)) return g;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}

}  // namespace dul
