/*
 * Rasterises glyphs on demand into one square coverage picture and lays text out as rectangles
 * that point into it. Layout picks a bucket size, gets its face, breaks the text into lines and
 * asks Glyph for each character; Glyph draws what is not cached yet and Pack finds it room. A
 * glyph that finds no room is cached without a picture and marks the atlas full, and BeginFrame
 * then empties it. Open has to succeed before any text is laid out, and a newly opened font
 * discards the faces and glyphs of the last.
 */
#include "backend/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include <glm/common.hpp>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace boltsquad {
namespace {

// Glyphs are rasterised at these pixel sizes only and scaled to the size asked for, so that
// changing text sizes share pictures. BucketFor needs them in ascending order.
constexpr int Buckets[] = {12, 16, 22, 30, 40, 54, 72, 96, 128};
// Empty texels to the right of and below each glyph, so that sampling at its edge does not pick up
// a neighbour.
constexpr int Padding = 1;

}  // namespace

// The font's bytes and the rasteriser's view of them, which points into the bytes.
struct FontAtlas::FontFile {
    std::vector<unsigned char> Bytes;
    // Bytes must not change once this is set up, or its pointer into them would dangle.
    stbtt_fontinfo Info{};
};

// Decodes by the lead byte's high bits, then takes six bits from each following byte. C3 A9 starts
// as 3 and becomes 3 * 64 + 0x29 = 0xE9.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = b;
        if (b >= 0x80) {
            if ((b & 0xE0) == 0xC0) extra = 1, c = b & 0x1F;
            else if ((b & 0xF0) == 0xE0) extra = 2, c = b & 0x0F;
            else if ((b & 0xF8) == 0xF0) extra = 3, c = b & 0x07;
            else extra = -1;
        }
        // False for a stray continuation byte and for a sequence cut off by the end of the text,
        // so the loop below stays within `s`.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            // One replacement character for the bad byte, then decoding resumes at the very next
            // byte. A text ending in E2 82 gives two of them.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

FontAtlas::FontAtlas() { ResetPixels(); }

FontAtlas::~FontAtlas() = default;

namespace {
constexpr std::size_t MaxFontBytes = 64u << 20;
}  // namespace

bool FontAtlas::Open(const std::filesystem::path& file) {
    std::string bytes;
    try {
        // A packaged font may be a link to the system's copy.
        bytes = ReadFileSafely(file, MaxFontBytes, Links::Follow);
    } catch (const std::exception& e) {
        Log::Warning("backend: cannot open the font " + file.string() + ": " + e.what() +
                     "; text will not be drawn");
        return false;
    }
    // Built aside and moved in only after every check, so a failed Open leaves the earlier font
    // and its glyphs working. The move keeps the object at its address, so Info's pointer stays
    // valid.
    auto font = std::make_unique<FontFile>();
    font->Bytes.assign(bytes.begin(), bytes.end());
    // An empty file is turned away here, before the rasteriser reads from its bytes.
    const int offset = font->Bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->Bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->Info, font->Bytes.data(), offset)) {
        Log::Warning("backend: cannot open the font " + file.string() +
                     (font->Bytes.empty() ? ": the file is empty" : ": it is not a TrueType font") +
                     "; text will not be drawn");
        return false;
    }
    // The faces and glyphs of a font opened before belong to it.
    _font = std::move(font);
    _faces.clear();
    ResetPixels();
    return true;
}

// The smallest bucket not below the size, so glyphs are normally shrunk: 17 uses 22. Beyond the
// largest they are enlarged: 200 uses 128.
int FontAtlas::BucketFor(float pixelSize) {
    for (int b : Buckets)
        if (static_cast<float>(b) >= pixelSize) return b;
    return Buckets[std::size(Buckets) - 1];
}

