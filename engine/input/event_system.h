#pragma once
#include <functional>
#include <vector>

#include "engine/core/engine.h"

namespace dul {

// Routes the one pointer to the topmost raycast target under it (the last drawn graphic that
// takes input), as pointer down / begin drag / drag / up / click / enter / exit. Up goes to the
// object that got the down, when the finger lifts or when a drag handler other than it (a scroll
// view around a button) takes the gesture; a click needs down and up on the same object and no
// drag between. The drag goes to the nearest object up from the hit that handles drags, so an
// item that drags itself keeps its drag inside a scroll view. Moves are taken once per frame, at
// the last position the frame reported, so a drag handler sees one drag per frame with motion.
class EventSystem {
public:
    // Installs the event system into the engine's input phase. One per engine.
    static EventSystem& Install(Engine& e);
    static EventSystem* Of(Engine& e);

    // Screen-space drag threshold in pixels, for a 160 dpi screen; scaled with the screen's dpi.
    float baseDragThreshold = 6;
    float DragThreshold() const;

    // Something drawn above the scene (ads, toasts) may take an event first: return true to
    // consume it.
    using Interceptor = std::function<bool(const InputEvent&)>;
    int AddInterceptor(Interceptor f);
    void RemoveInterceptor(int id);

    // The object that takes the pointer at a screen point (null if none).
    GameObject* Raycast(Vec2 screenPx) const;
    bool pressed() const { return pressed_; }
    GameObject* currentPress() const { return press_.get(); }
    // Disables all pointer routing (a frozen game still routes: this is an explicit switch).
    bool enabled = true;

    explicit EventSystem(Engine& e) : engine_(e) {}
    void Process();

private:
    void Handle(const InputEvent& ev);
    void Send(GameObject* target, unsigned kind, PointerEventData& data);
    void UpdateHover(GameObject* hit, PointerEventData& data);

    Engine& engine_;
    std::vector<std::pair<int, Interceptor>> interceptors_;
    int nextInterceptor_ = 1;
    bool pressed_ = false, dragging_ = false, intercepting_ = false;
    Ref<GameObject> press_, click_, drag_;
    std::vector<Ref<GameObject>> hovered_;
    PointerEventData data_;
};

// The first object from `hit` up through its ancestors with a component that handles `kind`.
GameObject* FindPointerHandler(GameObject* hit, unsigned kind);

}  // namespace dul
