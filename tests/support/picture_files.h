#pragma once
// Small PNG files written by tests into an asset folder of their own: plain colours and
// quarters, so that a test knows every pixel of the picture it loads.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace boltsquad::testing {

struct Rgba {
    std::uint8_t R = 0, G = 0, B = 0, A = 255;
};

// A picture whose four quarters have the given colours: top left, top right, bottom left,
// bottom right. Rows are written from the top, as PNG keeps them.
inline bool WriteQuartersPng(const std::filesystem::path& file, int width, int height, Rgba topLeft,
                             Rgba topRight, Rgba bottomLeft, Rgba bottomRight) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool top = y < height / 2, left = x < width / 2;
            const Rgba c = top ? (left ? topLeft : topRight) : (left ? bottomLeft : bottomRight);
            pixels.insert(pixels.end(), {c.R, c.G, c.B, c.A});
        }
    std::filesystem::create_directories(file.parent_path());
    return stbi_write_png(file.string().c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

inline bool WritePlainPng(const std::filesystem::path& file, int width, int height, Rgba colour) {
    return WriteQuartersPng(file, width, height, colour, colour, colour, colour);
}

inline void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace boltsquad::testing