void FontAtlas::ResetPixels() {
    _pixels.assign(static_cast<std::size_t>(AtlasSize) * AtlasSize, 0);
    // The top left block is fully covered. The shelf starts to its right and is at least as tall,
    // so no glyph is packed over it.
    for (int y = 0; y < WhiteTexels; ++y)
        for (int x = 0; x < WhiteTexels; ++x) _pixels[static_cast<std::size_t>(y) * AtlasSize + x] = 255;
    _glyphs.clear();
    _shelf = {WhiteTexels + Padding, 0};
    _shelfHeight = WhiteTexels + Padding;
    _changed = true;
    _full = false;
}

// Reading the flag clears it, so a change is reported once.
bool FontAtlas::TakeChanged() {
    bool changed = _changed;
    _changed = false;
    return changed;
}

void FontAtlas::BeginFrame() {
    // The rebuild waits for the start of a frame because glyphs already placed hold coordinates
    // into the current picture. Layouts from before it no longer match.
    if (!_full) return;
    Log::Info("backend: the glyph atlas is full; rebuilding it");
    ResetPixels();
}

const FontAtlas::Face* FontAtlas::FaceFor(int bucket) {
    if (!_font) return nullptr;
    auto [it, inserted] = _faces.try_emplace(bucket);
    // Metrics are read once per bucket. Descent is negative below the baseline, so subtracting it
    // adds to the line height.
    if (inserted) {
        Face& face = it->second;
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&_font->Info, &ascent, &descent, &gap);
        face.Scale = stbtt_ScaleForMappingEmToPixels(&_font->Info, static_cast<float>(bucket));
        face.Ascent = std::ceil(static_cast<float>(ascent) * face.Scale);
        face.LineHeight = std::ceil(static_cast<float>(ascent - descent + gap) * face.Scale);
    }
    return &it->second;
}

// Needs an open font; a Face comes from FaceFor, which returns null without one.
float FontAtlas::Kerning(const Face& face, char32_t left, char32_t right) const {
    const int units =
        stbtt_GetCodepointKernAdvance(&_font->Info, static_cast<int>(left), static_cast<int>(right));
    return std::round(static_cast<float>(units) * face.Scale);
}

// Fills rows from left to right, each as tall as its tallest glyph. A 10x14 glyph placed at (0,
// 40) moves the next place to (11, 40) and makes the row at least 15 high. `at` is written only on
// success.
bool FontAtlas::Pack(glm::ivec2 size, glm::ivec2& at) {
    if (size.x + Padding > AtlasSize || size.y + Padding > AtlasSize) return false;
    if (_shelf.x + size.x + Padding > AtlasSize) {
        _shelf = {0, _shelf.y + _shelfHeight};
        _shelfHeight = 0;
    }
    if (_shelf.y + size.y + Padding > AtlasSize) return false;
    at = _shelf;
    _shelf.x += size.x + Padding;
    _shelfHeight = std::max(_shelfHeight, size.y + Padding);
    return true;
}

