#include "game/shell/outbound_link.h"

#include "engine/core/engine.h"

namespace dulcino {

void OpenOutboundLink(const std::string& url) { dul::Engine::Current().platform().OpenURL(url); }

}  // namespace dulcino
