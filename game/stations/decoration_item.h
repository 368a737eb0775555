#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "game/shell/sfx.h"

namespace dulcino {

// One category of the decoration station, on its button. Pressing the button fills the scrolling
// grid with the category's thumbnails; a thumbnail applies its piece: a replacing category swaps
// the picture of one object (the background, the cream), an adding category puts a new movable
// piece on the cake each time, and with canUndo its first thumbnail takes the newest one away.
//
// Pictures come from resourcesPath + folderName + "/Thumbs/" + n and "/Images/" + n.
class DecorationItem : public dul::Component {
public:
    // --- scene data
    int itemCode = 0;  // never a thumbnail's number: pressing the shown category rebuilds it
    int subItemsCount = 0;
    bool isReplaceable = false;
    bool canUndo = false;
    std::string folderName;
    std::string resourcesPath;
    dul::Ref<dul::GameObject> subItemsGrid;    // the scroll view's content, a grid layout
    dul::Ref<dul::GameObject> gridElement;     // one thumbnail: image and button, switched off
    dul::Ref<dul::GameObject> respectiveItem;  // the replaced object, or the piece template
    bool showOnStart = false;
    dul::AudioClipPtr itemSound;
    dul::EventList additionalEvent;  // after every accepted choice
    // --- run state
    int selectedSubItemNum = 0;
    dul::Ref<Sfx> sfx;
    dul::Vec2 subItemsGridPos;
    std::vector<dul::Ref<dul::GameObject>> subItemsList;  // pieces added here, oldest first

    void Start() override;

    void ApplyItem(int num);

    std::string ThumbPath(int n) const;
    std::string ImagePath(int n) const;

private:
    void ShowSubItems();
};

}  // namespace dulcino
