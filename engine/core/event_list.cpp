/*
 * Fires a list's handlers: first the named bindings in order, each resolved to an object and
 * component only when its turn comes, then the plain listeners.
 */
#include "engine/core/event_list.h"

#include "engine/core/gameobject.h"
#include "engine/core/log.h"

namespace dul {

void EventList::Invoke() const {
    // Copies: a handler may change the list (or destroy its owner) while it runs.
    auto bindings_copy = bindings;
    auto listeners_copy = listeners;
    for (auto& b : bindings_copy) {
        GameObject* g = b.target.get();
        // Null once the target is destroyed, which an earlier handler in this same loop may have
        // done.
        if (!g) continue;
        if (b.component == "GameObject") {
            if (b.method == "SetActive") g->SetActive(b.arg.AsBool());
            continue;
        }
        Component* c = g->GetComponentByTypeName(b.component);
        if (!c) {
            // Keyed by path, component and method, so repeated presses don't repeat the warning.
            LogOnce(LogLevel::Warning, "binding:" + g->Path() + b.component + b.method,
                    Format("%s has no %s for %s", g->Path().c_str(), b.component.c_str(), b.method.c_str()));
            continue;
        }
        c->CallMethod(b.method, b.arg);
    }
    for (auto& f : listeners_copy) f();
}

}  // namespace dul
