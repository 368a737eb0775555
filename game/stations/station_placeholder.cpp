/*
 * Offers the next button without animation as the scene starts, plus a back button when backScene
 * is not empty.
 */
#include "game/stations/station_placeholder.h"

#include "engine/core/registry.h"

namespace dulcino {

void StationPlaceholder::OnStart() {
    ShowNext(nextScene, false);
    if (!backScene.empty()) ShowBack(backScene);
}

DUL_REGISTER(StationPlaceholder) {
    t.base("Station").field("nextScene", &StationPlaceholder::nextScene).field("backScene", &StationPlaceholder::backScene);
}

}  // namespace dulcino
