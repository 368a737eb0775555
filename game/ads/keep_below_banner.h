#pragma once
#include "engine/core/component.h"

namespace dulcino {

// Keeps a UI object that stands near the top of the screen clear of the banner: while a banner
// shows along the top edge and would cover the object's rect, the object moves down until its top
// edge is `gap` canvas units below the banner; without one it stands where the scene put it.
class KeepBelowBanner : public dul::Component {
public:
    float gap = 8;

    void Start() override;
    void Update() override;

private:
    dul::Vec2 rest_;
};

}  // namespace dulcino
