/*
 * Turns quads into vertices in ordinary memory, copies them to the GPU in one go and draws any
 * range of them as indexed triangles. Adding a quad also notes where the picture changes, and
 * drawing later searches those notes to split a range at each change. The GL objects must be
 * created before uploading, and a range drawn only after the upload that holds it. Two free
 * functions choose a picture-less sprite's shape and how much of it shows.
 */
#include "backend/quad_batch.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>

#include "engine/core/material.h"

namespace boltsquad {

// The first match wins, so the order of the tests matters: "SoftCircle" is a Disc because "circle"
// is tried before "soft". Words match anywhere in the name and in either case, so the words listed
// here must be lower case.
QuadShape ShapeForSprite(const std::string& sprite) {
    auto has = [&](const char* word) {
        std::string lower = sprite;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return lower.find(word) != std::string::npos;
    };
    if (sprite.empty()) return QuadShape::Textured;
    if (has("star")) return QuadShape::Star;
    if (has("ring")) return QuadShape::Ring;
    if (has("circle") || has("disc") || has("dot") || has("coin") || has("hand")) return QuadShape::Disc;
    if (has("glow") || has("soft") || has("shadow")) return QuadShape::SoftDisc;
    return QuadShape::RoundedRect;
}

float SpriteFill(const Material* material) {
    constexpr const char* Arc = "_Arc1";
    if (!material || !material->HasFloat(Arc)) return 1;
    // An arc of 90 leaves 1 - 90 / 360 = 0.75 of the shape; negative angles clamp to the whole
    // shape and those above 360 to nothing.
    const float arc = material->GetFloat(Arc);
    // Not a number draws nothing rather than a full ring.
    return arc == arc ? std::clamp(1 - arc / 360, 0.0f, 1.0f) : 0.0f;
}

// Needs the GL context current if the batch was created; otherwise the names are still 0 and no GL
// call is made.
QuadBatch::~QuadBatch() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
}

bool QuadBatch::Create() {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // The vertex array remembers this binding, which lets EnsureIndices and DrawRange bind only
    // the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const GLsizei stride = sizeof(QuadVertex);
    auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 4, offsetof(QuadVertex, Clip));
    attribute(1, 2, offsetof(QuadVertex, Uv));
    attribute(2, 4, offsetof(QuadVertex, Colour));
    attribute(3, 4, offsetof(QuadVertex, Shape));
    attribute(4, 4, offsetof(QuadVertex, Style));
    glBindVertexArray(0);
    EnsureIndices(1024);
    return _vao != 0;
}

void QuadBatch::Add(const glm::vec4 (&clip)[4], glm::vec2 uv0, glm::vec2 uv1, glm::vec4 colour,
                    glm::vec2 halfSize, QuadStyle style) {
    const glm::vec4 colours[4] = {colour, colour, colour, colour};
    Add(clip, uv0, uv1, colours, halfSize, style);
}

void QuadBatch::Add(const glm::vec4 (&clip)[4], glm::vec2 uv0, glm::vec2 uv1, const glm::vec4 (&colours)[4],
                    glm::vec2 halfSize, QuadStyle style) {
    // A run starts where the texture changes, so images of one picture in a row share a draw.
    const Picture* last = _runs.empty() ? nullptr : _runs.back().Picture.get();
    // With two atlas quads, three of picture A and one more atlas quad, the runs are {2, A} and
    // {5, none}. Leading atlas quads need no run.
    if (_picture.get() != last) _runs.push_back({QuadCount(), _picture});
    const glm::vec4 s(static_cast<float>(style.Shape), style.Radius, style.Fill, 0);
    const glm::vec2 local[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const glm::vec2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    // Position and half size share one unit: a half size of (2, 1) gives the first corner (-2, -1,
    // 2, 1).
    for (int i = 0; i < 4; ++i)
        _vertices.push_back({clip[i], uv[i], colours[i], glm::vec4(local[i] * halfSize, halfSize), s});
}

void QuadBatch::AddScreenRect(glm::vec2 min, glm::vec2 max, glm::vec2 viewport, glm::vec2 uv0, glm::vec2 uv1,
                              glm::vec4 colour, QuadStyle style, float depth) {
    auto clip = [&](float x, float y) {
        // Pixels map to -1..1 with w = 1: x = 480 in a 1920 wide viewport becomes -0.5.
        return glm::vec4(x / viewport.x * 2 - 1, y / viewport.y * 2 - 1, depth, 1);
    };
    const glm::vec4 corners[4] = {clip(min.x, min.y), clip(max.x, min.y), clip(max.x, max.y),
                                  clip(min.x, max.y)};
    Add(corners, uv0, uv1, colour, (max - min) * 0.5f, style);
}

void QuadBatch::EnsureIndices(int quads) {
    if (quads <= _indexQuads) return;
    // Doubling keeps rebuilds rare: 1500 quads get room for 2048. The indices depend only on the
    // count, so they stay valid across frames.
    int capacity = _indexQuads ? _indexQuads : 1024;
    while (capacity < quads) capacity *= 2;
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(capacity) * 6);
    for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(capacity); ++q) {
        const std::uint32_t b = q * 4;
        // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gives 4, 5, 6, 4, 6,
        // 7.
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBindVertexArray(_vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    _indexQuads = capacity;
}

void QuadBatch::Upload(DrawCounter& counter) {
    if (_vertices.empty()) return;
    GlTime time(counter);
    EnsureIndices(QuadCount());
    const std::size_t bytes = _vertices.size() * sizeof(QuadVertex);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    if (bytes > _bufferBytes) {
        // Half as much again is reserved, so a slowly growing batch does not reallocate at every
        // upload.
        _bufferBytes = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
}

void QuadBatch::Draw(int first, int count, DrawCounter& counter, const BindPicture& bind) const {
    if (count <= 0) return;
    if (!bind) {
        DrawRange(first, count, counter);
        return;
    }
    // Walks the runs that overlap [first, end): each part is drawn with its run's texture.
    const int end = first + count;
    // Finds the first run starting after `first`; the one before it covers `first`. With runs {2,
    // A} and {5, none}, Draw(3, 4) draws quads 3-4 with A, then 5-6 with the atlas.
    auto run = std::upper_bound(_runs.begin(), _runs.end(), first,
                                [](int quad, const PictureRun& r) { return quad < r.First; });
    PictureRef picture = run == _runs.begin() ? nullptr : std::prev(run)->Picture;
    for (int at = first; at < end;) {
        const int until = run == _runs.end() ? end : std::min(end, run->First);
        if (until > at) {
            bind(picture);
            DrawRange(at, until - at, counter);
        }
        at = until;
        if (run != _runs.end()) picture = (run++)->Picture;
    }
}

void QuadBatch::DrawRange(int first, int count, DrawCounter& counter) const {
    GlTime time(counter);
    glBindVertexArray(_vao);
    // The last argument is a byte offset into the index buffer: quad 10 starts at 10 * 6 * 4 =
    // 240.
    glDrawElements(
        GL_TRIANGLES, count * 6, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(first) * 6 * sizeof(std::uint32_t)));
    ++counter.DrawCalls;
    glBindVertexArray(0);
}

}  // namespace boltsquad
