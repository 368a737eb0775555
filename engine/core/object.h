#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dul {

// Base of everything a weak reference can point at (objects and components). Each live Object
// owns a slot in a process-wide table; a slot's generation changes when its Object dies, so a
// stale reference resolves to null instead of dangling.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return gen_; }

    // Resolves a slot/generation pair; null when that Object is gone.
    static Object* Resolve(uint32_t slot, uint32_t gen);

protected:
    // Ends every reference to this Object now, before its memory goes (the engine destroys
    // objects during a frame and frees them at its end).
    void ReleaseHandle();

private:
    uint32_t slot_ = 0, gen_ = 0;
    bool released_ = false;
};

// A weak reference. Calls through a reference to a destroyed target are the caller's no-op:
// get() returns null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            slot_ = p->Slot();
            gen_ = p->Generation();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const {
        if (!gen_) return nullptr;
        return static_cast<T*>(Object::Resolve(slot_, gen_));
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
    bool operator==(const T* p) const { return get() == p; }
    bool IsNull() const { return gen_ == 0; }
    void reset() { slot_ = gen_ = 0; }

private:
    uint32_t slot_ = 0, gen_ = 0;
};

}  // namespace dul
