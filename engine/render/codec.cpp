/*
 * Checks what callers pass in, then hands encoding and decoding to one codec shared by the whole
 * program; it also writes byte buffers to disk. Without a codec, or with unusable input, each
 * conversion logs a line and fails before the codec is called.
 */
#include "engine/render/codec.h"

#include <cstdio>

#include "engine/core/log.h"

namespace dul {
namespace {
// Held without ownership: nothing here deletes it, so the installer must keep the codec alive
// until another pointer, or null, replaces it.
ImageCodec* g_codec = nullptr;

bool Usable(const Texture& t, const char* what) {
    if (!g_codec) {
        LogError(Format("cannot encode %s: no image codec on this platform", what));
        return false;
    }
    // Signs are tested first, because a negative height would turn huge in the unsigned product.
    // With a pitch of 30 and a height of 4, at least 120 bytes must be present.
    if (t.width <= 0 || t.height <= 0 || t.pixels.size() < size_t(t.Pitch()) * t.height) {
        LogError(Format("cannot encode %s: the texture is empty (%d x %d)", what, t.width, t.height));
        return false;
    }
    return true;
}
}  // namespace

void SetImageCodec(ImageCodec* codec) { g_codec = codec; }
ImageCodec* GetImageCodec() { return g_codec; }

bool EncodeJpeg(const Texture& t, int quality, std::vector<uint8_t>& out) {
    if (!Usable(t, "JPEG")) return false;
    // Out-of-range qualities are clamped, not refused: 0 becomes 1 and 250 becomes 100.
    quality = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    return g_codec->EncodeJpeg(t, quality, out);
}

bool EncodePng(const Texture& t, std::vector<uint8_t>& out) {
    return Usable(t, "PNG") && g_codec->EncodePng(t, out);
}

TexturePtr DecodeImage(const std::vector<uint8_t>& bytes) {
    if (!g_codec) {
        LogError("cannot decode a picture: no image codec on this platform");
        return nullptr;
    }
    if (bytes.empty()) {
        LogError("cannot decode a picture: no bytes");
        return nullptr;
    }
    return g_codec->Decode(bytes.data(), bytes.size());
}

bool WriteFileBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        LogError(Format("cannot write %s", file.c_str()));
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first in the expression so the file is closed even after a short write.
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) LogError(Format("cannot write %s: the disk refused the bytes", file.c_str()));
    return ok;
}

}  // namespace dul
