#include "game/sharing/screenshot_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/core/settings.h"
#include "engine/render/codec.h"
#include "engine/render/render_system.h"
#include "game/sharing/show_toast.h"

namespace dulcino {
using namespace dul;

namespace {
constexpr float kFreezeDelay = 1;
constexpr int kJpegQuality = 100;
constexpr const char* kSavedToast = "Snapshot saved to gallery!";

// The capture averaged down to w × h (each pixel the mean of the capture's pixels it covers).
TexturePtr Shrunk(const Texture& from, int w, int h) {
    auto to = Texture::Create(w, h, from.format);
    int bpp = from.BytesPerPixel();
    std::vector<uint32_t> sum(static_cast<size_t>(w) * bpp);
    std::vector<uint32_t> count(static_cast<size_t>(w));
    int y0 = 0;
    for (int y = 0; y < h; ++y) {
        int y1 = int((int64_t(y) + 1) * from.height / h);
        std::fill(sum.begin(), sum.end(), 0u);
        std::fill(count.begin(), count.end(), 0u);
        for (int sy = y0; sy < y1; ++sy) {
            const uint8_t* row = from.pixels.data() + size_t(sy) * from.Pitch();
            int x0 = 0;
            for (int x = 0; x < w; ++x) {
                int x1 = int((int64_t(x) + 1) * from.width / w);
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < bpp; ++c) sum[size_t(x) * bpp + c] += row[size_t(sx) * bpp + c];
                count[size_t(x)] += uint32_t(x1 - x0);
                x0 = x1;
            }
        }
        uint8_t* out = to->pixels.data() + size_t(y) * to->Pitch();
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < bpp; ++c) {
                uint32_t n = std::max(count[size_t(x)], 1u);
                out[size_t(x) * bpp + c] = uint8_t((sum[size_t(x) * bpp + c] + n / 2) / n);
            }
        y0 = y1;
    }
    return to;
}

std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
}  // namespace

// ---- the cross's event

int CrossEvent::Subscribe(std::function<void()> f) {
    subs_.emplace_back(next_, std::move(f));
    return next_++;
}

void CrossEvent::Unsubscribe(int id) {
    std::erase_if(subs_, [id](const auto& s) { return s.first == id; });
}

void CrossEvent::Raise() const {
    auto subs = subs_;  // a subscriber may subscribe or unsubscribe
    for (auto& [id, f] : subs)
        if (f) f();
}

// ---- the snapshot

std::string ScreenShotScript::FileName(const std::tm& t) {
    return Format("Dulcino%02d%02d%04d%02d%02d%02d.jpg", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour,
                  t.tm_min, t.tm_sec);
}

std::string ScreenShotScript::Folder() {
    std::string dir = Settings::GetString("snapshotFolder", "");
    if (dir.empty()) {
#ifdef __ANDROID__
        dir = "/mnt/sdcard/Dulcino/";
#else
        Platform& p = Engine::Current().platform();
        std::string pictures = p.PicturesPath();
        if (pictures.empty()) {
            pictures = p.PersistentDataPath().empty() ? "." : p.PersistentDataPath();
            LogOnce(LogLevel::Warning, "snapshot:no-pictures",
                    Format("no pictures folder on this device; snapshots go to %s/Dulcino", pictures.c_str()));
        }
        dir = pictures + "/Dulcino/";
#endif
    }
    if (dir.back() != '/') dir += '/';
    return dir;
}

void ScreenShotScript::OnEnable() { sfx = Sfx::Find(); }

void ScreenShotScript::ScreenshotButtonClicked() {
    if (Sfx* s = sfx.get()) s->PlaySoundEffect(cameraSound);
    gameObject()->SetActive(true);
    Vec2 screen = Engine::Current().platform().ScreenSize();
    StartCoroutine(TakeScreenshot(int(screen.x), int(screen.y)));
    StartCoroutine(SaveToGallery());
    freeze_.Kill();
    freeze_ = Tweens::DelayedCall(kFreezeDelay, [] { Time::SetTimeScale(0); }, gameObject());
}

Routine ScreenShotScript::TakeScreenshot(int width, int height) {
    if (GameObject* s = stuff.get()) s->SetActive(false);
    co_await EndOfFrame();
    _screenShot = CaptureScene(width, height);  // ads and toasts are not part of the game's picture
    if (GameObject* s = stuff.get()) s->SetActive(true);
    if (Image* img = snapShot.get()) img->SetSprite(PreviewSprite(*img));
}