const AtlasGlyph& FontAtlas::Glyph(const Face& face, int bucket, int outline, char32_t c) {
    // Bucket, outline and character occupy separate bits: bucket 16, outline 2 and 'A' give
    // 0x100200000041. The outline has to stay between 0 and 255, or it would run into the bucket's
    // bits.
    const std::uint64_t key =
        static_cast<std::uint64_t>(bucket) << 40 | static_cast<std::uint64_t>(outline) << 32 | c;
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    AtlasGlyph glyph;
    const stbtt_fontinfo& info = _font->Info;
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
    // Index 0 is the font's missing glyph; a question mark is drawn in its place.
    if (index == 0) index = stbtt_FindGlyphIndex(&info, '?');
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    // Whole-pixel advances, as a hinting rasteriser gives them: text keeps its width at every size.
    glyph.Advance = std::round(static_cast<float>(advance) * face.Scale);

    // The coverage bitmap and its top left from the pen on the baseline. An outlined glyph is the
    // glyph grown by `outline` pixels all round, read from its distance field: a pixel is covered
    // as far as it lies within the outline of the glyph's edge.
    int width = 0, height = 0, left = 0, top = 0;
    unsigned char* bitmap = nullptr;
    if (!stbtt_IsGlyphEmpty(&info, index)) {
        if (outline > 0) {
            // The field is 128 on the glyph's edge and changes by `perPixel` for each pixel,
            // reaching 0 two pixels beyond the outline. For outline 2 the range is 4 and the step
            // 32: a value of 64 lies 2 pixels outside, gets coverage 0.5 and is stored as 128,
            // while 32 lies 3 outside and gets 0.
            const float range = static_cast<float>(outline) + 2;
            const float perPixel = 128.0f / range;
            bitmap = stbtt_GetGlyphSDF(&info, face.Scale, index, outline + 2, 128, perPixel, &width, &height,
                                       &left, &top);
            for (int i = 0; bitmap && i < width * height; ++i) {
                const float inside = (static_cast<float>(bitmap[i]) - 128.0f) / perPixel;
                const float coverage = std::clamp(inside + static_cast<float>(outline) + 0.5f, 0.0f, 1.0f);
                bitmap[i] = static_cast<unsigned char>(std::lround(coverage * 255.0f));
            }
        } else {
            bitmap = stbtt_GetGlyphBitmap(&info, 0, face.Scale, index, &width, &height, &left, &top);
        }
    }
    if (bitmap) {
        // Crop the bitmap to its ink.
        glm::ivec2 lo(width, height), hi(-1, -1);
        auto alpha = [&](int x, int y) { return bitmap[static_cast<std::ptrdiff_t>(y) * width + x]; };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (alpha(x, y)) lo = glm::min(lo, {x, y}), hi = glm::max(hi, {x, y});
        // `hi` stays at -1 when no pixel has ink. Such a glyph keeps its advance but takes no room
        // in the atlas.
        if (hi.x >= 0) {
            const glm::ivec2 size = hi - lo + 1;
            glm::ivec2 at;
            if (Pack(size, at)) {
                for (int y = 0; y < size.y; ++y)
                    for (int x = 0; x < size.x; ++x)
                        _pixels[static_cast<std::size_t>(at.y + y) * AtlasSize +
                                static_cast<std::size_t>(at.x + x)] = alpha(lo.x + x, lo.y + y);
                glyph.AtlasMin = at;
                glyph.Size = size;
                // From the pen at the line's top: the baseline lies Ascent below it.
                glyph.Offset = glm::vec2(left + lo.x, face.Ascent + static_cast<float>(top + lo.y));
                _changed = true;
            } else {
                // The glyph is still cached below, so it is not drawn but keeps its advance until
                // BeginFrame rebuilds the atlas.
                _full = true;
            }
        }
        stbtt_FreeBitmap(bitmap, nullptr);
    }
    return _glyphs.emplace(key, glyph).first->second;
}

