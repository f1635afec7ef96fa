#pragma once
// Glyphs rasterised from the TrueType file (by the stb rasteriser, the same on the desktop and in
// the browser) into one single-channel atlas image on the CPU, and text laid out from their
// metrics. Needs no window: the renderer uploads the image when it changed, and tests measure
// text without a GL context.
//
// Glyphs are rendered at a few fixed pixel sizes and scaled to the size asked for, so that any
// label size costs no new rasterisation after the first frames. The atlas's first texels are
// white, so untextured quads can sample it too.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace boltsquad {

enum class TextAlign { Start, Centre, End };

struct AtlasGlyph {
    glm::ivec2 AtlasMin{0};
    glm::ivec2 Size{0};   // pixels in the atlas; zero for blanks
    glm::vec2 Offset{0};  // of the bitmap's top left from the pen at the line's top, y down
    float Advance = 0;
};

// One glyph placed by the layout, in pixels from the text box's top left, y down.
struct PlacedGlyph {
    glm::vec2 Min{0};
    glm::vec2 Max{0};
    glm::vec2 Uv0{0};  // at Min
    glm::vec2 Uv1{0};  // at Max
};

struct TextLayout {
    std::vector<PlacedGlyph> Glyphs;
    std::vector<float> LineWidths;
    glm::vec2 Size{0};  // the laid-out text's extent; height is lines × line height
    float LineHeight = 0;
};

struct TextSettings {
    float PixelSize = 24;
    float WrapWidth = 0;  // 0: no wrapping; lines break only at '\n'
    TextAlign Horizontal = TextAlign::Start;
    float LineSpacing = 1;
    int Outline = 0;  // outline thickness in pixels of the bitmaps, 0 for the plain glyphs
};

class FontAtlas {
public:
    static constexpr int AtlasSize = 2048;
    static constexpr int WhiteTexels = 4;  // a white square at the atlas's origin

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Opens a TrueType file; failure is logged and text then lays out empty.
    bool Open(const std::filesystem::path& file);
    bool IsOpen() const { return _font != nullptr; }

    // Lays `utf8` out at the settings' size; glyphs come from the atlas, rasterised on first use.
    TextLayout Layout(std::string_view utf8, const TextSettings& settings);
    // The largest size in [minSize, maxSize] at which the text fits `box` (wrapping at its width when
    // `wrap`); minSize when none does.
    float FitSize(std::string_view utf8, glm::vec2 box, float minSize, float maxSize, bool wrap = false);

    // The atlas image: AtlasSize² coverage bytes, row 0 at the top.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // True once after glyphs were added (or the atlas was reset); the renderer then uploads it.
    bool TakeChanged();
    // When the atlas filled up during the last frame, forgets every glyph so that the frame
    // after rebuilds the ones in use. Call between frames.
    void BeginFrame();

    // The rasterised size used for `pixelSize`.
    static int BucketFor(float pixelSize);

private:
    // The font's metrics at one rasterised size, in whole pixels as a hinting rasteriser rounds
    // them, so that text keeps its place between sizes.
    struct Face {
        float Scale = 0;  // font units to pixels: the em is `bucket` pixels
        float LineHeight = 0;
        float Ascent = 0;
    };
    struct FontFile;
    const Face* FaceFor(int bucket);
    const AtlasGlyph& Glyph(const Face& face, int bucket, int outline, char32_t c);
    float Kerning(const Face& face, char32_t left, char32_t right) const;
    bool Pack(glm::ivec2 size, glm::ivec2& at);
    void ResetPixels();

    std::unique_ptr<FontFile> _font;
    std::map<int, Face> _faces;
    // Keyed by bucket, outline and code point packed into one number.
    std::unordered_map<std::uint64_t, AtlasGlyph> _glyphs;
    std::vector<std::uint8_t> _pixels;
    glm::ivec2 _shelf{0};  // pen of the current shelf
    int _shelfHeight = 0;
    bool _changed = true;
    bool _full = false;
};

// UTF-8 to code points; malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace boltsquad
