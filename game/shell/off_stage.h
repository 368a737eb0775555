#pragma once
#include "engine/core/component.h"
#include "engine/core/gameobject.h"

namespace dulcino {

// An object that waits beside the stage, out of sight on every screen: ingredients before they
// slide onto the counter and after their pair has left. Its place in the scene data is its
// waiting place on the 640-unit-wide stage (e.g. x 470); on a wider screen it waits just beyond
// the screen's edge on the same side instead, and while it waits it follows the edge when the
// window is resized. Only its x changes.
class OffStage : public dul::Component {
public:
    float margin = 24;  // canvas units between the screen's edge and the nearest drawn part

    void Awake() override;
    void Update() override;

    // The local x to send the object to so it waits out of sight (never nearer the centre than its
    // scene place); from when it arrives there, it is kept out of sight.
    float Park();
    bool waiting() const;

    // Where `go` waits out of sight on `designX`'s side: its OffStage's place if it has one,
    // else `designX` itself.
    static float ParkX(dul::GameObject* go, float designX);

private:
    float WaitingX() const;
    float designX_ = 0;
    float parkedAt_ = 0;
    dul::Vec2 screen_;
};

}  // namespace dulcino
