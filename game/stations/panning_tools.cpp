#include "game/stations/panning_tools.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace dulcino {
using namespace dul;

// Hidden from creation, before anything in the scene could tap a piece. (A panel that the scene
// data leaves switched off wakes when a piece first shows it: that piece is selected by then.)
void PanningTools::Awake() {
    if (!selectedItem) gameObject()->SetActive(false);
}

void PanningTools::Start() { sfx = Sfx::Find(); }

// The selected piece may leave with the table for the next scene: it goes without its ring.
void PanningTools::OnDestroy() { ShowGlow(selectedItem.get(), false); }

bool PanningTools::shown() const { return gameObject()->activeSelf(); }

// The piece the tools act on: none once it is deleted or undone, also within the frame in which
// that happened (its object only goes at the frame's end).
GameObject* PanningTools::Selected() const {
    GameObject* piece = selectedItem.get();
    return piece && !Engine::Current().DestroyPending(piece) ? piece : nullptr;
}

void PanningTools::Select(GameObject* piece) {
    if (selectedItem.get() == piece) return;
    ShowGlow(selectedItem.get(), false);
    selectedItem = piece;
    ShowGlow(piece, true);
}

void PanningTools::Toggle() { gameObject()->SetActive(!shown()); }
void PanningTools::Hide() { gameObject()->SetActive(false); }

void PanningTools::ShowGlow(GameObject* piece, bool on) {
    if (!piece || glowName.empty()) return;
    if (GameObject* glow = piece->Find(glowName)) glow->SetActive(on);
}

void PanningTools::ButtonSound() {
    if (!sfx) sfx = Sfx::Find();  // a panel first shown this frame has not had its start yet
    if (Sfx* s = sfx.get()) s->PlayButtonSound();
}

void PanningTools::Effect(const AudioClipPtr& clip) {
    if (Sfx* s = sfx.get(); s && clip) s->PlaySoundEffect(clip);
}

// A piece undone by its category meanwhile is gone: its reference reads null, so no tool acts on
// it; delete then only puts the panel away.
void PanningTools::DeleteClicked() {
    ButtonSound();
    GameObject* piece = Selected();
    if (piece) Engine::Current().Destroy(piece);
    selectedItem.reset();
    Hide();
    if (piece) Effect(deleteSound);
}

void PanningTools::RotateLeftClicked() {
    ButtonSound();
    if (GameObject* piece = Selected()) {
        piece->localEulerAngles.z += kTurn;
        Effect(rotateSound);
    }
}

void PanningTools::RotateRightClicked() {
    ButtonSound();
    if (GameObject* piece = Selected()) {
        piece->localEulerAngles.z -= kTurn;
        Effect(rotateSound);
    }
}

// The limits look at x alone; y follows in the same steps. Pieces are flat: depth scale 0.
void PanningTools::ZoomInClicked() {
    ButtonSound();
    GameObject* piece = Selected();
    if (!piece) return;
    Vec3 s = piece->localScale;
    bool grows = s.x < kMaxScale;
    piece->localScale = grows ? Vec3{s.x + kScaleStep, s.y + kScaleStep, 0} : Vec3{s.x, s.y, 0};
    if (grows) Effect(zoomInSound);
}

void PanningTools::ZoomOutClicked() {
    ButtonSound();
    GameObject* piece = Selected();
    if (!piece) return;
    Vec3 s = piece->localScale;
    bool shrinks = s.x > kMinScale;
    piece->localScale = shrinks ? Vec3{s.x - kScaleStep, s.y - kScaleStep, 0} : Vec3{s.x, s.y, 0};
    if (shrinks) Effect(zoomOutSound);
}

DUL_REGISTER(PanningTools) {
    t.field("glowName", &PanningTools::glowName)
        .field("deleteSound", &PanningTools::deleteSound)
        .field("rotateSound", &PanningTools::rotateSound)
        .field("zoomInSound", &PanningTools::zoomInSound)
        .field("zoomOutSound", &PanningTools::zoomOutSound)
        .method("DeleteClicked", &PanningTools::DeleteClicked)
        .method("RotateLeftClicked", &PanningTools::RotateLeftClicked)
        .method("RotateRightClicked", &PanningTools::RotateRightClicked)
        .method("ZoomInClicked", &PanningTools::ZoomInClicked)
        .method("ZoomOutClicked", &PanningTools::ZoomOutClicked);
}

}  // namespace dulcino
