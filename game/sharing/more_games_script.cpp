/*
 * Cycles the icon of a button and slides a panel of links in and out. Opening and closing both
 * kill the panel's running tween before starting their own, so the last press wins. The panel
 * turns inactive only when a slide out runs to its end, and the list's scroll position, saved in
 * Start, is put back at the same moment.
 */
#include "game/sharing/more_games_script.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "game/shell/outbound_link.h"

namespace dulcino {
using namespace dul;

namespace {
constexpr float kIconTime = 0.85f;
constexpr float kSlideTime = 0.5f;
constexpr float kOpenY = 0, kClosedY = -950;
}  // namespace

void MoreGamesScript::Start() {
    if (GameObject* s = scroll.get()) scrollRectPos = s->anchoredPosition();
    sfx = Sfx::Find();
    InvokeRepeating("ChangeButtonIcon", 0, kIconTime);
}

void MoreGamesScript::ChangeButtonIcon() {
    if (icons.empty()) return;
    // Steps before it shows, wrapping at the end: with 3 icons the calls show 1, 2, 0, 1. A single
    // icon stays at 0.
    iconSprNum = iconSprNum < int(icons.size()) - 1 ? iconSprNum + 1 : 0;
    if (Image* img = moregamesImage.get()) img->SetSprite(icons[size_t(iconSprNum)]);
}

void MoreGamesScript::MoreGamesClicked() {
    if (Sfx* s = sfx.get()) s->PlayButtonSound();
    GameObject* panel = moreGamesUI.get();
    if (!panel) return;
    // A press while it is still sliding away: the slide in replaces it, so the panel stays up.
    Tweens::Kill(panel);
    panel->SetActive(true);
    Tweens::LocalMoveY(panel, kOpenY, kSlideTime).SetEase(Ease::OutExpo);
}

void MoreGamesScript::GameClicked(const std::string& link) {
    if (Sfx* s = sfx.get()) s->PlayButtonSound();
    // Anything with "://" is used as it stands; other text is looked up as a setting name, and a
    // name without a value ends in the warning below.
    std::string url = link.find("://") == std::string::npos ? Settings::GetString(link, "") : link;
    if (url.empty()) {
        LogWarning(Format("more games: no store link for \"%s\"", link.c_str()));
        return;
    }
    OpenOutboundLink(url);
}

void MoreGamesScript::CloseClicked() {
    if (Sfx* s = sfx.get()) s->PlayButtonSound();
    GameObject* panel = moreGamesUI.get();
    if (!panel) return;
    Tweens::Kill(panel);
    Ref<MoreGamesScript> self(this);
    Ref<GameObject> panelRef(panel);
    // Opening again during the slide kills this tween, so the panel is not hidden and the list
    // keeps its place.
    Tweens::LocalMoveY(panel, kClosedY, kSlideTime).SetEase(Ease::OutExpo).OnComplete([self, panelRef] {
        if (GameObject* p = panelRef.get()) p->SetActive(false);
        if (MoreGamesScript* m = self.get())
            if (GameObject* s = m->scroll.get()) s->SetAnchoredPosition(m->scrollRectPos);
    });
}

DUL_REGISTER(MoreGamesScript) {
    t.field("moreGamesUI", &MoreGamesScript::moreGamesUI)
        .field("scroll", &MoreGamesScript::scroll)
        .field("moregamesImage", &MoreGamesScript::moregamesImage)
        .field("icons", &MoreGamesScript::icons)
        .method("MoreGamesClicked", &MoreGamesScript::MoreGamesClicked)
        .method("GameClicked", &MoreGamesScript::GameClicked)
        .method("CloseClicked", &MoreGamesScript::CloseClicked)
        .method("ChangeButtonIcon", &MoreGamesScript::ChangeButtonIcon);
}

}  // namespace dulcino
