/*
 * Flips the music and sound preferences, keeps the switch pictures in step with them, and provides
 * the music object that outlives scene loads.
 */
#include "game/shell/sound_switches.h"

#include "engine/core/engine.h"

namespace dulcino {
using namespace dul;

static void Show(const SwitchButton& b, bool off) {
    if (b.image) b.image->SetSprite(off ? b.offSprite : b.onSprite);
}

void MusicClicked(Sfx* sfx, const SwitchButton& music, AudioSource* gameMusic) {
    if (sfx) sfx->PlayButtonSound();
    Prefs& p = PlayerPrefs();
    // Any non-zero value counts as off, so a stored 2 flips to 0, which is on.
    p.SetInt("Mfx", p.GetInt("Mfx", 0) == 0 ? 1 : 0);
    bool off = p.GetInt("Mfx", 0) != 0;
    Show(music, off);
    if (!gameMusic) return;
    if (off) {
        gameMusic->Stop();
    } else {
        gameMusic->Stop();
        gameMusic->Play();
    }
}

void SoundClicked(Sfx* sfx, const SwitchButton& sound) {
    // The key is written before the click is played, because PlayButtonSound reads it again: 1 to
    // 0 is heard, 0 to 1 is silent.
    Prefs& p = PlayerPrefs();
    p.SetInt("Sfx", p.GetInt("Sfx", 0) == 0 ? 1 : 0);
    Show(sound, p.GetInt("Sfx", 0) != 0);
    if (sfx) sfx->PlayButtonSound();
}

void ShowSwitchSprites(const SwitchButton& music, const SwitchButton& sound) {
    if (PlayerPrefs().GetInt("Mfx", 0) == 1 && music.image) music.image->SetSprite(music.offSprite);
    if (PlayerPrefs().GetInt("Sfx", 0) == 1 && sound.image) sound.image->SetSprite(sound.offSprite);
}

// Only the name is set here, so the prefab itself must carry the tag, or the next call would make
// a second object. One that already exists is returned without being restarted.
AudioSource* EnsureMusic() {
    Engine& e = Engine::Current();
    GameObject* music = e.FindWithTag("Music");
    if (!music) {
        music = e.Instantiate(Resources::LoadPrefab("Prefabs/Music"));
        if (!music) return nullptr;
        e.DontDestroyOnLoad(music);
        music->name = "Music";
        if (PlayerPrefs().GetInt("Mfx", 0) == 0)
            if (auto* src = music->GetComponent<AudioSource>()) src->Play();
    }
    return music->GetComponent<AudioSource>();
}

}  // namespace dulcino
