#pragma once
#include <string>

#include "game/stations/station.h"

namespace dulcino {

// Stands in for a station that is not built yet, so the whole line of scenes can be walked: at
// scene start the settings bar offers the next button for `nextScene` (without its fanfare) and,
// if `backScene` is given, the back button for it. No item is ever taken.
class StationPlaceholder : public Station {
public:
    std::string nextScene;
    std::string backScene;

protected:
    void OnStart() override;
    bool OnDrop(Item*, dul::GameObject*) override { return false; }
};

}  // namespace dulcino
