#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace dul {

class Component;
class Engine;

// A scene object. Every object carries a rect transform: the pivot's place relative to an anchor
// reference point in the parent's rect (anchored position), rotation, scale, and for UI a size that
// follows the parent's rect through the anchors. Objects that are not UI simply keep the default
// anchors and a zero size, where anchored and local positions coincide.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag;

    // --- activity
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    // --- hierarchy
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    GameObject* GetChild(int i) const { return i >= 0 && i < childCount() ? children_[i] : nullptr; }
    GameObject* root();
    // Keeps the world placement when worldPositionStays, otherwise the local values.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Child by name, or by a path of names separated by '/'.
    GameObject* Find(const std::string& path) const;
    bool IsChildOf(const GameObject* p) const;
    std::string Path() const;  // names from the root, '/'-separated

    // --- components
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponentByName(const std::string& typeName);  // null if the type is unknown
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDying(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const;
    Component* GetComponentByTypeName(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // --- transform (local)
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
    // Degrees, stored as given (a knob turned by thousands of degrees keeps them, and tweens go
    // on from there); read them back as an angle with WrappedLocalEulerAngles, in [0, 360).
    Vec3 localEulerAngles{0, 0, 0};
    Vec3 localScale{1, 1, 1};
    Vec3 WrappedLocalEulerAngles() const {
        return {WrapDegrees360(localEulerAngles.x), WrapDegrees360(localEulerAngles.y),
                WrapDegrees360(localEulerAngles.z)};
    }
    Vec2 anchoredPosition() const { return anchored_; }
    void SetAnchoredPosition(Vec2 p) { anchored_ = p; }
    float localZ() const { return z_; }

    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec2 rectSize() const;      // the rect's size in its own units
    Rect localRect() const;     // the rect in local space (pivot at the origin)
    void SetSizeWithCurrentAnchors(Vec2 size);

    // --- transform (world)
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float worldRotationZ() const;  // degrees, the sum of the local ones as stored
    void SetWorldRotationZ(float deg);
    Vec3 lossyScale() const;
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

    // The canvas: the root of UI sizes, sized by the engine to the visible screen.
    bool isCanvas = false;
    Vec2 canvasSize{640, 960};

    // Survives scene loads while it is a top-level object (Engine::DontDestroyOnLoad); joining
    // another object's tree makes it part of that tree's scene again.
    bool dontDestroyOnLoad = false;
    // On a root: drawn after the engine's overlays (ads, toasts) and hit before them, for what must
    // stand above everything (the parental gate).
    bool aboveOverlays = false;
    bool IsDestroyed() const { return destroyed_; }

private:
    friend class Engine;
    friend class Component;
    friend struct EngineInternal;
    void ReleaseHandles();  // this object's and its components'; see Object::ReleaseHandle
    void Attach(std::unique_ptr<Component> c);
    static bool IsDying(const Component* c);
    void DetachFromParent();
    void PropagateActive(bool wasActive);
    Vec2 AnchorReference() const;

    bool active_ = true;
    bool destroyed_ = false;
    size_t ownedAt_ = 0;  // its place in the engine's list of owned objects
    // Its place among its siblings when last looked up; the engine checks it before use.
    mutable size_t siblingAt_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec2 anchored_{0, 0};
    float z_ = 0;
    Engine* engine_ = nullptr;
};

}  // namespace dul

#include "engine/core/component.h"

namespace dul {
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDying(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
}
}  // namespace dul
