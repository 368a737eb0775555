#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "game/shell/sfx.h"

namespace dulcino {

// The maker's other games: a button whose icon cycles every 0.85 s slides a panel up into view;
// the panel's list of game buttons opens each game's store page; its close button slides it back
// down, and the list is back at its start the next time.
class MoreGamesScript : public dul::Component {
public:
    dul::Ref<dul::GameObject> moreGamesUI;
    dul::Ref<dul::GameObject> scroll;  // the list's content, moved by its scroll view
    dul::Ref<dul::Image> moregamesImage;
    std::vector<dul::SpritePtr> icons;
    dul::Vec2 scrollRectPos;
    int iconSprNum = 0;
    dul::Ref<Sfx> sfx;

    void Start() override;

    void MoreGamesClicked();
    // `link` is the store page itself, or the name of the setting that holds it.
    void GameClicked(const std::string& link);
    void CloseClicked();
    void ChangeButtonIcon();
};

}  // namespace dulcino
