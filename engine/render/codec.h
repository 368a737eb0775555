#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace dul {

// Image file encoding and decoding, provided by the platform (the SDL backend installs one at
// start-up through SDL2_image).
class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    virtual bool EncodeJpeg(const Texture& t, int quality, std::vector<uint8_t>& out) = 0;
    virtual bool EncodePng(const Texture& t, std::vector<uint8_t>& out) = 0;
    // PNG, JPEG and the other formats the platform reads; null when the bytes are not a picture.
    virtual TexturePtr Decode(const uint8_t* data, size_t size) = 0;
};

void SetImageCodec(ImageCodec* codec);
ImageCodec* GetImageCodec();

// Each of these logs one line and fails (false / null) without a codec or on bad input.
bool EncodeJpeg(const Texture& t, int quality, std::vector<uint8_t>& out);  // quality 1..100
bool EncodePng(const Texture& t, std::vector<uint8_t>& out);
TexturePtr DecodeImage(const std::vector<uint8_t>& bytes);
// Writes bytes to a file, replacing it; false (and one log line) on failure.
bool WriteFileBytes(const std::string& file, const std::vector<uint8_t>& bytes);

}  // namespace dul
