/*
 * Turns the hierarchy and the registered overlays into a draw list each frame, hands it to the
 * renderer, and tells the renderer which pictures to make ready for the current and coming scenes.
 * Requests to prepare pictures are queued in members and carried out by the frame step, so they
 * can be made before a renderer is attached. The last list is kept after drawing, which lets a
 * capture draw the scene again without its overlays. Captures read back from the renderer and give
 * a black picture when there is nothing to read.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/graphic.h"
#include "engine/core/log.h"
#include "engine/render/draw_order.h"

namespace dul {
namespace {
// Turns the draw-order walk into draw commands. The raycast flag is dropped because it matters to
// the pointer, not to pixels.
struct ListBuilder : DrawVisitor {
    DrawList& out;
    explicit ListBuilder(DrawList& o) : out(o) {}
    void OnGraphic(Graphic& g, const Affine& world, float alpha, bool) override { g.Draw(out, world, alpha); }
    void OnPushClip(const Rect& r) override { out.PushClip(r); }
    void OnPopClip() override { out.PopClip(); }
};
}  // namespace

// A repeated call returns the existing service, so the frame step is not added twice. Both
// callbacks hold a reference to the service, which must outlive them.
RenderSystem& RenderSystem::Install(Engine& e) {
    if (RenderSystem* rs = e.FindService<RenderSystem>()) return *rs;
    RenderSystem& rs = e.AddService<RenderSystem>(e);
    e.AddSystem(Phase::Draw, [&rs] { rs.DrawFrame(); });
    // The scene that opens starts its pictures at its first frame.
    e.AddSceneLoadedListener([&rs](const std::string& name) { rs.SceneOpened(name); });
    return rs;
}

RenderSystem* RenderSystem::Of(const Engine& e) { return e.FindService<RenderSystem>(); }

int RenderSystem::AddOverlay(std::function<void(DrawList&)> f) {
    overlays_.emplace_back(nextOverlay_, std::move(f));
    return nextOverlay_++;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](auto& p) { return p.first == id; });
}

RenderView RenderSystem::View() const {
    return {engine_.platform().ScreenSize(), engine_.CanvasScale(), engine_.ViewCentre()};
}

// Appends to `out` without clearing it. `sceneEnd` receives the number of commands before the
// first overlay, which is where CaptureScene cuts the list.
void RenderSystem::BuildDrawList(DrawList& out, size_t* sceneEnd) const {
    ListBuilder b(out);
    WalkDrawOrder(engine_, b, RootSet::UnderOverlays);
    if (sceneEnd) *sceneEnd = out.cmds.size();
    auto overlays = overlays_;  // an overlay may remove itself
    for (auto& [id, f] : overlays) f(out);
    WalkDrawOrder(engine_, b, RootSet::AboveOverlays);
}

// A newly attached renderer has been told nothing yet, so the standby names are repeated to it and
// the active scene is announced again at the next frame.
void RenderSystem::SetRenderer(Renderer* r) {
    renderer_ = r;
    if (r)
        for (auto& n : standby_) r->Standby(n);
    if (r && !engine_.ActiveSceneName().empty()) SceneOpened(engine_.ActiveSceneName());
}

void RenderSystem::SceneOpened(const std::string& name) {
    // Told to the renderer at the scene's first drawing, when what it prepares next is known too.
    opened_ = name;
    // Stays set until a frame is drawn with a renderer. If two scenes open before that, only the
    // later one is announced.
    openedPending_ = true;
}

// The search runs once per scene name and its result is kept. WithExtras works on a copy, so swaps
// never alter the stored list.
const std::vector<ScenePicture>& RenderSystem::PicturesOf(const std::string& name) {
    auto it = scenePictures_.find(name);
    if (it == scenePictures_.end()) it = scenePictures_.emplace(name, FindScenePictures(name)).first;
    return it->second;
}

// Without a renderer the picture is only remembered; WithExtras adds it to each scene prepared
// later.
void RenderSystem::ShowOverScenes(const std::string& picture) {
    for (auto& p : overScenes_)
        if (p.sprite->path == picture) return;
    if (!Resources::SpriteExists(picture)) return;
    SpritePtr s = Resources::LoadSprite(picture);
    if (s->missing) return;
    overScenes_.push_back({s, true, false});
    overScenes_.back().listed = true;
    // The scene on screen and those already prepared to follow it show it too.
    if (!renderer_) return;
    std::vector<ScenePicture> one{overScenes_.back()};
    if (!engine_.ActiveSceneName().empty()) renderer_->Prepare(engine_.ActiveSceneName(), one, View(), true);
    for (auto& n : preparedNext_) renderer_->Prepare(n, one, View(), false);
}

void RenderSystem::SetSceneSwaps(const std::string& scene, std::function<Swaps()> swaps) {
    if (swaps) swaps_[scene] = std::move(swaps);
    else swaps_.erase(scene);
}

// Builds the list to prepare: the scene's own pictures with swaps applied, then those shown over
// scenes, then, if `carried`, those of objects that survive the scene change. The first entry for
// a path wins.
std::vector<ScenePicture> RenderSystem::WithExtras(const std::string& scene, bool carried) {
    std::vector<ScenePicture> out = PicturesOf(scene);
    if (auto it = swaps_.find(scene); it != swaps_.end()) {
        // The file's picture is not made: the one shown in its place is, where it stood.
        for (auto& [from, to] : it->second()) {
            if (from == to || !Resources::SpriteExists(to)) continue;
            SpritePtr s = Resources::LoadSprite(to);
            if (s->missing) continue;
            for (auto& p : out)
                if (p.sprite->path == from) p.sprite = s;
        }
        std::unordered_set<std::string> once;
        // A swap can make two entries the same: with A and B listed and A swapped for B, the list
        // holds B twice, and only the first is kept.
        std::erase_if(out, [&](const ScenePicture& p) { return !once.insert(p.sprite->path).second; });
    }
    std::unordered_set<std::string> seen;
    for (auto& p : out) seen.insert(p.sprite->path);
    auto add = [&](const SpritePtr& s) {
        if (s && !s->missing && seen.insert(s->path).second) {
            out.push_back({s, true, false});
            out.back().listed = true;
        }
    };
    for (auto& p : overScenes_) add(p.sprite);
    if (carried) {
        // A carried object may travel switched off (out of the loading scene's sight) and is
        // switched on where it arrives; what is off below it (a layer the player never chose)
        // stays off there, so it is named only: made when it shows, not with the scene.
        std::vector<Graphic*> graphics;
        for (GameObject* root : engine_.Roots()) {
            if (!root->dontDestroyOnLoad) continue;
            graphics.clear();
            root->GetComponentsInChildren<Graphic>(graphics, true);
            for (Graphic* g : graphics) {
                bool on = g->enabled();
                // Climbs from the graphic's object and stops before the root, so the root's own
                // switch is not consulted: a root that is off with its child on still counts as
                // on.
                for (GameObject* o = g->gameObject(); on && o && o != root; o = o->parent()) on = o->activeSelf();
                if (on) {
                    add(g->sprite);
                } else if (g->sprite && !g->sprite->missing && seen.insert(g->sprite->path).second) {
                    out.push_back({g->sprite, false, false});
                }
            }
        }
    }
    return out;
}

// Requests add up while the same scene is active; those left from another scene are dropped first.
void RenderSystem::PrepareOnScreen(const std::vector<std::pair<std::string, Vec2>>& pictures) {
    if (onScreenScene_ != engine_.ActiveSceneName()) onScreen_.clear();
    onScreenScene_ = engine_.ActiveSceneName();
    for (auto& [path, size] : pictures) {
        if (!Resources::SpriteExists(path)) continue;
        SpritePtr s = Resources::LoadSprite(path);
        if (s->missing) continue;
        onScreen_.push_back({s, true, false});
        onScreen_.back().listed = true;
        onScreen_.back().drawnSize = size;
        onScreen_.back().untilDrawn = true;
    }
    // Frame count at the request. If it is 10, the next frame raises the count to 11, which is not
    // above 10 + 1; the one after reaches 12 and does the work. PrepareScene shares this mark, so
    // a new request of either kind delays both queues.
    prepareAfter_ = frames_;
}

// A name is queued once however often it is asked for. Standby names are also kept for good, so
// SetRenderer can repeat them to a later renderer.
void RenderSystem::PrepareScene(const std::string& name, bool standby) {
    if (standby && std::find(standby_.begin(), standby_.end(), name) == standby_.end()) {
        standby_.push_back(name);
        if (renderer_) renderer_->Standby(name);
    }
    if (std::find(toPrepare_.begin(), toPrepare_.end(), name) == toPrepare_.end()) toPrepare_.push_back(name);
    prepareAfter_ = frames_;
}

void RenderSystem::DrawFrame() {
    list_.Clear();
    BuildDrawList(list_, &sceneCmds_);
    if (renderer_ && openedPending_) {
        openedPending_ = false;
        // The queued names are passed along but stay queued; their pictures are prepared further
        // down, in this frame or a later one.
        renderer_->SceneChanged(opened_, toPrepare_);
        preparedNext_.clear();
        renderer_->Prepare(opened_, WithExtras(opened_, false), View(), true);
    }
    if (renderer_) renderer_->Render(list_, View());
    ++frames_;
    // Asked for in an earlier frame: looked up after this one is drawn.
    if (renderer_ && !onScreen_.empty() && frames_ > prepareAfter_ + 1) {
        // If the scene has changed since the request, its pictures are dropped unprepared.
        if (onScreenScene_ == engine_.ActiveSceneName())
            renderer_->Prepare(onScreenScene_, onScreen_, View(), true);
        onScreen_.clear();
    }
    if (renderer_ && !toPrepare_.empty() && frames_ > prepareAfter_ + 1) {
        // The queue is emptied before the loop because a swap callback run by WithExtras may ask
        // for another scene, which then waits for a later frame.
        auto names = std::move(toPrepare_);
        toPrepare_.clear();
        for (auto& n : names)
            if (n != engine_.ActiveSceneName()) {
                renderer_->Prepare(n, WithExtras(n, true), View(), false);
                preparedNext_.push_back(n);
            }
    }
}

// Copies a screen area into `into` at `dx`, `dy`. A width of 90 at `dx` 30 in a texture 100 wide
// is cut to 70. An area with nothing left, or a negative offset, returns false and leaves the
// texture untouched.
bool RenderSystem::ReadPixels(int x, int y, int w, int h, Texture& into, int dx, int dy) {
    // Only the part that fits in the destination is copied.
    w = std::min(w, into.width - dx);
    h = std::min(h, into.height - dy);
    if (w <= 0 || h <= 0 || dx < 0 || dy < 0) return false;
    // Zeroed so that a capture without a renderer or before the first frame still writes black
    // over the area.
    std::vector<uint8_t> rgb(size_t(w) * h * 3, 0);
    bool ok = false;
    if (!renderer_) {
        LogOnce(LogLevel::Warning, "render:capture-none", "screen capture without a renderer: the picture is black");
    } else if (frames_ == 0) {
        LogOnce(LogLevel::Warning, "render:capture-early", "screen capture before the first frame: the picture is black");
    } else {
        ok = renderer_->ReadPixels(x, y, w, h, rgb.data());
        if (!ok)
            LogOnce(LogLevel::Warning, "render:capture-failed",
                    Format("screen capture of %dx%d at (%d, %d) failed: the picture is black", w, h, x, y));
    }
    int bpp = into.BytesPerPixel();
    // `dy` counts up from the bottom edge: with a height of 100, `dy` 10 and `h` 20, the first row
    // written is 70 and the last 89, leaving ten rows below.
    int top = into.height - dy - h;  // destination rows run from the top
    for (int row = 0; row < h; ++row) {
        uint8_t* dst = into.pixels.data() + size_t(top + row) * into.Pitch() + size_t(dx) * bpp;
        const uint8_t* src = rgb.data() + size_t(row) * w * 3;
        if (bpp == 3) {
            std::memcpy(dst, src, size_t(w) * 3);
        } else {
            // The pixels read have three channels, so a four-channel destination gets full alpha.
            for (int i = 0; i < w; ++i) {
                dst[i * 4 + 0] = src[i * 3 + 0];
                dst[i * 4 + 1] = src[i * 3 + 1];
                dst[i * 4 + 2] = src[i * 3 + 2];
                dst[i * 4 + 3] = 255;
            }
        }
    }
    into.Apply();
    return ok;
}

// The result of the read is ignored: the caller gets the texture even when the capture failed.
TexturePtr RenderSystem::Capture(int w, int h) {
    auto t = Texture::Create(w, h);
    ReadPixels(0, 0, w, h, *t);
    return t;
}

// Draws only the commands before the overlays, captures, then draws the full list again so the
// renderer ends on the complete frame. When nothing follows the scene's commands, say 40 of 40, a
// plain capture gives the same picture without the extra drawing.
TexturePtr RenderSystem::CaptureScene(int w, int h) {
    if (!renderer_ || frames_ == 0 || sceneCmds_ >= list_.cmds.size()) return Capture(w, h);
    DrawList scene;
    scene.cmds.assign(list_.cmds.begin(), list_.cmds.begin() + std::ptrdiff_t(sceneCmds_));
    // Copied whole because text commands refer to this array by index.
    scene.texts = list_.texts;
    renderer_->Render(scene, View());
    TexturePtr t = Capture(w, h);
    renderer_->Render(list_, View());
    return t;
}

// Without the render service this falls through to CaptureScreen, which logs once and returns a
// newly created texture.
TexturePtr CaptureScene(int w, int h) {
    Engine& e = Engine::Current();
    if (auto* rs = RenderSystem::Of(e)) return rs->CaptureScene(w, h);
    return CaptureScreen(w, h);
}

TexturePtr CaptureScreen(int w, int h) {
    Engine& e = Engine::Current();
    if (auto* rs = RenderSystem::Of(e)) return rs->Capture(w, h);
    LogOnce(LogLevel::Warning, "render:capture-none", "screen capture without a renderer: the picture is black");
    return Texture::Create(w, h);
}

}  // namespace dul
