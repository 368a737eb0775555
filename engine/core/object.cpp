#include "engine/core/object.h"

#include <cassert>
#include <mutex>

namespace dul {
namespace {
struct SlotEntry {
    Object* ptr = nullptr;
    uint32_t gen = 1;
};
// Objects are created and destroyed on the main thread only; the table needs no lock.
std::vector<SlotEntry>& Table() {
    static std::vector<SlotEntry> t(1);  // slot 0 is never used
    return t;
}
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> f;
    return f;
}
}  // namespace

Object::Object() {
    auto& t = Table();
    auto& f = FreeList();
    if (!f.empty()) {
        slot_ = f.back();
        f.pop_back();
    } else {
        slot_ = uint32_t(t.size());
        t.emplace_back();
    }
    t[slot_].ptr = this;
    gen_ = t[slot_].gen;
}

Object::~Object() { ReleaseHandle(); }

void Object::ReleaseHandle() {
    if (released_) return;
    released_ = true;
    auto& t = Table();
    t[slot_].ptr = nullptr;
    if (++t[slot_].gen == 0) t[slot_].gen = 1;
    FreeList().push_back(slot_);
}

Object* Object::Resolve(uint32_t slot, uint32_t gen) {
    auto& t = Table();
    if (slot >= t.size()) return nullptr;
    const SlotEntry& e = t[slot];
    return e.gen == gen ? e.ptr : nullptr;
}

}  // namespace dul
