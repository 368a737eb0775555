/*
 * Builds move tweens from named arguments. MoveTo and MoveBy both go through Move, which warns
 * about unknown keys, gathers the end values and a mask of the coordinates named, makes the tween,
 * and then adds delay, easing and the completion call. The arguments are read during the call, so
 * changing them later does not affect the tween.
 */
#include "engine/tween/hash_tween.h"

#include <algorithm>
#include <cctype>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace dul {

struct HashTweenAccess {
    static const std::vector<std::pair<std::string, Value>>& Entries(const TweenArgs& a) {
        return a.entries_;
    }
};

TweenArgs& TweenArgs::Set(const std::string& key, Value v) {
    // Set compares keys exactly while Find ignores case, so setting "X" beside an existing "x"
    // adds a second entry, and that later one is found.
    for (auto& [k, val] : entries_)
        if (k == key) {
            val = std::move(v);
            return *this;
        }
    entries_.emplace_back(key, std::move(v));
    return *this;
}

const Value* TweenArgs::Find(const std::string& key) const {
    // Keys are matched without regard to case, as the scripts that use them write them both ways.
    auto same = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    // Searched from the back, so the last of several entries for one key counts.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (same(it->first, key)) return &it->second;
    return nullptr;
}

namespace {
// Written in lower case because Move lowers each key before looking it up here.
const char* const kKnown[] = {
    "x",     "y",        "z",          "position",         "islocal",         "time",
    "delay", "easetype", "oncomplete", "oncompletetarget", "oncompleteparams"};

std::string Lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

Tween Move(GameObject* go, const TweenArgs& args, bool relative) {
    const char* what = relative ? "MoveBy" : "MoveTo";
    if (!go) {
        LogWarning(std::string("HashTween::") + what + " without an object; nothing moves");
        return {};
    }
    for (auto& [k, v] : HashTweenAccess::Entries(args))
        if (std::find(std::begin(kKnown), std::end(kKnown), Lower(k)) == std::end(kKnown))
            LogWarning(Format("HashTween::%s on %s: unknown argument \"%s\" skipped", what,
                              go->Path().c_str(), k.c_str()));

    Vec3 to{0, 0, 0};
    uint8_t axes = 0;
    if (const Value* p = args.Find("position")) {
        to = p->AsVec3();
        // Bits 1, 2 and 4 stand for x, y and z. Single coordinates are read afterwards and
        // override: position (1, 2, 3) with y 5 gives (1, 5, 3), while y alone gives mask 2 and
        // leaves x and z as they are.
        axes = 7;
    }
    const char* names[3] = {"x", "y", "z"};
    float* comps[3] = {&to.x, &to.y, &to.z};
    for (int j = 0; j < 3; ++j)
        if (const Value* v = args.Find(names[j])) {
            *comps[j] = v->AsFloat();
            axes |= uint8_t(1 << j);
        }

    const Value* local = args.Find("islocal");
    bool isLocal = local && local->AsBool();
    const Value* time = args.Find("time");
    float duration = time ? time->AsFloat() : 1.f;

    // Nothing named: a move that holds still, so the completion call still comes on time.
    Tween t = axes == 0 ? Tweens::DelayedCall(duration, {}, go)
              : isLocal ? Tweens::LocalMoveAxes(go, to, axes, duration)
                        : Tweens::MoveAxes(go, to, axes, duration);
    // Set while the tween has not started, since the amounts are added to the position at its
    // start.
    if (relative) t.SetRelative();
    if (const Value* d = args.Find("delay")) t.SetDelay(d->AsFloat());
    if (const Value* e = args.Find("easetype")) {
        Ease ease;
        if (ParseEase(e->AsString(), ease))
            t.SetEase(ease);
        else
            LogWarning(Format("HashTween::%s: unknown easetype \"%s\"; linear", what, e->AsString().c_str()));
    }
    if (const Value* oc = args.Find("oncomplete")) {
        std::string method = oc->AsString();
        const Value* tgt = args.Find("oncompletetarget");
        // A Ref rather than a plain pointer, because the object may be destroyed before the move
        // ends; the callback tests for that.
        Ref<GameObject> target(tgt ? tgt->AsGameObject() : go);
        const Value* pv = args.Find("oncompleteparams");
        Value param = pv ? *pv : Value{};
        t.OnComplete([target, method, param] {
            GameObject* g = target.get();
            if (!g) return;  // the object that was to hear of it is gone
            if (!SendMessage(g, method, param))
                LogWarning(Format("HashTween: %s has no operation \"%s\" for oncomplete", g->Path().c_str(),
                                  method.c_str()));
        });
    }
    return t;
}
}  // namespace

namespace HashTween {
Tween MoveTo(GameObject* go, const TweenArgs& args) {
    return Move(go, args, false);
}
Tween MoveBy(GameObject* go, const TweenArgs& args) {
    return Move(go, args, true);
}
}  // namespace HashTween

}  // namespace dul
