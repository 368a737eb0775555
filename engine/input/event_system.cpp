/*
 * Turns the frame's input events into pointer callbacks on components. Process runs in the input
 * phase, thins out moves and hands the rest to Handle, which offers presses to the interceptors,
 * then raycasts and advances the gesture. The targets found at Down are kept in press_, click_ and
 * drag_ until Up, so later callbacks reach the objects chosen at the press even after the pointer
 * has left them. All callbacks leave through Send and share one PointerEventData, whose position
 * carries over between events.
 */
#include "engine/input/event_system.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/graphic.h"
#include "engine/ui/raycast.h"

namespace dul {
namespace {
}  // namespace

// A repeated call returns the existing service, so Process is not added to the input phase twice
// and events are not handled twice a frame.
EventSystem& EventSystem::Install(Engine& e) {
    if (EventSystem* es = e.FindService<EventSystem>()) return *es;
    EventSystem& es = e.AddService<EventSystem>(e);
    e.AddSystem(Phase::Input, [&es] { es.Process(); });
    return es;
}

EventSystem* EventSystem::Of(Engine& e) { return e.FindService<EventSystem>(); }

// The scale never drops below 1: with the base of 6, 320 dpi gives 12 pixels, while 96 dpi still
// gives 6.
float EventSystem::DragThreshold() const {
    float dpi = engine_.platform().Dpi();
    return baseDragThreshold * std::max(1.f, dpi / 160.f);
}

int EventSystem::AddInterceptor(Interceptor f) {
    interceptors_.emplace_back(nextInterceptor_, std::move(f));
    return nextInterceptor_++;
}
void EventSystem::RemoveInterceptor(int id) {
    std::erase_if(interceptors_, [id](auto& p) { return p.first == id; });
}

GameObject* EventSystem::Raycast(Vec2 screenPx) const {
    Graphic* g = RaycastTop(engine_, screenPx);
    return g ? g->gameObject() : nullptr;
}

// `kind` may combine several bits, and one match is enough. An object whose matching components
// are all disabled is passed over and the climb goes on.
GameObject* FindPointerHandler(GameObject* hit, unsigned kind) {
    for (GameObject* g = hit; g; g = g->parent())
        for (auto& c : g->components())
            if ((c->PointerEvents() & kind) && c->isActiveAndEnabled()) return g;
    return nullptr;
}

// `kind` must be a single bit here, because the switch compares it with whole values; a combined
// mask would call nothing.
void EventSystem::Send(GameObject* target, unsigned kind, PointerEventData& data) {
    if (!target || target->IsDestroyed()) return;
    // Handlers may add or destroy components, so the targets are gathered as refs first and each
    // is checked again just before its call.
    std::vector<Ref<Component>> comps;
    for (auto& c : target->components())
        if (c->PointerEvents() & kind) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        switch (kind) {
            case Component::kPointerDown: c->OnPointerDown(data); break;
            case Component::kPointerUp: c->OnPointerUp(data); break;
            case Component::kPointerClick: c->OnPointerClick(data); break;
            case Component::kBeginDrag: c->OnBeginDrag(data); break;
            case Component::kDrag: c->OnDrag(data); break;
            case Component::kEndDrag: c->OnEndDrag(data); break;
            case Component::kPointerEnter: c->OnPointerEnter(data); break;
            case Component::kPointerExit: c->OnPointerExit(data); break;
            case Component::kInitializePotentialDrag: c->OnInitializePotentialDrag(data); break;
        }
    }
}

void EventSystem::Process() {
    if (!enabled) return;
    // A run of moves within one frame is one move to where the run ends: handlers get at most one
    // drag per frame, whether the device reports motion at 60 Hz or at 1000 Hz.
    const std::vector<InputEvent>& in = engine_.FrameInput();
    for (size_t i = 0; i < in.size(); ++i) {
        // Only adjacent moves merge: Move, Move, Down, Move is handled as the second Move, Down,
        // Move, so the order around presses is kept.
        bool moveFollows = i + 1 < in.size() && in[i + 1].type == InputEvent::Type::Move;
        if (in[i].type == InputEvent::Type::Move && moveFollows) continue;
        Handle(in[i]);
    }
}

// The hovered set is the hit and all its ancestors, so going from a child to its parent exits only
// the child. Exits are sent before enters, and a null hit exits everything.
void EventSystem::UpdateHover(GameObject* hit, PointerEventData& data) {
    std::vector<Ref<GameObject>> now;
    for (GameObject* g = hit; g; g = g->parent()) now.emplace_back(g);
    for (auto& old : hovered_)
        if (std::find(now.begin(), now.end(), old) == now.end())
            if (GameObject* g = old.get()) Send(g, Component::kPointerExit, data);
    for (auto& n : now)
        if (std::find(hovered_.begin(), hovered_.end(), n) == hovered_.end())
            if (GameObject* g = n.get()) Send(g, Component::kPointerEnter, data);
    hovered_ = std::move(now);
}

