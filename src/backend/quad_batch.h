#pragma once
// Quads collected on the CPU and drawn from one vertex buffer: billboards, sprites, particles,
// line strips, shadow blobs, text and the interface. Corners arrive in clip space, so world and
// screen quads share a program and a texture (the glyph atlas, whose corner is white), and a
// whole pass costs one draw call per range, plus one for each run of quads that shows a picture.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "backend/gl_program.h"
#include "engine/core/picture.h"

namespace boltsquad {

// What the fragment shader draws inside a quad. Numbers match the quad shader.
// Picture samples a picture's texture, whose colours are stored multiplied by their alpha.
enum class QuadShape {
    Textured = 0,
    RoundedRect = 1,
    SoftDisc = 2,
    Star = 3,
    Disc = 4,
    Ring = 5,
    Picture = 6
};

struct QuadStyle {
    QuadShape Shape = QuadShape::Textured;
    float Radius = 0;  // corner radius of a rounded rectangle, or a ring's width, in the half size's units
    float Fill = 1;    // radial fill of round shapes, clockwise from the top
};

// The shape drawn for an image or sprite without a picture, by its sprite's name ("star",
// "circle", "ring", "glow"...). Unknown names are rounded rectangles, and an empty name is a
// plain rectangle (Textured with the atlas's white corner).
QuadShape ShapeForSprite(const std::string& sprite);

class Material;
// The share of a round sprite drawn, clockwise from the top, by its material: the float "_Arc1"
// is the angle left out in degrees (360 draws nothing, 0 all of it); without it the whole shape.
float SpriteFill(const Material* material);

struct QuadVertex {
    glm::vec4 Clip;
    glm::vec2 Uv;
    glm::vec4 Colour;
    glm::vec4 Shape;  // position inside the quad (xy) and its half size (zw)
    glm::vec4 Style;  // shape, radius, fill, unused
};

// Quads from First on sample Picture's texture (the atlas when it is none), up to the next run.
struct PictureRun {
    int First = 0;
    PictureRef Picture;
};

class QuadBatch {
public:
    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool Create();
    void Clear() {
        _vertices.clear();
        _runs.clear();
        _picture.reset();
    }
    int QuadCount() const { return static_cast<int>(_vertices.size() / 4); }
    // Four corners per quad, in the order they were added (collecting needs no GL context).
    const std::vector<QuadVertex>& Vertices() const { return _vertices; }
    // Quads added from now on sample `picture`'s texture; none goes back to the atlas.
    void UsePicture(PictureRef picture) { _picture = std::move(picture); }
    // Where the quads change texture, in order; quads before the first run sample the atlas.
    const std::vector<PictureRun>& Runs() const { return _runs; }

    // Corners counter-clockwise from the one at the quad's local (-1, -1); `uv0` is that corner's
    // texture coordinate and `uv1` the opposite one's.
    void Add(const glm::vec4 (&clip)[4], glm::vec2 uv0, glm::vec2 uv1, glm::vec4 colour, glm::vec2 halfSize,
             QuadStyle style);
    // The same with a colour per corner, blended across the quad (line ribbons' gradients).
    void Add(const glm::vec4 (&clip)[4], glm::vec2 uv0, glm::vec2 uv1, const glm::vec4 (&colours)[4],
             glm::vec2 halfSize, QuadStyle style);
    // An axis-aligned rectangle in pixels from the bottom left of a viewport of `viewport` pixels.
    void AddScreenRect(glm::vec2 min, glm::vec2 max, glm::vec2 viewport, glm::vec2 uv0, glm::vec2 uv1,
                       glm::vec4 colour, QuadStyle style, float depth = 0);

    // Sends the collected quads to the GPU; call once after collecting, before drawing ranges.
    void Upload(DrawCounter& counter);
    // Binds the texture that a run of quads samples: the atlas for none, else the picture's.
    using BindPicture = std::function<void(const PictureRef&)>;
    // Draws quads [first, first + count) with the current blend and depth state, one draw call per
    // run of one texture, binding each run's with `bind` (without it, all with the bound texture).
    void Draw(int first, int count, DrawCounter& counter, const BindPicture& bind = {}) const;

private:
    void EnsureIndices(int quads);
    void DrawRange(int first, int count, DrawCounter& counter) const;

    std::vector<QuadVertex> _vertices;
    std::vector<PictureRun> _runs;
    PictureRef _picture;
    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    int _indexQuads = 0;
    std::size_t _bufferBytes = 0;
};

}  // namespace boltsquad
