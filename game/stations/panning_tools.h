#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/shell/sfx.h"

namespace dulcino {

// The edit tools of the decoration station: one panel (this object) with five buttons that
// delete, turn or resize the piece last tapped. The panel stays where the scene puts it; pieces
// show and hide it (DecorationSubItem) and it starts hidden.
class PanningTools : public dul::Component {
public:
    // --- scene data
    // A child of that name on a piece (a soft ring) is shown while the piece is the one the tools
    // act on, so a child sees which piece that is. Empty: none.
    std::string glowName;
    // Played after the button sound when a tool acts on a piece (none: the button sound alone).
    dul::AudioClipPtr deleteSound, rotateSound, zoomInSound, zoomOutSound;
    // --- run state
    dul::Ref<dul::GameObject> selectedItem;
    dul::Ref<Sfx> sfx;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void DeleteClicked();
    void RotateLeftClicked();
    void RotateRightClicked();
    void ZoomInClicked();
    void ZoomOutClicked();

    // For the pieces.
    void Select(dul::GameObject* piece);
    void Toggle();
    void Hide();
    bool shown() const;
    dul::GameObject* Selected() const;

    static constexpr float kTurn = 5;
    static constexpr float kScaleStep = 0.05f;
    static constexpr float kMaxScale = 1.2f, kMinScale = 0.8f;

private:
    void ButtonSound();
    void Effect(const dul::AudioClipPtr& clip);
    void ShowGlow(dul::GameObject* piece, bool on);
};

}  // namespace dulcino