SpritePtr ScreenShotScript::PreviewSprite(const Image& img) const {
    // The preview shows the capture far smaller than the screen: its texture has the pixels it
    // covers, not the capture's (a whole screen is 8 MB of texture). The file is made from the
    // capture itself.
    if (!_screenShot || _screenShot->width <= 0 || _screenShot->height <= 0) return MakeSprite(_screenShot);
    Vec2 full{float(_screenShot->width), float(_screenShot->height)};
    Rect r = img.gameObject()->localRect();
    if (r.w <= 0 || r.h <= 0) return MakeSprite(_screenShot);
    if (full.x / full.y > r.w / r.h) r.h = r.w * full.y / full.x;
    else r.w = r.h * full.x / full.y;
    Affine m = img.gameObject()->WorldMatrix();
    float px = Engine::Current().CanvasScale();
    int w = int(std::ceil(r.w * std::hypot(m.a, m.b) * px));
    int h = int(std::ceil(r.h * std::hypot(m.c, m.d) * px));
    if (w <= 0 || h <= 0 || w >= _screenShot->width || h >= _screenShot->height) return MakeSprite(_screenShot);
    SpritePtr s = MakeSprite(Shrunk(*_screenShot, w, h));
    s->size = full;  // laid out as the capture, so it fits its frame exactly as the capture would
    return s;
}

Routine ScreenShotScript::SaveToGallery() {
    co_await EndOfFrame();  // after the capture, which was started first
    lastSaved_.clear();
    TexturePtr shot = _screenShot;
    if (!shot) co_return;
    std::string dir = Folder();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        LogError(Format("cannot make the snapshot folder %s: %s", dir.c_str(), ec.message().c_str()));
        co_return;
    }
    std::string path = dir + FileName(clock ? clock() : LocalNow());
    std::vector<uint8_t> jpeg;
    if (!EncodeJpeg(*shot, kJpegQuality, jpeg)) co_return;  // already logged
    // Through a temporary file beside it: a full disk leaves no half picture in the gallery.
    int err = 0;
    if (!WriteFileAtomically(path, std::string(jpeg.begin(), jpeg.end()), &err)) {
        LogError(Format("cannot save the snapshot %s: %s", path.c_str(), std::strerror(err)));
        co_return;
    }
    lastSaved_ = path;
    Engine::Current().platform().OpenURL(path);
    if (ShowToast* toast = Engine::Current().FindObjectOfType<ShowToast>()) toast->showToastOnUiThread(kSavedToast);
}

void ScreenShotScript::CrossClicked() {
    // A cross within the first second would otherwise leave the game frozen with nothing on top.
    freeze_.Kill();
    Time::SetTimeScale(1);
    if (Sfx* s = sfx.get()) s->PlayButtonSound();
    if (GameObject* s = stuff.get()) s->SetActive(false);
    if (Image* img = snapShot.get()) img->SetSprite(nullptr);  // the sprite keeps the texture alive
    _screenShot.reset();
    OnCrossClicked.Raise();
}

SpritePtr ScreenShotScript::GetSprite(int /*height*/, int /*width*/, const std::string& name) {
    // The texture takes the size of the picture it loads, whatever size was asked for.
    std::string file = Engine::Current().platform().PersistentDataPath() + name;
    std::string bytes, why;
    if (!ReadDataFile(file, bytes, &why)) {
        LogError(Format("cannot load the picture %s: %s", file.c_str(), why.c_str()));
        return nullptr;
    }
    TexturePtr t = DecodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!t) {
        LogError(Format("cannot load the picture %s: it is not a picture", file.c_str()));
        return nullptr;
    }
    return MakeSprite(t);
}

DUL_REGISTER(ScreenShotScript) {
    t.field("snapShot", &ScreenShotScript::snapShot)
        .field("stuff", &ScreenShotScript::stuff)
        .field("frame", &ScreenShotScript::frame)
        .field("cameraSound", &ScreenShotScript::cameraSound)
        .method("ScreenshotButtonClicked", &ScreenShotScript::ScreenshotButtonClicked)
        .method("CrossClicked", &ScreenShotScript::CrossClicked);
}

}  // namespace dulcino
