/*
 * Runs one category of decorations: its button fills the grid with numbered thumbnails, and a
 * pressed thumbnail passes its number to ApplyItem. That number also picks the picture, so names,
 * paths and choices all count from 1. ApplyItem swaps a picture, adds a piece or takes the newest
 * one away, then tells its listeners through additionalEvent.
 */
#include "game/stations/decoration_item.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace dulcino {
using namespace dul;

namespace {
void ShowPicture(GameObject* go, const std::string& path, bool nativeSize) {
    Image* img = go ? go->GetComponent<Image>() : nullptr;
    if (!img) return;
    // The sprite goes in first, because the native size is taken from it.
    img->SetSprite(Resources::LoadSprite(path));
    if (nativeSize) img->SetNativeSize();
}
}  // namespace

// Nothing is put between resourcesPath and folderName, so a slash there has to come with
// resourcesPath: "A/" and "B" with 3 give "A/B/Thumbs/3".
std::string DecorationItem::ThumbPath(int n) const {
    return resourcesPath + folderName + "/Thumbs/" + std::to_string(n);
}
std::string DecorationItem::ImagePath(int n) const {
    return resourcesPath + folderName + "/Images/" + std::to_string(n);
}

void DecorationItem::Start() {
    sfx = Sfx::Find();
    if (Button* b = gameObject()->GetComponent<Button>()) {
        Ref<DecorationItem> self(this);
        b->onClick.AddListener([self] {
            if (DecorationItem* d = self.get()) d->ShowSubItems();
        });
    }
    // Saved before the first ShowSubItems, which moves the grid back to this place so that a new
    // category starts unscrolled.
    if (GameObject* grid = subItemsGrid.get()) subItemsGridPos = grid->anchoredPosition();
    if (showOnStart) ShowSubItems();
}

void DecorationItem::ShowSubItems() {
    GameObject* grid = subItemsGrid.get();
    if (!grid) return;
    if (grid->childCount() > 0 && grid->GetChild(0)->name == std::to_string(itemCode)) return;
    if (Sfx* s = sfx.get()) s->PlayButtonSound();
    grid->SetAnchoredPosition(subItemsGridPos);
    Engine& e = Engine::Current();
    for (GameObject* old : grid->children()) e.Destroy(old);
    GameObject* element = gridElement.get();
    // By now the old thumbnails are cleared, so without a template the grid stays empty.
    if (!element) return;
    Ref<DecorationItem> self(this);
    for (int n = 1; n <= subItemsCount; ++n) {
        GameObject* thumb = e.Clone(element, grid, true);
        if (!thumb) return;
        // The template is kept switched off, so its copy has to be switched on.
        thumb->SetActive(true);
        thumb->name = std::to_string(n);
        ShowPicture(thumb, ThumbPath(n), true);
        if (Button* b = thumb->GetComponent<Button>())
            b->onClick.AddListener([self, n] {
                if (DecorationItem* d = self.get()) d->ApplyItem(n);
            });
    }
}

void DecorationItem::ApplyItem(int num) {
    // Only a replacing category ignores a repeated choice. In an adding one the same number again
    // means another piece.
    if (num == selectedSubItemNum && isReplaceable) return;
    // Stored before the event at the end, as listeners read the choice from here.
    selectedSubItemNum = num;
    if (Sfx* s = sfx.get()) s->PlaySoundEffect(itemSound);
    GameObject* target = respectiveItem.get();
    if (isReplaceable) {
        if (target) {
            ShowPicture(target, ImagePath(num), false);
            target->SetActive(true);
        }
    } else if (num == 1 && canUndo) {
        // Thumbnail 1 stands for undo and places nothing: after 2, 3 and then 1, only the piece
        // from 2 is left. With no pieces the sound and the event still come.
        if (!subItemsList.empty()) {
            // A piece deleted with the edit tools leaves its entry here: it reads null, and
            // removing it changes nothing on the cake.
            GameObject* last = subItemsList.back().get();
            subItemsList.pop_back();
            if (last) Engine::Current().Destroy(last);
        }
    } else if (target) {
        Engine& e = Engine::Current();
        if (GameObject* piece = e.Clone(target, target->parent(), true)) {
            piece->SetPosition(target->position());
            piece->SetActive(true);
            // A piece takes its own picture's size, while a replaced object above keeps the size
            // it has in the scene.
            ShowPicture(piece, ImagePath(num), true);
            // Added at the end, where undo looks for the newest.
            subItemsList.emplace_back(piece);
        }
    }
    additionalEvent.Invoke();
}

DUL_REGISTER(DecorationItem) {
    // ApplyItem is registered by name too, so a choice can come from outside the grid.
    t.field("itemCode", &DecorationItem::itemCode)
        .field("subItemsCount", &DecorationItem::subItemsCount)
        .field("isReplaceable", &DecorationItem::isReplaceable)
        .field("canUndo", &DecorationItem::canUndo)
        .field("folderName", &DecorationItem::folderName)
        .field("resourcesPath", &DecorationItem::resourcesPath)
        .field("subItemsGrid", &DecorationItem::subItemsGrid)
        .field("gridElement", &DecorationItem::gridElement)
        .field("respectiveItem", &DecorationItem::respectiveItem)
        .field("showOnStart", &DecorationItem::showOnStart)
        .field("itemSound", &DecorationItem::itemSound)
        .field("additionalEvent", &DecorationItem::additionalEvent)
        .method("ApplyItem", &DecorationItem::ApplyItem);
}

}  // namespace dulcino
