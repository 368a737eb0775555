#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/renderer.h"
#include "platform/sdl/sub_buffer.h"
#include "platform/sdl/svg_raster.h"

namespace dulsdl {

struct QuadFill;

// The DrawList drawn with SDL_Renderer: quads through SDL_RenderGeometry (consecutive quads of one
// texture in one call), clips as clip rects, texts through SDL2_ttf. A window is drawn straight
// into its back buffer, the view letterboxed in it; offscreen, frames go into a target texture of
// the view's size, which stays readable. A window's frame is drawn into such a target only when
// it is read back (captures, --shot).
//
// Pictures: SVGs are rasterised on the shared raster pool at the pixel size they are shown at,
// cropped to what is on screen, and cached by file; plain one-colour pictures are drawn as
// untextured quads, small pictures share atlas pages. Scenes are prepared ahead (Prepare); at a
// scene change what neither the new scene nor the scenes prepared for next need goes, as long as
// what stays is over the byte budget.
// A quad drawn upright at its texture's own size, one texel to a pixel within a pixel across its
// span (a background rasterised at the size it is shown): moved by under half a pixel so its
// texels land on whole pixels, and true; any other quad (turned, flipped, scaled) stays as it is:
// false.
bool SnapToTexels(SDL_Vertex (&quad)[4], int texW, int texH);

// Where a quad of a draw list lands in the window as it is drawn: its corners in window pixels,
// their colours and picture coordinates; true when that alone decides its pixels (moved onto whole
// pixels), so two commands placed alike draw alike.
using PlaceQuad = std::function<bool(const dul::DrawCmd&, SDL_Vertex (&)[4])>;
// Most rects a frame's damage is kept in: each is one more pass over the draw list.
constexpr size_t kMaxDamageRects = 4;
// What differs between the window drawn from `before` and drawn from `after` through the same view:
// the old and new bounds of every command that changed, outset a little for filtering, cut to
// `area`, merged where they lie close, in at most kMaxDamageRects rects (none: nothing changed).
// False when the commands cannot tell (the lists differ in length, a clip or a text changed): the
// whole window.
bool FrameDamage(const dul::DrawList& before, const dul::DrawList& after, const PlaceQuad& place, SDL_Rect area,
                 std::vector<SDL_Rect>& out);

// How far a quad's corners may move from where the window shows them and still count as still
// (about what snapping an upright picture to whole pixels allows): a slow pulse or sway then
// redraws when it has moved a pixel, not every frame.
constexpr float kStillPixels = 1.0f;
// Puts back in `next` every quad of `shown` that `next` only moved by less than kStillPixels at each
// corner (same picture, colours and picture coordinates) and that overlaps nothing that moved more,
// so the frame draws it where it already is. Lists of different lengths are left as they are.
void HoldStill(const dul::DrawList& shown, dul::DrawList& next, const PlaceQuad& place);

class SdlRenderer : public dul::Renderer {
public:
    // Takes ownership of `r`, and of `surface` for an offscreen renderer. `window`: the window the
    // renderer draws to (null offscreen).
    SdlRenderer(SDL_Renderer* r, SDL_Window* window, SDL_Surface* surface = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;

    void Render(const dul::DrawList& list, const dul::RenderView& view) override;
    dul::Vec2 FrameSize() const override { return {float(frameW_), float(frameH_)}; }
    bool ReadPixels(int x, int y, int w, int h, uint8_t* rgb) override;
    void Present() override;
    void Prepare(const std::string& scene, const std::vector<dul::ScenePicture>& pictures,
                 const dul::RenderView& view, bool current) override;
    void SceneChanged(const std::string& scene, const std::vector<std::string>& comingNext) override;
    // A standby scene's large pictures are parked while another scene is on screen: each held as a
    // compressed copy of its raster, made by the worker that rasterised it, with no texture. A
    // frame that draws one, and the scene's first frame, make their textures again from the
    // copies (decompressed side by side on the raster pool), which takes a few milliseconds
    // where a raster takes tens; when the scene is left they are parked again.
    void Standby(const std::string& scene) override;
    size_t TextureBytes() const override;

    // Starts the pictures of a scene on the raster pool before any renderer exists (a window and its
    // renderer take long to come up), to be drawn at `pixelsPerUnit` on a view of `canvas` units;
    // the next renderer made takes them over.
    static void PrepareAhead(const std::vector<dul::ScenePicture>& pictures, float pixelsPerUnit, dul::Vec2 canvas);

    // Saves the last drawn frame as a PNG file; false (one log line) on failure.
    bool SavePng(const std::string& file);

    SDL_Renderer* sdl() const { return r_; }
    SDL_Texture* frameTexture() const { return frame_; }
    // The texture a picture is drawn with when shown at `pixelsPerUnit` (null: placeholder or a
    // plain colour), rasterised now if need be, and where in it the picture lies.
    SDL_Texture* PictureTexture(const dul::Sprite& s, float pixelsPerUnit, SDL_FRect* uv = nullptr);
    // Makes `frame` the draw target of the view's size, for drawing of one's own (benchmarks).
    void BeginFrame(const dul::RenderView& view);
    // One line per picture held: path, bytes, pixels per unit, crop, atlas page; then pages, texts.
    std::string CacheReport() const;
    // Whether a texture of this renderer has no transparent pixel (drawn without blending at full
    // alpha).
    bool Opaque(SDL_Texture* t) const { return opaque_.count(t) > 0; }
    // Waits for every picture being prepared (benchmarks, tests).
    void FinishPreparing();
    // Bytes of the compressed copies parked pictures are held as.
    size_t ParkedBytes() const;
    // Spoils every parked picture's copy, as a copy that no longer decompresses (tests).
    void SpoilParkedCopies();

    // One SDL_RenderGeometry call as made, with the blend mode and filtering it was drawn with.
    struct GeometryCall {
        SDL_Texture* tex = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        std::vector<SDL_Vertex> verts;
        std::vector<int> indices;
    };
    // Appends every geometry call of the frames drawn from now on to `into` (null: off), so a
    // benchmark can make the very same calls through raw SDL.
    void RecordGeometry(std::vector<GeometryCall>* into) { record_ = into; }

    struct Stats {
        int quads = 0, texts = 0, geometryCalls = 0, copies = 0, rasterised = 0, textureSwitches = 0;
        int waited = 0;  // pictures this frame had to wait for
        int fills = 0;   // quads filled by our own code, not SDL's
        int restored = 0;  // parked pictures made again from their copies
    };
    const Stats& lastFrameStats() const { return stats_; }
    // On the software renderer, upright quads are drawn as (scaled) copies, many times faster
    // than its triangles; off, everything goes through SDL_RenderGeometry.
    void SetSoftwareCopies(bool on) { softwareCopies_ = on; }
    // Offscreen on the software renderer, quads of pictures and flat quads are filled by our own
    // code, in bands of rows across the raster pool (SDL blends on one thread, its triangles
    // several times slower still); off, SDL draws them. Texts always go through SDL.
    void SetSoftwareFills(bool on) { softwareFills_ = on; }
    // A picture shown larger than its raster is drawn from that raster while a sharper one is made
    // in the background (on, windows); off, it is rasterised before the frame is drawn
    // (offscreen, so every frame of a scripted run comes out the same).
    void SetBackgroundUpgrades(bool on) { backgroundUpgrades_ = on; }
    // Frames whose draw list is the previous one's are not drawn again (windows): false then.
    bool lastFrameDrawn() const { return frameDrawn_; }
    void SetSkipUnchanged(bool on) { skipUnchanged_ = on; }
    // The window's contents were lost (uncovered): the next frame is drawn whatever it holds.
    void Expose() { exposed_ = true; }
    // Whether Present waits for the display's refresh (with vsync). A window whose back buffer
    // stays as drawn gets only what changed copied to the screen (from its second frame on), which
    // does not wait: its loop paces itself.
    bool PresentWaitsForRefresh() const { return !subBuffer_; }
    // The rects of the window the last drawn frame put on screen (all of it unless only parts
    // changed).
    const std::vector<SDL_Rect>& lastDamage() const { return presentRects_; }
    // Bytes kept, at a scene change, of pictures that several scenes show but that neither the
    // new scene nor the next ones need.
    static constexpr size_t kKeepBudget = 8u << 20;
    // And kept only while all that stays takes no more than this.
    static constexpr size_t kLiveBudget = 36'000'000;
    // What a frame that needs more room may take at most: past it, what only a scene to follow
    // needs is lent until that frame's pictures are gone.
    static constexpr size_t kPeakBudget = 40'000'000;

private:
    struct Picture {
        std::string path, file;
        dul::Vec2 size;
        SDL_Texture* tex = nullptr;  // its own, or the atlas page's
        int page = -1;               // atlas page, -1: its own texture
        SDL_Rect area{0, 0, 0, 0};   // where it lies in tex
        int texW = 0, texH = 0;      // tex's size
        int fullW = 0, fullH = 0;    // the whole picture's raster at q
        SDL_Rect crop{0, 0, 0, 0};   // the part of that raster it was made for (what shows)
        SDL_Rect held{0, 0, 0, 0};   // what its texture holds of that raster
        float q = 0;                 // pixels per unit it was rasterised at
        bool failed = false, bitmap = false, flat = false, opaque = false;
        bool cropChecked = false, whole = false;  // whole: shown in ways no crop holds
        bool quarter = false;  // its raster is its top-left quarter, drawn four times turned
        bool hollow = false;   // its texture holds what lies around `hole`, drawn as a plain quad
        bool trimmed = false;  // its texture holds `held`, less the clear borders of its crop
        SDL_Rect hole{0, 0, 0, 0};  // in its raster's pixels
        SDL_Color holeColour{0, 0, 0, 0}, holeColourBottom{0, 0, 0, 0};  // its top and bottom rows
        int holeSegmentRows = 0;
        bool listed = false;  // shown by code: kept though no frame drew it yet
        bool untilDrawn = false;  // its finished raster waits for a frame that draws it (larger)
        bool plain = false;  // drawn in ways only a plain raster gives (turned picture coordinates)
        SDL_Color flatColour{255, 255, 255, 255};
        RasterPool::Ticket job;
        std::string jobScene;             // the job was started for
        std::vector<std::string> scenes;  // that prepared or drew it since it was made
        std::vector<std::string> drawnIn;  // every scene that drew it
        std::vector<std::string> entryIn;  // every scene that drew it in its first frames
        float shownAt = 0, shownQ = 0;     // the largest scale it was shown at, at view scale shownAt
        // Its needs above its raster (see TrackGrowth): the frame last seen and its largest need,
        // the need of the frame before, frames in a row above the raster, the top of the last few.
        long long needFrame = -1, recentTopFrame = 0;
        float frameNeed = 0, lastNeed = 0, recentTop = 0;
        int overFrames = 0;
        bool rising = false;
        long long lastUsed = 0;
        // Its raster compressed, as the worker made it (a standby scene's large picture): parked
        // while it has no texture, made again from it.
        PackedPixels packed;
    };
    struct Page {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;  // as wide as its widest shelf
        int live = 0;  // pictures on it
    };
    struct Uploaded {
        std::weak_ptr<dul::Texture> owner;
        SDL_Texture* tex = nullptr;
        int version = -1;
        long long lastUsed = 0;
    };
    struct TextImage {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
    };
    struct Resolved {
        SDL_Texture* tex = nullptr;
        bool placeholder = false;
        bool flat = false;
        SDL_Color colour{255, 255, 255, 255};
        const Picture* pic = nullptr;
    };

    Picture& Entry(const dul::Sprite& s);
    float ScaleFor(const dul::Sprite& s, float pixelsPerUnit, bool growing) const;
    float ShownScale(const dul::DrawCmd& c) const;
    void Submit(Picture& p, float q, SDL_Rect crop, int priority, const std::string& scene);
    // Rasterised again as it was last held: at its scale, cropped as it was.
    void SubmitAsHeld(Picture& p, int priority, const std::string& scene);
    // A texture of `surf` (one the software fill can read where it draws), null on failure.
    SDL_Texture* TextureFrom(SDL_Surface* surf);
    void Harvest(bool all);
    void WaitFor(Picture& p);
    bool Install(Picture& p, const RasterPool::Ticket& t, bool placed = false);
    void Drop(Picture& p);
    // Puts the small pictures of a batch of finished rasters on atlas pages of their own.
    void PackAtlas(std::vector<std::pair<Picture*, RasterPool::Ticket>>& batch);
    void CompactPages();
    void Evict(const std::vector<std::string>& keep, const std::string& opened);
    // Whether `p` is a large picture `scene` drew but not in its first frames.
    bool OnlyLater(const Picture& p, const std::string& scene) const;
    void DropUndrawn();
    void PrepareFrame(const dul::DrawList& list);
    void TrackGrowth(Picture& p);
    // Frees room for the large pictures of `drawn` (this frame's) that are not made yet.
    void MakeRoom(const std::vector<Picture*>& drawn, size_t uploads, const std::vector<uint64_t>& newUploads);
    // Makes again what MakeRoom lent once a frame shows none of what it was lent for.
    void GiveBack(const std::vector<Picture*>& drawn, const std::vector<uint64_t>& uploads);
    std::vector<std::pair<std::string, std::string>> lent_;  // picture, the scene it is kept for
    std::vector<std::string> lentFor_;
    std::vector<uint64_t> lentForUploads_;
    // Drops the scene's atlas pages it no longer draws; returns `held` less what they held.
    size_t DropUndrawnPages(size_t held);
    // Drops, while `held` and `want` are over the live budget, large pictures no scene on screen
    // or prepared names; returns `held` less what they held.
    size_t DropLeftovers(size_t held, size_t want);
    // A large picture held whole on its own texture that this frame does not draw: one that can go.
    bool Spare(const Picture& p) const;
    // Shown by no scene but the one on screen.
    bool OnlyThisScene(const Picture& p) const;
    // What a picture on a texture of its own holds.
    static size_t HeldBytes(const Picture& p);
    // Drops the spare pictures `which` picks, the longest unused first, until `held` + `want` is
    // within the live budget; what is held then.
    size_t DropOldestUntil(size_t held, size_t want, const std::function<bool(const Picture&)>& which);
    void WaitForFrame(const dul::DrawList& list);
    // Shown by standby scenes alone (none yet counts too).
    bool StandbyOnly(const Picture& p) const;
    static bool Parked(const Picture& p) { return !p.tex && !p.packed.empty() && !p.failed && !p.flat; }
    // Makes the textures of parked pictures again from their copies, decompressed side by side;
    // one whose copy fails loses it (one log line) and is rasterised again as before.
    void Unpark(const std::vector<Picture*>& which);
    // At a scene change: a standby scene's large pictures the new scene does not show are parked;
    // one without a copy (made before its scene was on standby) is rasterised again with one.
    void ParkStandby(const std::string& opened);
    // Textures of pictures dropped at a scene change, kept until its first frame has made its
    // parked pictures again: one of the same size and kind is filled, not made anew (a background
    // left for another of the screen's size: no fresh memory to fault in and clear).
    std::vector<SDL_Texture*> spareTextures_;
    bool keepDropped_ = false;
    SDL_Texture* TakeSpareTexture(int w, int h, Uint32 format, int access);
    void FreeSpareTextures();
    std::vector<std::string> standby_;
    std::vector<std::string> toUnpark_;  // named by the scene just opened, made at its first frame
    // Which raster pixels of `p` the quad shows on screen; false when it cannot tell (turned).
    bool VisiblePixels(const dul::DrawCmd& c, const Picture& p, SDL_Rect& out) const;
    Resolved Resolve(const dul::DrawCmd& c);
    SDL_Texture* Upload(const dul::Texture& t);
    void DrawList(const dul::DrawList& list);
    void DrawTextCmd(const dul::DrawText& t);
    TTF_Font* Font(int px, bool bold);
    // A quad of a quarter-raster picture, as the four quarters it shows, each turned onto the
    // raster; false when its picture coordinates do not run along its sides.
    bool EmitQuarters(const SDL_Vertex (&quad)[4], const Picture& p);
    void FilterFor(SDL_Texture* tex, bool nearest);
    // A quad of a quarter-raster picture filled straight into the frame's surface in one pass,
    // each pixel folded onto the quarter it shows (software, offscreen), recorded to be drawn with
    // the frame's other fills. False when it cannot (another target, a texture it cannot read,
    // not a parallelogram of one colour); the quad then goes through SDL.
    bool FillQuarters(const SDL_Vertex (&quad)[4], const Picture& p);
    // Where a quad lands in the frame, as our fill draws it, from picture coordinates on a W × H
    // texture (0: a flat quad); false when it cannot (not a parallelogram of one colour), and
    // `empty` when nothing of it shows.
    bool PlaceFill(QuadFill& f, const SDL_Vertex (&q)[4], double W, double H, bool& empty) const;
    bool Lock(SDL_Texture* tex, QuadFill& f);
    void AddFill(const QuadFill& f);
    // Any quad of batchTex_ (a readable texture or none) filled by our own code, as FillQuarters;
    // false when it cannot, and SDL draws it.
    bool FillQuad(const SDL_Vertex (&q)[4]);
    // Draws the fills recorded since SDL last drew, in bands of rows across the raster pool.
    void RunFills();
    // A quad of a hollow picture: the eight pieces around its hole from the texture, the hole as
    // a plain quad of its colour; false as above.
    bool EmitHollow(const SDL_Vertex (&quad)[4], const Picture& p);
    void Emit(const SDL_Vertex (&quad)[4]);  // into the batch of batchTex_
    void Append(const SDL_Vertex (&quad)[4]);
    bool Copy(const SDL_Vertex (&quad)[4]);
    void Flush();
    void ApplyClip();
    void DropDeadUploads();
    void Layout(const dul::RenderView& view, int outW, int outH, float offX, float offY, float fit);
    bool Capture();
    // The window's frame: drawn whole, or only `damage` of it over what the back buffer holds.
    void DrawWindow(const dul::DrawList& list, const std::vector<SDL_Rect>* damage);
    bool PlaceForDamage(const dul::DrawCmd& c, SDL_Vertex (&q)[4]) const;
    // A quad of a picture onto its texture: picture coordinates, cut to what the raster holds;
    // false when none of it is.
    bool OnTexture(const Picture& p, SDL_Vertex (&q)[4]) const;
    // Moves a quad drawn at its raster's size onto whole pixels (not on the software renderer).
    bool SnapOnto(const Picture& p, SDL_Vertex (&q)[4]) const;
    bool Touches(const dul::DrawCmd& c) const;  // whether a quad reaches into damage_
    bool Covers(const dul::DrawCmd& c, const SDL_Rect& r) const;  // drawn opaque over all of r
    SDL_FPoint ToPixels(dul::Vec2 p) const { return {cx_ + p.x * k_, cy_ - p.y * k_}; }

    SDL_Renderer* r_;
    SDL_Window* window_;
    SDL_Surface* surface_;
    SDL_Texture* frame_ = nullptr;
    int frameTexW_ = 0, frameTexH_ = 0;
    int frameW_ = 0, frameH_ = 0;
    bool letterboxed_ = false;
    bool exposed_ = false, presentPending_ = false, frameDrawn_ = false, skipUnchanged_ = false;
    dul::RenderView shownView_;
    float k_ = 1, cx_ = 0, cy_ = 0;
    float viewScale_ = 1;
    SDL_Rect bounds_{0, 0, 0, 0};  // the view's pixels in the current target
    long long frameNo_ = 0;
    Stats stats_;
    bool drawn_ = false;

    // the last list drawn (a window's capture draws it again into frame_)
    const dul::DrawList* lastList_ = nullptr;
    dul::DrawList previous_;
    dul::DrawList held_;  // this frame's list with the quads held still where they show
    dul::RenderView lastView_;
    long long capturedFrame_ = -1;
    int outW_ = 0, outH_ = 0;

    // batch of quads waiting for one geometry call
    SDL_Texture* batchTex_ = nullptr;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;

    std::vector<GeometryCall>* record_ = nullptr;

    // Partial frames: where the window's back buffer stays as drawn, only what changed is drawn
    // again (clipped to damage_) and copied to the screen.
    std::unique_ptr<SubBufferPresent> subBuffer_;  // from the second frame on
    bool subBufferTried_ = false;
    std::vector<SDL_Rect> presentRects_;
    SDL_Rect damage_{0, 0, 0, 0};
    bool damaged_ = false;    // drawing is clipped to damage_
    bool againPass_ = false;  // a further pass over the same list: no preparing
    // Counts every change to what a picture is drawn with (rasters installed or dropped, pages
    // moved): a frame after one is drawn whole.
    unsigned long long pictureGen_ = 0, drawnGen_ = 0;

    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;

    std::unordered_map<std::string, Picture> pictures_;  // by path
    std::vector<std::string> inFlight_;                   // pictures with a raster job
    std::vector<RasterPool::Ticket> orphans_;             // superseded jobs, freed when done
    std::vector<Page> pages_;
    std::unordered_set<SDL_Texture*> opaque_;          // textures without transparent pixels
    std::unordered_map<uint64_t, Uploaded> uploaded_;  // by texture id
    std::unordered_map<std::string, TextImage> texts_;
    std::unordered_map<int, TTF_Font*> fonts_;  // by px * 2 + bold
    std::vector<uint8_t> fontData_[2];          // regular, bold
    bool fontTried_[2] = {false, false};
    std::string scene_;                  // on screen
    std::vector<std::string> prepared_;  // scenes prepared since it opened
    long long sceneFrame_ = 0;           // frame it opened in
    bool undrawnDropped_ = false;
    bool ttf_ = false;
    bool software_ = false;
    // Offscreen on the software renderer the frame is drawn into the renderer's own surface, not a
    // target texture: our own fills can reach its pixels.
    bool direct_ = false;
    std::unordered_set<SDL_Texture*> readable_;  // streaming textures whose pixels fills read
    std::vector<QuadFill> fills_;                // recorded, not yet drawn
    SDL_Rect fillArea_{0, 0, 0, 0};              // the texels the quad drawn may read (0: all)
    bool softwareCopies_ = true;
    bool softwareFills_ = true;
    // Drawing the pieces of one picture: software copies are placed on whole pixels edge by edge,
    // so no seam opens between two pieces.
    bool piecewise_ = false;
    struct Piecewise {
        bool& on;
        explicit Piecewise(bool& f) : on(f) { on = true; }
        ~Piecewise() { on = false; }
    };
    bool backgroundUpgrades_ = false;
};

}  // namespace dulsdl
