#pragma once
// A picture: the pixels of a PNG file of the asset folder, decoded once and shared read-only by
// every image and sprite that shows it. Headless it is plain data; the window uploads it as a
// texture the first time it draws it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boltsquad {

struct Picture {
    // The resource path it was loaded from ("Sprites/ArtsForAsyncLoad/Leader"), for messages.
    std::string Path;
    int Width = 0;
    int Height = 0;
    // Rows from the top, four bytes per pixel (red, green, blue, alpha), alpha not premultiplied.
    std::vector<std::uint8_t> Pixels;

    // The pixel at column x, row y from the top.
    std::uint32_t At(int x, int y) const;
};

// Pictures are shared: copies of an image hold the same one, and it lives while one holds it.
using PictureRef = std::shared_ptr<const Picture>;

// The largest side a picture may have; a file that claims more is refused as damaged.
inline constexpr int MaxPictureSide = 8192;

// Decodes PNG bytes into a picture, or none with the reason in `problem`.
std::optional<Picture> DecodePicture(std::string_view bytes, std::string& problem);

}  // namespace boltsquad
