/*
 * Implements a scene tree node that holds components and a rect transform. The transform is stored
 * in local terms: an anchored offset, depth, rotation and scale. World values are worked out on
 * each call by walking up the parent chain, so moving a parent needs no update of its children.
 * The setters for world position and rotation take out the parent's part first, then write the
 * local fields. Changes of parent, sibling order, components or effective activity are reported to
 * the engine when the object has one.
 */
#include "engine/core/gameobject.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace dul {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    if (Engine::HasCurrent()) engine_ = &Engine::Current();
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->active_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (on == active_) return;
    // The engine hears only of a change in effective activity: under an inactive parent the flag
    // flips silently.
    bool was = activeInHierarchy();
    active_ = on;
    bool now = activeInHierarchy();
    if (engine_ && was != now) {
        if (now) engine_->OnActivated(this);
        else engine_->OnDeactivated(this);
    }
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

bool GameObject::IsChildOf(const GameObject* p) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == p) return true;
    return false;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

void GameObject::DetachFromParent() {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
    parent_ = nullptr;
}

void GameObject::SetParent(GameObject* np, bool worldPositionStays) {
    // Refuses itself or a descendant as the new parent: such a cycle would keep the walks up the
    // parent chain from ending.
    if (np == parent_ || np == this || (np && np->IsChildOf(this))) return;
    bool was = activeInHierarchy();
    // World values depend on the current parent chain, so they are taken before the detach.
    Vec3 wp = position();
    float wr = worldRotationZ();
    Vec3 ws = lossyScale();
    DetachFromParent();
    parent_ = np;
    if (np) dontDestroyOnLoad = false;
    if (np) np->children_.push_back(this);
    else if (engine_) engine_->roots_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetWorldRotationZ(wr);
        Vec3 ps = np ? np->lossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent scale of 0.5 becomes local 4; a zero parent scale has no
        // quotient, so the world value is kept as the local one.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    if (engine_) {
        engine_->OnMoved(this);
        // Measured again after the move, since the new ancestors can turn the object on or off.
        bool now = activeInHierarchy();
        if (was != now) {
            if (now) engine_->OnActivated(this);
            else engine_->OnDeactivated(this);
        }
    }
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : int(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase: of three siblings two remain, so 1 << 30 becomes 2, the end of the
    // list.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
    if (engine_) engine_->OnMoved(this);
}

static GameObject* ChildNamed(const std::vector<GameObject*>& list, const std::string& seg) {
    std::string n = seg;
    int want = 0;
    // "coin[2]" means the third live child named coin; without a suffix the first match is taken.
    if (auto b = seg.rfind('['); b != std::string::npos && seg.back() == ']') {
        n = seg.substr(0, b);
        // No digits or a negative number gives 0, and a huge one is held at INT_MAX.
        want = int(std::clamp<long long>(std::strtoll(seg.c_str() + b + 1, nullptr, 10), 0, INT_MAX));
    }
    // The countdown runs only for live children with the right name, as && stops before want-- for
    // the others.
    for (auto* c : list)
        if (c->name == n && !c->IsDestroyed() && want-- == 0) return c;
    return nullptr;
}

GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    // The <= lets an empty last segment through, so "a/" looks for a child of a whose name is
    // empty.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        cur = ChildNamed(cur->children_, seg);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    if (engine_) engine_->OnComponentAdded(raw);
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
    const TypeInfo* t = Registry::Find(typeName);
    if (!t || !t->create) return nullptr;
    auto c = t->create();
    // Set before Attach, so the type is already there when the engine is told of the component.
    c->type_ = t;
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    for (auto& c : components_) {
        if (c->dying_) continue;
        const TypeInfo* t = c->type();
        if (t && t->IsA(typeName)) return c.get();
    }
    return nullptr;
}

// Defined here because GetComponent in the header uses it where Component is only forward
// declared.
bool GameObject::IsDying(const Component* c) { return c->dying_; }

void GameObject::ReleaseHandles() {
    for (auto& c : components_) c->ReleaseHandle();
    ReleaseHandle();
}

// ---- transform

Vec2 GameObject::rectSize() const {
    if (isCanvas) return canvasSize;
    Vec2 ps = parent_ ? parent_->rectSize() : Vec2{0, 0};
    // A parent 640 wide with anchors 0 and 1 and sizeDelta -40 gives 600; with equal anchors the
    // size is sizeDelta alone.
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect GameObject::localRect() const {
    Vec2 s = rectSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void GameObject::SetSizeWithCurrentAnchors(Vec2 size) {
    Vec2 ps = parent_ ? parent_->rectSize() : Vec2{0, 0};
    sizeDelta = {size.x - ps.x * (anchorMax.x - anchorMin.x), size.y - ps.y * (anchorMax.y - anchorMin.y)};
}

Vec2 GameObject::AnchorReference() const {
    if (!parent_ || isCanvas) return {0, 0};
    Rect pr = parent_->localRect();
    // A parent 640 wide with its pivot at 0.5 starts at -320: both x anchors at 1 put the
    // reference at 320, while anchors 0 and 1 with this object's pivot at 0.5 put it at 0.
    return {pr.x + pr.w * Lerp(anchorMin.x, anchorMax.x, pivot.x), pr.y + pr.h * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
}

Vec3 GameObject::localPosition() const {
    Vec2 r = AnchorReference();
    return {r.x + anchored_.x, r.y + anchored_.y, z_};
}

void GameObject::SetLocalPosition(Vec3 p) {
    Vec2 r = AnchorReference();
    anchored_ = {p.x - r.x, p.y - r.y};
    z_ = p.z;
}

Affine GameObject::LocalMatrix() const {
    Vec3 lp = localPosition();
    // Rotation about x or y seen through an orthographic camera: a squash along the other axis
    // (180° about y mirrors the picture).
    float sx = localScale.x, sy = localScale.y;
    if (localEulerAngles.y != 0) sx *= std::cos(localEulerAngles.y * kDeg2Rad);
    if (localEulerAngles.x != 0) sy *= std::cos(localEulerAngles.x * kDeg2Rad);
    return Affine::TRS({lp.x, lp.y}, localEulerAngles.z, {sx, sy});
}

Affine GameObject::WorldMatrix() const {
    return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 GameObject::position() const {
    Vec2 p = parent_ ? parent_->WorldMatrix().Apply(localPosition().xy()) : localPosition().xy();
    float z = z_;
    // Depth is a plain sum up the chain, untouched by rotation or scale.
    for (GameObject* g = parent_; g; g = g->parent_) z += g->z_;
    return {p.x, p.y, z};
}

void GameObject::SetPosition(Vec3 w) {
    Vec2 local = parent_ ? parent_->WorldMatrix().Inverse().Apply(w.xy()) : w.xy();
    float pz = 0;
    for (GameObject* g = parent_; g; g = g->parent_) pz += g->z_;
    SetLocalPosition({local.x, local.y, w.z - pz});
}

float GameObject::worldRotationZ() const {
    float r = 0;
    for (const GameObject* g = this; g; g = g->parent_) r += g->localEulerAngles.z;
    return r;
}

void GameObject::SetWorldRotationZ(float deg) {
    localEulerAngles.z = deg - (parent_ ? parent_->worldRotationZ() : 0.f);
}

// Multiplies axis by axis and ignores rotation, so under a turned, unevenly scaled parent it
// differs from the scale within WorldMatrix.
Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale;
    for (GameObject* g = parent_; g; g = g->parent_) s = {s.x * g->localScale.x, s.y * g->localScale.y, s.z * g->localScale.z};
    return s;
}

}  // namespace dul