TextLayout FontAtlas::Layout(std::string_view utf8, const TextSettings& settings) {
    TextLayout layout;
    const float pixelSize = std::max(settings.PixelSize, 1.0f);
    const int bucket = BucketFor(pixelSize);
    // Metrics and glyphs are in bucket pixels, and this brings them to the size asked for: 17 from
    // bucket 22 is about 0.77.
    const float scale = pixelSize / static_cast<float>(bucket);
    const Face* face = FaceFor(bucket);
    if (!face) return layout;
    layout.LineHeight = face->LineHeight * scale * settings.LineSpacing;
    const std::u32string text = DecodeUtf8(utf8);
    const float inv = 1.0f / static_cast<float>(AtlasSize);

    // Break into lines: at '\n', and at the last space before a word that would pass the wrap width.
    struct Line {
        std::size_t Begin, End;
        float Width;
    };
    std::vector<Line> lines;
    auto advanceOf = [&](std::size_t i) {
        // Measured with the plain glyph, so an outline does not alter where lines break.
        float a = Glyph(*face, bucket, 0, text[i]).Advance;
        if (i > 0 && text[i - 1] != U'\n') a += Kerning(*face, text[i - 1], text[i]);
        return a * scale;
    };
    std::size_t begin = 0;
    // The comparison includes the end, so empty text makes one empty line and "a\n" makes two
    // lines.
    while (begin <= text.size()) {
        float width = 0;
        std::size_t i = begin;
        std::size_t lastSpace = std::u32string::npos;
        float widthAtSpace = 0;
        bool wrapped = false;
        for (; i < text.size() && text[i] != U'\n'; ++i) {
            float a = advanceOf(i);
            if (text[i] == U' ') {
                lastSpace = i;
                widthAtSpace = width;
            }
            // With advances of 10 and a wrap width of 35, "aa bb" breaks at the first b: 30 + 10
            // is too wide, so the line ends before the space with width 20 and the next starts at
            // the b. A space does not trigger a break itself, and a word with no space before it
            // on its line runs past the width.
            if (settings.WrapWidth > 0 && width + a > settings.WrapWidth && text[i] != U' ' &&
                lastSpace != std::u32string::npos) {
                lines.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
                wrapped = true;
                break;
            }
            width += a;
        }
        if (wrapped) continue;
        lines.push_back({begin, i, width});
        // Skips the newline, or steps past the end of the text and ends the loop.
        begin = i + 1;
    }

    // Place each line's glyphs, aligned in a box as wide as the wrap width (else the widest line).
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        layout.LineWidths.push_back(line.Width);
        layout.Size.x = std::max(layout.Size.x, line.Width);
    }
    // A line of 60 centred in a box of 100 starts at 20. Size.x remains the widest line's width
    // even when the box is wider.
    const float boxWidth = settings.WrapWidth > 0 ? settings.WrapWidth : layout.Size.x;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float pen = settings.Horizontal == TextAlign::Start    ? 0
                    : settings.Horizontal == TextAlign::Centre ? (boxWidth - line.Width) * 0.5f
                                                               : boxWidth - line.Width;
        const float top = static_cast<float>(l) * layout.LineHeight;
        for (std::size_t i = line.Begin; i < line.End; ++i) {
            if (i > line.Begin) pen += Kerning(*face, text[i - 1], text[i]) * scale;
            const AtlasGlyph& g = Glyph(*face, bucket, settings.Outline, text[i]);
            // Glyphs without a picture, such as spaces, place no rectangle but still move the pen.
            if (g.Size.x > 0) {
                PlacedGlyph p;
                p.Min = glm::vec2(pen, top) + g.Offset * scale;
                p.Max = p.Min + glm::vec2(g.Size) * scale;
                p.Uv0 = glm::vec2(g.AtlasMin) * inv;
                p.Uv1 = glm::vec2(g.AtlasMin + g.Size) * inv;
                layout.Glyphs.push_back(p);
            }
            pen += Glyph(*face, bucket, 0, text[i]).Advance * scale;
        }
    }
    layout.Size.y = static_cast<float>(lines.size()) * layout.LineHeight;
    return layout;
}

// Tries the largest size first, then halves the range between a size taken to fit and one that
// does not. From 10 to 42 with 30 the largest that fits, it tries 26, 34, 30, 32, 31 and 30.5 and
// returns 30. The smallest size is not tested, so it is also the answer when nothing fits.
float FontAtlas::FitSize(std::string_view utf8, glm::vec2 box, float minSize, float maxSize, bool wrap) {
    if (maxSize < minSize) std::swap(minSize, maxSize);
    float lo = minSize, hi = maxSize;
    auto fits = [&](float size) {
        TextSettings s;
        s.PixelSize = size;
        s.WrapWidth = wrap ? box.x : 0;
        TextLayout l = Layout(utf8, s);
        // Half a pixel of slack keeps rounding from rejecting text that just fills the box.
        return l.Size.x <= box.x + 0.5f && l.Size.y <= box.y + 0.5f;
    };
    if (fits(hi)) return hi;
    // Each try lays out the whole text, so the search stops at half a pixel or after eight
    // halvings.
    for (int step = 0; step < 8 && hi - lo > 0.5f; ++step) {
        float mid = (lo + hi) * 0.5f;
        (fits(mid) ? lo : hi) = mid;
    }
    return std::floor(lo);
}

}  // namespace boltsquad
