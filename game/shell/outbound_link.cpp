/*
 * Opens a link once AskParent agrees, keeping a copy for the wait.
 */
#include "game/shell/outbound_link.h"

#include "engine/core/engine.h"
#include "game/shell/parental_gate.h"

namespace dulcino {

void OpenOutboundLink(const std::string& url) {
    AskParent([url] { dul::Engine::Current().platform().OpenURL(url); });
}

}  // namespace dulcino
