#include "engine/core/picture.h"

#include <climits>

// Only PNG, only from memory: the asset folder's pictures are PNG files, and reading the file
// here keeps "cannot be read" apart from "is not a picture". Static, so that other users of the
// same header in the program keep their own copy.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS boltsquad::MaxPictureSide
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace boltsquad {

std::uint32_t Picture::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * Width + x) * 4;
    return std::uint32_t(Pixels[i]) << 24 | std::uint32_t(Pixels[i + 1]) << 16 |
           std::uint32_t(Pixels[i + 2]) << 8 | Pixels[i + 3];
}

std::optional<Picture> DecodePicture(std::string_view bytes, std::string& problem) {
    if (bytes.empty()) {
        problem = "the file is empty";
        return std::nullopt;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        problem = "the file is too large";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        problem = stbi_failure_reason() ? stbi_failure_reason() : "unknown format";
        return std::nullopt;
    }
    Picture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return picture;
}

}  // namespace boltsquad
