/*
 * Makes run-time textures and wraps them in sprites that carry a marker path, by which TextureOf
 * later recognises them and hands the texture back.
 */
#include "engine/render/texture.h"

#include <atomic>
#include <string>

namespace dul {
namespace {
std::atomic<uint64_t> g_nextId{1};
// Sprites made from textures carry this path; resource paths never start with '@'.
constexpr const char* kTexturePath = "@texture";

struct TextureSprite : Sprite {
    TexturePtr texture;
};
}  // namespace

TexturePtr Texture::Create(int w, int h, Format f) {
    auto t = std::make_shared<Texture>();
    t->width = w > 0 ? w : 0;
    t->height = h > 0 ? h : 0;
    t->format = f;
    t->id = g_nextId++;
    t->pixels.assign(size_t(t->width) * t->height * t->BytesPerPixel(), 0);
    // Zeroed RGBA pixels would be transparent, so the alpha byte of each pixel, from index 3 on,
    // is raised to 255.
    if (f == Format::RGBA32)
        for (size_t i = 3; i < t->pixels.size(); i += 4) t->pixels[i] = 255;
    return t;
}

SpritePtr MakeSprite(TexturePtr texture) {
    auto s = std::make_shared<TextureSprite>();
    s->path = kTexturePath;
    if (texture) s->size = {float(texture->width), float(texture->height)};
    else s->missing = true;
    s->texture = std::move(texture);
    return s;
}

Texture* TextureOf(const Sprite* s) {
    // The marker path is what makes the downcast below valid: a sprite with another path gives
    // null.
    if (!s || s->path != kTexturePath) return nullptr;
    return static_cast<const TextureSprite*>(s)->texture.get();
}

}  // namespace dul
