#pragma once
#include "engine/core/component.h"
#include "engine/core/gameobject.h"

namespace dulcino {

// Rescales an element, or resizes its rect, by the ratio between the screen's pixels and a
// design resolution, once, when the element is created. The factors are in screen pixels: our
// canvas already fits its 640 × 960 units to the screen, so under a canvas these factors add to
// that fit (see game/stations/README.md for what to use in scenes).
class MultiRes : public dul::Component {
public:
    enum class Type { Min = 0, Max = 1, Average = 2, Stretch = 3 };
    enum class MultiResComponent { Scale = 0, Rect = 1 };

    Type type = Type::Min;
    MultiResComponent mrComponent = MultiResComponent::Scale;
    dul::Ref<dul::GameObject> rect;  // the element's own rect, taken at creation
    static inline dul::Vec2 designResolution{640, 960};  // shared by every instance

    // (screen width in pixels ÷ design width) × x, and the same for heights.
    static float GetMultiResX(float x);
    static float GetMultiResY(float y);

    void Awake() override;
    void DoMultiResScale();
    void DoMultiResRect();

private:
    // The two factors from the current local scale, combined by `type`.
    dul::Vec2 Factors() const;
};

// Rescales and repositions an element by the screen's aspect relative to a 768 × 1024 design,
// once, at scene start; the centre of repositioning is `HUDCamera`'s world position.
class MultiResolutionScript : public dul::Component {
public:
    bool multiResScale = false;
    bool multiResPosition = false;
    bool multiResStretch = false;
    bool multiResMaxRatio = false;
    bool multiResMinRatio = false;
    bool multiResAvgRatio = false;
    float designAspectX = 0;
    float designAspectY = 0;
    dul::Ref<dul::GameObject> HUDCamera;

    void Start() override;
    float getXVal(float x) const;
    float getYVal(float y) const;

private:
    void makeMultiResScale();
    void makeMultiResPosition();
    dul::Vec2 CameraCentre() const;
};

}  // namespace dulcino
