#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/resources.h"

namespace dul {

// A picture made at run time (a captured screen, a decoded file): pixels kept in memory, rows
// from the top. The renderer uploads it when first drawn and again after Apply().
struct Texture : std::enable_shared_from_this<Texture> {
    enum class Format { RGB24, RGBA32 };

    int width = 0, height = 0;
    Format format = Format::RGB24;
    std::vector<uint8_t> pixels;  // width × height × BytesPerPixel(), tightly packed
    uint64_t id = 0;              // unique per texture, for renderer caches
    int version = 0;              // bumped by Apply()

    int BytesPerPixel() const { return format == Format::RGB24 ? 3 : 4; }
    int Pitch() const { return width * BytesPerPixel(); }
    // Marks the pixels as changed, so the renderer uploads them again.
    void Apply() { ++version; }

    // Black (and opaque) pixels of the given size.
    static std::shared_ptr<Texture> Create(int w, int h, Format f = Format::RGB24);
};
using TexturePtr = std::shared_ptr<Texture>;

// A sprite showing the whole texture, so an Image can show it. Its native size is the texture's
// size in pixels, one canvas unit per pixel. The sprite keeps the texture alive.
SpritePtr MakeSprite(TexturePtr texture);
// The texture a sprite from MakeSprite shows; null for a sprite loaded by path.
Texture* TextureOf(const Sprite* s);

}  // namespace dul