void EventSystem::Handle(const InputEvent& ev) {
    if (ev.type == InputEvent::Type::KeyDown) return;
    // An overlay that took the press keeps the whole gesture.
    if (ev.type == InputEvent::Type::Down) {
        // Each press decides anew, so a flag left by a gesture that never got its Up cannot
        // swallow this one.
        intercepting_ = false;
        // What stands above the overlays takes its touches before them.
        GameObject* top = Raycast(ev.position);
        bool aboveOverlays = top && top->root()->aboveOverlays;
        for (auto& [id, f] : interceptors_)
            if (!aboveOverlays && f(ev)) {
                // The first interceptor to accept ends the offer; later ones do not see this Down,
                // though the rest of the gesture is passed to all of them.
                intercepting_ = true;
                return;
            }
    } else if (intercepting_) {
        for (auto& [id, f] : interceptors_) f(ev);
        if (ev.type == InputEvent::Type::Up) intercepting_ = false;
        return;
    }

    PointerEventData& d = data_;
    // Measured from the last event that got this far, so merged moves add up: from x 10 through 14
    // to 20 gives a delta of 10.
    d.delta = ev.position - d.position;
    d.position = ev.position;
    d.used = false;
    switch (ev.type) {
        case InputEvent::Type::Down: {
            GameObject* hit = Raycast(ev.position);
            UpdateHover(hit, d);
            pressed_ = true;
            dragging_ = false;
            d.pressPosition = ev.position;
            d.dragging = false;
            // The three targets are searched separately and may differ: a child that handles only
            // the press can sit inside a button that takes the click and a list that takes the
            // drag.
            click_ = FindPointerHandler(hit, Component::kPointerClick);
            GameObject* press = FindPointerHandler(hit, Component::kPointerDown);
            press_ = press ? press : click_.get();
            drag_ = FindPointerHandler(hit, Component::kDrag | Component::kBeginDrag);
            d.pointerPress = press_.get();
            Send(press, Component::kPointerDown, d);
            Send(drag_.get(), Component::kInitializePotentialDrag, d);
            break;
        }
        case InputEvent::Type::Move: {
            if (!pressed_) {
                UpdateHover(Raycast(ev.position), d);
                break;
            }
            UpdateHover(Raycast(ev.position), d);
            Vec2 moved = ev.position - d.pressPosition;
            // Distance is taken from the press point, not the last move, so a slow drag still gets
            // there. With a threshold of 6, an offset of (3, 4) is 5 and waits; (4, 5) is about
            // 6.4 and starts.
            if (!dragging_ && drag_ && std::hypot(moved.x, moved.y) >= DragThreshold()) {
                dragging_ = true;
                d.dragging = true;
                // Another object's drag (a scroll view around a button) takes the gesture: the
                // press lets go now, so the button neither stays down nor clicks.
                if (GameObject* p = press_.get(); p && p != drag_.get()) {
                    Send(p, Component::kPointerUp, d);
                    press_.reset();
                    d.pointerPress = nullptr;
                }
                Send(drag_.get(), Component::kBeginDrag, d);
            }
            // The move that crosses the threshold sends both begin drag and drag.
            if (dragging_) Send(drag_.get(), Component::kDrag, d);
            break;
        }
        case InputEvent::Type::Up: {
            if (!pressed_) break;
            pressed_ = false;
            // If a drag took the gesture, press_ is already empty and Send ignores it, so the
            // object does not get a second pointer up.
            Send(press_.get(), Component::kPointerUp, d);
            GameObject* hit = Raycast(ev.position);
            // Handlers are compared, not raw hits, so lifting over another child of the same
            // button still clicks.
            if (!dragging_ && click_ && FindPointerHandler(hit, Component::kPointerClick) == click_.get())
                Send(click_.get(), Component::kPointerClick, d);
            if (dragging_) Send(drag_.get(), Component::kEndDrag, d);
            dragging_ = false;
            d.dragging = false;
            // A finger that lifts leaves whatever it was over.
            UpdateHover(nullptr, d);
            press_.reset();
            click_.reset();
            drag_.reset();
            d.pointerPress = nullptr;
            break;
        }
        default: break;
    }
}

}  // namespace dul
