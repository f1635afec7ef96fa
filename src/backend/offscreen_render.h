#pragma once
// Renders an engine's scene into pixels with the game's own renderer, in a hidden window's GL
// context, for the art tool: each picture is drawn larger than it is kept and shrunk, so that
// even a 16-pixel icon has smooth edges, and a clear background is found by drawing the scene
// twice, over black and over white: where the two agree the scene covers the background.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace boltsquad {

class Engine;

struct RenderedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;  // rows from the top, alpha not premultiplied
};

class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Opens the hidden window and its GL 3.3 context; false, logged, when it cannot.
    bool Open();
    // The engine's scene through its main camera, `size` pixels square, drawn at `supersample`
    // times the size. With `clear`, the background is transparent; else the game's sky and ground.
    std::optional<RenderedPicture> Render(Engine& engine, int size, bool clear, int supersample = 4);

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

// Shrinks `rgba` (premultiplied, rows from the top, `from` pixels square) by the whole factor
// from / to, averaging each block of pixels.
std::vector<float> ShrinkPremultiplied(const std::vector<float>& rgba, int from, int to);

}  // namespace boltsquad
