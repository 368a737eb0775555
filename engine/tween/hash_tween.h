#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/value.h"
#include "engine/tween/tween.h"

namespace dul {

// Named arguments of a hash tween, in any order:
//   HashTween::MoveTo(button, {{"x", x + step}, {"islocal", true}, {"time", 0.25f}, {"easetype",
//   "easeInBack"},
//                              {"oncomplete", "HideButton"}, {"oncompletetarget", bar}, {"oncompleteparams",
//                              button}});
//
// Keys: "x", "y", "z" (one coordinate each; only the named ones change), "position" (all three),
// "islocal" (local position instead of world; default false), "time" (seconds, default 1),
// "delay" (seconds, default 0), "easetype" (a name such as "linear", "easeOutBack"; default linear),
// "oncomplete" (an operation called by name when the move ends), "oncompletetarget" (the object
// whose components get that call; default the moved object), "oncompleteparams" (its argument).
// An unknown key or easing is logged once and skipped.
class TweenArgs {
  public:
    TweenArgs() = default;
    TweenArgs(std::initializer_list<std::pair<std::string, Value>> list) : entries_(list) {}

    TweenArgs& Set(const std::string& key, Value v);
    const Value* Find(const std::string& key) const;

  private:
    std::vector<std::pair<std::string, Value>> entries_;
    friend struct HashTweenAccess;
};

namespace HashTween {
// Moves the named coordinates to the given values.
Tween MoveTo(GameObject* go, const TweenArgs& args);
// Moves the named coordinates by the given amounts (added to where they are when the move starts).
Tween MoveBy(GameObject* go, const TweenArgs& args);
}  // namespace HashTween

}  // namespace dul
