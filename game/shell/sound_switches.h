#pragma once
#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "game/shell/sfx.h"

namespace dulcino {

// The music and sound switches shared by the main menu and the settings menu.
struct SwitchButton {
    dul::Image* image = nullptr;
    dul::SpritePtr onSprite, offSprite;
};

// Writes "Mfx" (0 ↔ 1), shows the matching sprite and stops the music or starts it from the
// beginning. Without a music channel only the key and the picture change.
void MusicClicked(Sfx* sfx, const SwitchButton& music, dul::AudioSource* gameMusic);
// Writes "Sfx" (0 ↔ 1), shows the matching sprite, then clicks: heard only when just turned on.
void SoundClicked(Sfx* sfx, const SwitchButton& sound);
// At start: the off sprites where a switch is exactly 1; other values keep the scene's sprites.
void ShowSwitchSprites(const SwitchButton& music, const SwitchButton& sound);

// The long-lived music object: found by the tag "Music", else made from "Prefabs/Music", named
// "Music", kept across loads and started unless music is off. Its channel, or null.
dul::AudioSource* EnsureMusic();

}  // namespace dulcino
