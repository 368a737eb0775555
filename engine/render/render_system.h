#pragma once
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/drawlist.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace dul {

// Draws the hierarchy each frame (Phase::Draw): every enabled graphic adds itself to the frame's
// DrawList with its world matrix, overlays (ads, toasts) follow, and the renderer, if one is set,
// turns the list into pixels at once, so end-of-frame routines can read the drawn frame back.
class RenderSystem {
public:
    // Hooks into the engine's draw phase; one per engine, gone with the engine.
    static RenderSystem& Install(Engine& e);
    static RenderSystem* Of(const Engine& e);
    explicit RenderSystem(Engine& e) : engine_(e) {}

    // Null: frames are built but not drawn (captures come out black). Not owned.
    void SetRenderer(Renderer* r);
    Renderer* renderer() const { return renderer_; }

    // Makes the pictures of scene `name` (and of the templates it holds) ready before it opens;
    // the work starts on the next frame, off the frame loop, so it never lengthens this one.
    // `standby`: a scene that may open at any moment from a button (the loading scene): held
    // ready while another scene is on screen, without its pictures' textures (Renderer::Standby).
    void PrepareScene(const std::string& name, bool standby = false);
    // A picture an overlay draws over whatever scene is open (an ad banner): made ready with every
    // scene, and kept through scene changes.
    void ShowOverScenes(const std::string& picture);
    // Pictures a scene's code shows in place of ones its file names, as the player's choices stand
    // when it is prepared (the final scene shows the background chosen at the decoration station):
    // pairs of the file's picture and the one shown instead. Asked each time the scene is prepared.
    using Swaps = std::vector<std::pair<std::string, std::string>>;
    void SetSceneSwaps(const std::string& scene, std::function<Swaps()> swaps);
    // Pictures the scene on screen is about to show though its file does not name them (a
    // full-screen ad at the end of a wait), each drawn at a size in canvas units: made in the
    // background from the next frame on, for this scene only, and held outside picture memory
    // until a frame first draws them; they go with the scene.
    void PrepareOnScreen(const std::vector<std::pair<std::string, Vec2>>& pictures);

    // Drawn after the scene, in the order added, in canvas units, under the roots marked
    // aboveOverlays. May add or remove overlays.
    int AddOverlay(std::function<void(DrawList&)> f);
    void RemoveOverlay(int id);

    // What the draw phase runs: build the frame, then render it.
    void DrawFrame();
    // The scene (hierarchy order) and the overlays, appended to `out`; `sceneEnd` gets the number
    // of commands in `out` once the scene under the overlays is in.
    void BuildDrawList(DrawList& out, size_t* sceneEnd = nullptr) const;
    const DrawList& frame() const { return list_; }  // the last built frame
    long long framesDrawn() const { return frames_; }
    RenderView View() const;

    // Copies the w × h screen pixels at (x, y) (from the bottom left) of the last drawn frame into
    // `into` at (dx, dy) (from its bottom left). Pixels the renderer cannot give stay black, with
    // one log line; false then.
    bool ReadPixels(int x, int y, int w, int h, Texture& into, int dx = 0, int dy = 0);
    // A new RGB texture of the frame's w × h pixels from the bottom left.
    TexturePtr Capture(int w, int h);
    // The same, of the game alone, as a device's own screen capture sees it: without what the
    // platform draws over it (ads, toasts, the gate). Draws the scene alone once more for it, then
    // the whole frame again, so what is on the screen does not change.
    TexturePtr CaptureScene(int w, int h);

private:
    void SceneOpened(const std::string& name);
    // Scene files do not change during a run: each is looked through once (by the scene before
    // it, off the frame that opens it).
    const std::vector<ScenePicture>& PicturesOf(const std::string& name);
    // What a scene shows: its file's pictures with its swaps made, the overlays' pictures and,
    // for a scene still to come, those of the objects carried into it (kept through scene loads).
    std::vector<ScenePicture> WithExtras(const std::string& scene, bool carried);
    std::unordered_map<std::string, std::function<Swaps()>> swaps_;
    std::vector<ScenePicture> overScenes_;
    std::vector<std::string> preparedNext_;  // since the scene on screen opened
    std::unordered_map<std::string, std::vector<ScenePicture>> scenePictures_;
    Engine& engine_;
    Renderer* renderer_ = nullptr;
    std::vector<std::pair<int, std::function<void(DrawList&)>>> overlays_;
    int nextOverlay_ = 1;
    DrawList list_;
    size_t sceneCmds_ = 0;  // commands of list_ under the overlays
    long long frames_ = 0;
    std::vector<std::string> toPrepare_;
    std::vector<std::string> standby_;
    std::vector<ScenePicture> onScreen_;  // asked for by the scene onScreenScene_
    std::string onScreenScene_;
    std::string opened_;
    bool openedPending_ = false;
    long long prepareAfter_ = 0;
};

// Screen capture on the current engine, for end-of-frame routines: the drawn frame's w × h
// pixels from the bottom left as a new RGB texture (black without a renderer).
TexturePtr CaptureScreen(int w, int h);
// The game alone, without the overlays (RenderSystem::CaptureScene).
TexturePtr CaptureScene(int w, int h);

}  // namespace dul
