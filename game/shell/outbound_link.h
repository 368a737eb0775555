#pragma once
#include <string>

namespace dulcino {

// Every way out of the game to a page outside it (the store, the maker's social page, the other
// games) goes through here, so whatever must stand before leaving the game stands in one place.
void OpenOutboundLink(const std::string& url);

}  // namespace dulcino
