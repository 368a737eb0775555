#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace dul {

// A scroll view. The finger drags `content` (usually a child of `viewport`, which carries a
// RectMask2D so only what lies inside shows and takes the pointer); the content's anchored
// position is the scroll position. A fling glides on and slows down (`inertia`,
// `decelerationRate`); at the edges the content either stretches and springs back (Elastic, in
// about `elasticity` seconds), stops hard (Clamped) or goes anywhere (Unrestricted). Content
// smaller than the viewport rests where its pivot puts it (a list with its pivot at the top rests
// at the top). Scene data numbers movementType 0, 1, 2 as listed.
//
// A press on a button inside the content that moves past the event system's drag threshold
// becomes a scroll and the button does not click; a tap still clicks. A child that handles drags
// itself (an item) keeps its drag. The viewport needs a graphic that takes the pointer (a clear
// Image) for presses between the content's pieces to scroll.
//
// Motion runs in the engine's layout phase, after the frame's layouts, on unscaled time by
// default: a list under the finger keeps gliding while the game is frozen (time scale 0).
class ScrollRect : public Component {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<GameObject> content;
    Ref<GameObject> viewport;  // null: this object's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // spring-back softness, seconds: 0.1 is back in about 0.3 s
    bool inertia = true;
    float decelerationRate = 0.135f;  // part of the glide speed left after one second
    bool useUnscaledTime = true;
    EventList onValueChanged;         // after the content moved

    // --- scroll position
    Vec2 contentAnchoredPosition() const;
    // A jump: stops any glide or spring. So does setting the content's anchored position directly.
    void SetContentAnchoredPosition(Vec2 p);
    // 0..1 per axis: 0 with the content's left (bottom) edge at the viewport's, 1 with its right
    // (top) edge at the viewport's. 0 on an axis where the content is no larger than the viewport;
    // setting it there changes nothing. Reading and setting bring layouts up to date first.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 n);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    Vec2 velocity() const { return velocity_; }  // content units per second
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool dragging() const { return dragging_; }

    // How far the content would have to move to sit inside its bounds (zero when it does).
    Vec2 OutOfBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    unsigned PointerEvents() const override;
    void OnInitializePotentialDrag(PointerEventData&) override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;

    // One step of glide and spring; the layout phase calls it with the frame's time.
    void Advance(double unscaledDt, double scaledDt);

private:
    struct Bounds {
        Vec2 min, max;
    };
    struct Sample {
        double t;
        Vec2 pos;
    };
    GameObject* View() const;
    bool Viewed(Bounds& view, Bounds& cont) const;  // both in the content's parent space
    Vec2 OffsetFor(Vec2 anchored) const;
    Vec2 PointerInParent(Vec2 screenPx) const;
    void Write(Vec2 p);
    void NoticeOutsideMove();
    double Clock() const;

    Vec2 velocity_{0, 0};
    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_;
    std::vector<Sample> samples_;
    Vec2 written_{0, 0};
    bool haveWritten_ = false;
};

}  // namespace dul
