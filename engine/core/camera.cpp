/*
 * Converts between screen pixels and world points around the camera object's position, and keeps
 * the engine's camera list in step with enabling, from which the main camera is picked.
 */
#include "engine/core/camera.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace dul {

DUL_REGISTER(Camera) {}

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    // The cast relies on `cameras_` holding nothing but Camera objects, as OnEnable adds them.
    return static_cast<Camera*>(Engine::Current().MainCamera());
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Engine& e = Engine::Current();
    Vec3 c = gameObject()->position();
    Vec2 s = e.platform().ScreenSize();
    float k = e.CanvasScale();
    // At scale 2 on a screen 800 wide, pixel 500 lies (500 - 400) / 2 = 50 units right of the
    // camera.
    return {c.x + (screen.x - s.x * 0.5f) / k, c.y + (screen.y - s.y * 0.5f) / k, c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Engine& e = Engine::Current();
    Vec3 c = gameObject()->position();
    Vec2 s = e.platform().ScreenSize();
    float k = e.CanvasScale();
    return {(world.x - c.x) * k + s.x * 0.5f, (world.y - c.y) * k + s.y * 0.5f, world.z - c.z};
}

void Camera::OnEnable() { Engine::Current().cameras_.push_back(Ref<Component>(this)); }

void Camera::OnDisable() {
    Ref<Component> me(this);
    // References that have gone null are dropped too.
    std::erase_if(Engine::Current().cameras_, [&](const Ref<Component>& r) { return r == me || !r; });
}

}  // namespace dul
