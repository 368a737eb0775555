#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/shell/sfx.h"

namespace dulcino {

// An event without arguments: any number of subscriptions, each called once per raise, in the
// order they were made. Subscribing the same thing twice calls it twice.
class CrossEvent {
public:
    int Subscribe(std::function<void()> f);
    void Unsubscribe(int id);
    void Raise() const;
    size_t Count() const { return subs_.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> subs_;
    int next_ = 1;
};

// The snapshot: the camera button captures the whole screen at the end of the frame it is pressed
// in, shows the picture in a frame over the game (which freezes a second later) and saves it as a
// JPEG under the snapshot folder, then opens it and says so in a toast. The cross closes it.
//
// Its object holds `stuff`, the preview, which is hidden while the screen is captured so the
// picture never shows a preview, the last one or this one.
class ScreenShotScript : public dul::Component {
public:
    dul::TexturePtr _screenShot;
    dul::Ref<dul::Image> snapShot;
    dul::Ref<dul::GameObject> stuff;
    dul::Ref<dul::Image> frame;
    dul::AudioClipPtr cameraSound;
    CrossEvent OnCrossClicked;
    dul::Ref<Sfx> sfx;

    // The local time a file is named after; the wall clock unless a test sets another.
    std::function<std::tm()> clock;

    void OnEnable() override;

    void ScreenshotButtonClicked();
    void CrossClicked();

    dul::Routine TakeScreenshot(int width, int height);
    dul::Routine SaveToGallery();

    // A picture from the app's data folder: `name` is appended to its path as it is.
    static dul::SpritePtr GetSprite(int height, int width, const std::string& name);

    // "Dulcino" + MMddyyyyHHmmss + ".jpg".
    static std::string FileName(const std::tm& local);
    // Where snapshots go, ending in '/': the setting "snapshotFolder" when it is given, else the
    // device's pictures folder + "Dulcino/".
    static std::string Folder();

    // The file the last save wrote, or empty if it failed.
    const std::string& lastSaved() const { return lastSaved_; }

private:
    dul::SpritePtr PreviewSprite(const dul::Image& img) const;

    dul::Tween freeze_;
    std::string lastSaved_;
};

}  // namespace dulcino
