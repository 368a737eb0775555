#pragma once
#include <vector>

namespace dul {
class GameObject;
class TweenManager {
public:
    void Step(double dt, double unscaledDt) {}
    void Clear() {}
};
}  // namespace dul
