#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace dul {

class GameObject;
class Collider2D;
struct TypeInfo;

// What the event system tells a component about the pointer.
struct PointerEventData {
    Vec2 position;       // screen pixels from the bottom left
    Vec2 pressPosition;  // where the pointer went down
    Vec2 delta;          // movement since the last event, pixels
    GameObject* pointerPress = nullptr;  // the object that got the down
    bool dragging = false;
    bool used = false;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    const std::string& name() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    const TypeInfo* type() const;
    std::string TypeName() const;

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Pointer events, routed by the event system to the object under the pointer or the nearest
    // ancestor with a component that handles that kind. A component says which kinds it handles.
    enum PointerKind : unsigned {
        kPointerDown = 1, kPointerUp = 2, kPointerClick = 4, kBeginDrag = 8, kDrag = 16, kEndDrag = 32,
        kPointerEnter = 64, kPointerExit = 128,
        // To the drag handler at pointer down, before any drag: a scroll view stops gliding.
        kInitializePotentialDrag = 256
    };
    virtual unsigned PointerEvents() const { return 0; }
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnInitializePotentialDrag(PointerEventData&) {}

    // Trigger contacts (2D).
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

    // Delayed calls of this component's own operations by name (registered operations).
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

    // Waiting routines: run now until their first wait; die with this component.
    void StartCoroutine(Routine r);
    void StopAllCoroutines();

    // Calls a registered operation of this component by name. False when it has none.
    bool CallMethod(const std::string& method, const Value& arg = {});

    // Lower runs first (creation, scene start and frame updates).
    virtual int ExecutionOrder() const;

private:
    friend class GameObject;
    friend class Engine;
    using Object::ReleaseHandle;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool dying_ = false;
    // The engine's lists of this component's routines and delayed calls (slot indices).
    int routineHead_ = -1;
    int invokeHead_ = -1;
    // Its place in the engine's update order, and in the list of those waiting to take one.
    int orderAt_ = -1;
    int orderPendingAt_ = -1;
};

}  // namespace dul
