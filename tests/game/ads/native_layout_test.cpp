// The native ad panels as the game ships them: nothing of the ad's own marks overlaps, and its
// button's words read clearly.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/native_ad.h"
#include "platform/sdl/svg_raster.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

// Takes the minima and absolute differences of two mapped corners, so the size stays positive when
// a negative scale swaps them. For a turned object this is only the box between those two corners.
Rect WorldRect(const GameObject* go, Rect local) {
    Vec2 a = go->TransformPoint({local.x, local.y}), b = go->TransformPoint({local.x + local.w, local.y + local.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
// An image is measured by its PictureRect, any other graphic by its object's whole localRect, so a
// headline counts with the empty space around its letters.
Rect DrawnRect(const Graphic* g) {
    auto* img = dynamic_cast<const Image*>(g);
    return WorldRect(g->gameObject(), img ? img->PictureRect() : g->gameObject()->localRect());
}
// Rects that only touch do not overlap: with one from x 0 to 10 and the next from 10 to 15, 10 <
// 10 fails.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const Rect& in, const Rect& out) {
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

// Relative luminance and contrast ratio of two sRGB colours (0..1).
double Luminance(double r, double g, double b) {
    // Undoes the sRGB curve, so 0.5 becomes about 0.214. The weights in the sum add up to 1, which
    // gives white 1 and black 0.
    auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
// The order of the arguments does not matter. Black on white gives 1.05 / 0.05 = 21, equal colours
// give 1.
double Contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

class NativeLayout : public test::EngineTest {};

TEST_F(NativeLayout, HeadlineIconAndAdMarkApartAndTheButtonReadsClearly) {
    for (const char* scene : {"LoadingScene", "AdTestScene"}) {
        SCOPED_TRACE(scene);
        LoadScene(scene);
        Step();
        AdmobNativeAd* panel = E().FindObjectOfType<AdmobNativeAd>();
        ASSERT_NE(panel, nullptr);
        const Rect headline = DrawnRect(panel->adHeadline.get()), icon = DrawnRect(panel->adIcon.get()),
                   mark = DrawnRect(panel->adChoices.get()), image = DrawnRect(panel->adImage.get());
        EXPECT_FALSE(Overlap(headline, icon));
        EXPECT_FALSE(Overlap(headline, mark));
        EXPECT_FALSE(Overlap(icon, mark));
        EXPECT_TRUE(Inside(mark, image)) << "the ad-choices mark sits in the image's corner, not over its edge";

        // The words against every colour of the button's face where they are written.
        Text* words = panel->adCallToAction.get();
        ASSERT_NE(words, nullptr);
        Image* button = words->gameObject()->parent()->GetComponent<Image>();
        ASSERT_TRUE(button && button->sprite);
        std::vector<dulsdl::SvgRequest> reqs(1);
        reqs[0].file = Resources::AssetPath("Resources/" + button->sprite->path + ".svg");
        reqs[0].size = button->sprite->size;
        dulsdl::RasteriseSvgs(reqs);
        ASSERT_NE(reqs[0].result, nullptr) << reqs[0].error;
        // RGBA32 puts red, green, blue and alpha in that byte order on every platform, as p[0] to
        // p[3] need. The conversion makes a new surface, so the raster result is freed before an
        // assertion can leave the test.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(reqs[0].result, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(reqs[0].result);
        ASSERT_NE(s, nullptr);
        // The middle of the words' rect (where the letters are), in the picture's pixels.
        const Rect face = button->PictureRect(), text = words->gameObject()->localRect();
        Vec2 toPx{float(s->w) / face.w, float(s->h) / face.h};
        const double textL = Luminance(words->color.r, words->color.g, words->color.b);
        double worst = 1e9;
        const auto* px = static_cast<const uint8_t*>(s->pixels);
        for (float fy = 0.25f; fy <= 0.75f; fy += 0.05f)
            for (float fx = 0.15f; fx <= 0.85f; fx += 0.02f) {
                // A point in the words' rect plus the words' position is in the button's local
                // space, provided the words are neither scaled nor turned. Taking off the face's
                // origin measures it from the picture's lower left corner.
                float lx = text.x + text.w * fx + words->gameObject()->localPosition().x - face.x;
                float ly = text.y + text.h * fy + words->gameObject()->localPosition().y - face.y;
                int x = int(lx * toPx.x), y = s->h - 1 - int(ly * toPx.y);  // picture rows from the top
                if (x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
                const uint8_t* p = px + y * s->pitch + x * 4;
                // Pixels that are not almost opaque are no solid face colour, so they are left
                // out.
                if (p[3] < 250) continue;
                worst = std::min(worst, Contrast(textL, Luminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0)));
            }
        SDL_FreeSurface(s);
        // 4.5 is the WCAG AA minimum for text of normal size, and the poorest sample has to reach
        // it.
        EXPECT_GE(worst, 4.5) << "the call to action's words against its button";
    }
}

}  // namespace
}  // namespace dulcino
