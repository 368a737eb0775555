#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/value.h"

namespace dul {

class GameObject;

// A UI binding list: pressed buttons and event triggers call operations by name.
struct EventBinding {
    Ref<GameObject> target;
    std::string component;  // a registered type name, or "GameObject" for SetActive
    std::string method;
    Value arg;
};

struct EventList {
    std::vector<EventBinding> bindings;
    std::vector<std::function<void()>> listeners;
    void AddListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners.clear(); }
    void Invoke() const;
    bool Empty() const { return bindings.empty() && listeners.empty(); }
};

}  // namespace dul
