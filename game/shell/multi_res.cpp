/*
 * Adapts elements to the device's screen, each component doing it once by itself. MultiRes turns
 * screen pixels over the design resolution into two factors, merges them by its type, and applies
 * them to either the scale or the rect size in Awake. MultiResolutionScript works in Start from
 * the screen's aspect instead, and its scaling step leaves behind the aspect terms that its
 * positioning step reads. Both overwrite the values they start from, so running a step again
 * compounds its effect.
 */
#include "game/shell/multi_res.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace dulcino {
using namespace dul;

namespace {
// The screen in whole pixels, as the device reports it.
void ScreenPixels(int& w, int& h) {
    Vec2 s = Engine::Current().platform().ScreenSize();
    w = int(s.x);
    h = int(s.y);
}
}  // namespace

// ---- MultiRes

float MultiRes::GetMultiResX(float x) {
    int w, h;
    ScreenPixels(w, h);
    // Converting to float first avoids integer division: a 1280-pixel width over a design width of
    // 640 turns x = 1 into 2.
    return float(w) / designResolution.x * x;
}

float MultiRes::GetMultiResY(float y) {
    int w, h;
    ScreenPixels(w, h);
    return float(h) / designResolution.y * y;
}

void MultiRes::Awake() {
    rect = gameObject();
    if (mrComponent == MultiResComponent::Rect) DoMultiResRect();
    else if (mrComponent == MultiResComponent::Scale) DoMultiResScale();
}

// The current scale is already multiplied in. On a 1280 × 1440 screen with scale 1 the factors are
// 2 and 1.5: Min gives 1.5 for both, Max 2, Average 1.75, and Stretch keeps them apart.
Vec2 MultiRes::Factors() const {
    const Vec3 s = gameObject()->localScale;
    const float fx = GetMultiResX(s.x), fy = GetMultiResY(s.y);
    switch (type) {
        case Type::Min: return {std::min(fx, fy), std::min(fx, fy)};
        case Type::Max: return {std::max(fx, fy), std::max(fx, fy)};
        case Type::Average: return {(fx + fy) * 0.5f, (fx + fy) * 0.5f};
        case Type::Stretch: break;
    }
    // Stretch lands here, as would a type value outside the enum.
    return {fx, fy};
}

void MultiRes::DoMultiResScale() {
    Vec2 f = Factors();
    // Assigned, not multiplied, because the factors already contain the old scale.
    gameObject()->localScale = {f.x, f.y, 0};
}

// Here the factors multiply the size, so a width of 100 with factor 2 becomes 200. The local scale
// counts through the factors but is itself left alone.
void MultiRes::DoMultiResRect() {
    Vec2 f = Factors();
    GameObject* r = rect.get() ? rect.get() : gameObject();
    r->sizeDelta = {r->sizeDelta.x * f.x, r->sizeDelta.y * f.y};
}

DUL_REGISTER(MultiRes) {
    // "type" names the component itself in scene data, so the field goes by "mrType" there.
    t.field("mrType", &MultiRes::type)
        .field("mrComponent", &MultiRes::mrComponent)
        .method("DoMultiResScale", &MultiRes::DoMultiResScale)
        .method("DoMultiResRect", &MultiRes::DoMultiResRect);
}

// ---- MultiResolutionScript

void MultiResolutionScript::Start() {
    // Scale must come first: it sets the aspect terms that positioning divides. With scaling off,
    // positioning uses the terms from the scene data.
    if (multiResScale) makeMultiResScale();
    if (multiResPosition) makeMultiResPosition();
}

void MultiResolutionScript::makeMultiResScale() {
    int w, h;
    ScreenPixels(w, h);
    // The quotient of these two products is the screen's aspect over the design's: 768 × 1024
    // gives 1, and 1536 × 1024 gives 2, so a unit scale yields a = 2 and b = 0.5. Multiplying as
    // long long keeps the products from overflowing int.
    designAspectX = float(static_cast<long long>(w) * 1024);
    designAspectY = float(static_cast<long long>(h) * 768);
    const Vec3 s = gameObject()->localScale;
    const float a = s.x * designAspectX / designAspectY;
    const float b = s.y * designAspectY / designAspectX;
    Vec3& scale = gameObject()->localScale;
    // The first flag set wins, in this order. With none set the scale stays, though the aspect
    // terms have still been updated.
    if (multiResStretch) scale = {a, b, 0};
    else if (multiResMaxRatio) scale = {std::max(a, b), std::max(a, b), 0};
    else if (multiResMinRatio) scale = {std::min(a, b), std::min(a, b), 0};
    else if (multiResAvgRatio) scale = {(a + b) * 0.5f, (a + b) * 0.5f, 0};
}

Vec2 MultiResolutionScript::CameraCentre() const {
    const GameObject* cam = HUDCamera.get();
    // The origin serves direct callers of getXVal and getYVal; makeMultiResPosition stops before
    // this when there is no camera.
    return cam ? cam->position().xy() : Vec2{0, 0};
}

// Stretches the distance from the centre by the aspect ratio: with centre 0 and ratio 1.5, x = 100
// moves to 150, while a point on the centre stays.
float MultiResolutionScript::getXVal(float x) const {
    return x + (x - CameraCentre().x) * (designAspectX / designAspectY - 1);
}

// Uses the inverse ratio, so when x spreads out, y draws in.
float MultiResolutionScript::getYVal(float y) const {
    return y + (y - CameraCentre().y) * (designAspectY / designAspectX - 1);
}

void MultiResolutionScript::makeMultiResPosition() {
    // Aspect terms left at zero by the scene data would put the element at NaN, off every screen.
    if (!(designAspectX > 0 && designAspectY > 0) || !std::isfinite(designAspectX / designAspectY)) {
        LogWarning(Format("%s: MultiResolutionScript needs designAspectX and designAspectY above 0 (or "
                          "multiResScale) to reposition; the position is kept",
                          gameObject()->Path().c_str()));
        return;
    }
    if (!HUDCamera.get()) return;  // no camera: no centre to reposition about
    GameObject* go = gameObject();
    Vec3 p = go->localPosition();
    go->SetLocalPosition({getXVal(p.x), getYVal(p.y), p.z});
}

DUL_REGISTER(MultiResolutionScript) {
    t.field("multiResScale", &MultiResolutionScript::multiResScale)
        .field("multiResPosition", &MultiResolutionScript::multiResPosition)
        .field("multiResStretch", &MultiResolutionScript::multiResStretch)
        .field("multiResMaxRatio", &MultiResolutionScript::multiResMaxRatio)
        .field("multiResMinRatio", &MultiResolutionScript::multiResMinRatio)
        .field("multiResAvgRatio", &MultiResolutionScript::multiResAvgRatio)
        .field("designAspectX", &MultiResolutionScript::designAspectX)
        .field("designAspectY", &MultiResolutionScript::designAspectY)
        .field("HUDCamera", &MultiResolutionScript::HUDCamera);
}

}  // namespace dulcino
