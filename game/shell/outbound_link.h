#pragma once
#include <string>

namespace dulcino {

// Every way out of the game to a page outside it (the store, the maker's social page, the other
// games, a tap on an ad) goes through here, behind the parental gate (parental_gate.h): the link
// opens only once a grown-up has passed it, or at once with the setting "parentalGate" off.
void OpenOutboundLink(const std::string& url);

}  // namespace dulcino
