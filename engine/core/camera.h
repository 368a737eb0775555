#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace dul {

// The scene's view: an orthographic camera looking down the z axis, whose object's world position
// is the world point at the screen's centre. Every scene of the game has one, "Main Camera"
// (Prefabs/MainCamera, at z -100, so a point 100 in front of it lies on the canvas plane). The
// engine's screen ↔ world conversions and its drawing follow the main camera: the enabled one
// tagged "MainCamera", else the first enabled one; without any the view is centred at the origin.
class Camera : public Component {
public:
    static Camera* main();

    // Screen pixels (from the bottom left) and a depth in front of the camera → a world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // A world point → screen pixels, and its depth in front of the camera as z.
    Vec3 WorldToScreenPoint(Vec3 world) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace dul
