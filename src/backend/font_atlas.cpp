#include "backend/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <SDL.h>
#include <SDL_ttf.h>
#include <glm/common.hpp>

#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace boltsquad {
namespace {

constexpr int Buckets[] = {12, 16, 22, 30, 40, 54, 72, 96, 128};
constexpr int Padding = 1;

}  // namespace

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
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

FontAtlas::FontAtlas() {
    if (TTF_Init() != 0)
        Log::Warning(std::string("backend: the text library does not start: ") + TTF_GetError());
    ResetPixels();
}

FontAtlas::~FontAtlas() {
    for (auto& [key, face] : _faces)
        if (face.Font) TTF_CloseFont(face.Font);
    if (TTF_WasInit()) TTF_Quit();
}

namespace {
constexpr std::size_t MaxFontBytes = 64u << 20;

TTF_Font* OpenFace(const std::string& bytes, int size) {
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return memory ? TTF_OpenFontRW(memory, 1, size) : nullptr;
}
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
    TTF_Font* probe = OpenFace(bytes, Buckets[0]);
    if (!probe) {
        Log::Warning("backend: cannot open the font " + file.string() + ": " + TTF_GetError() +
                     "; text will not be drawn");
        return false;
    }
    TTF_CloseFont(probe);
    // Faces of a font opened before point into its bytes.
    for (auto& [key, face] : _faces)
        if (face.Font) TTF_CloseFont(face.Font);
    _faces.clear();
    ResetPixels();
    _file = file;
    _fontBytes = std::move(bytes);
    return true;
}

int FontAtlas::BucketFor(float pixelSize) {
    for (int b : Buckets)
        if (static_cast<float>(b) >= pixelSize) return b;
    return Buckets[std::size(Buckets) - 1];
}

void FontAtlas::ResetPixels() {
    _pixels.assign(static_cast<std::size_t>(AtlasSize) * AtlasSize, 0);
    for (int y = 0; y < WhiteTexels; ++y)
        for (int x = 0; x < WhiteTexels; ++x) _pixels[static_cast<std::size_t>(y) * AtlasSize + x] = 255;
    _glyphs.clear();
    _shelf = {WhiteTexels + Padding, 0};
    _shelfHeight = WhiteTexels + Padding;
    _changed = true;
    _full = false;
}

bool FontAtlas::TakeChanged() {
    bool changed = _changed;
    _changed = false;
    return changed;
}

void FontAtlas::BeginFrame() {
    if (!_full) return;
    Log::Info("backend: the glyph atlas is full; rebuilding it");
    ResetPixels();
}

FontAtlas::Face* FontAtlas::FaceFor(int bucket, int outline) {
    if (_file.empty()) return nullptr;
    auto [it, inserted] = _faces.try_emplace({bucket, outline});
    if (inserted) {
        it->second.Font = OpenFace(_fontBytes, bucket);
        if (it->second.Font) {
            TTF_SetFontHinting(it->second.Font, TTF_HINTING_LIGHT);
            if (outline > 0) TTF_SetFontOutline(it->second.Font, outline);
            it->second.LineHeight = static_cast<float>(TTF_FontLineSkip(it->second.Font));
        }
    }
    return it->second.Font ? &it->second : nullptr;
}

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

const AtlasGlyph& FontAtlas::Glyph(Face& face, int bucket, int outline, char32_t c) {
    const std::uint64_t key =
        static_cast<std::uint64_t>(bucket) << 40 | static_cast<std::uint64_t>(outline) << 32 | c;
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    AtlasGlyph glyph;
    if (!TTF_GlyphIsProvided32(face.Font, c)) c = U'?';
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face.Font, c, &minX, &maxX, &minY, &maxY, &advance) == 0)
        glyph.Advance = static_cast<float>(advance);
    SDL_Surface* surface =
        c == U' ' ? nullptr : TTF_RenderGlyph32_Blended(face.Font, c, SDL_Color{255, 255, 255, 255});
    if (surface) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (argb) {
            SDL_LockSurface(argb);
            // Crop the bitmap to its ink: glyph surfaces span the whole line height.
            glm::ivec2 lo(argb->w, argb->h), hi(-1, -1);
            auto alpha = [&](int x, int y) {
                const auto* row = static_cast<const std::uint8_t*>(argb->pixels) +
                                  static_cast<std::ptrdiff_t>(y) * argb->pitch;
                return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
            };
            for (int y = 0; y < argb->h; ++y)
                for (int x = 0; x < argb->w; ++x)
                    if (alpha(x, y)) lo = glm::min(lo, {x, y}), hi = glm::max(hi, {x, y});
            if (hi.x >= 0) {
                glm::ivec2 size = hi - lo + 1;
                glm::ivec2 at;
                if (Pack(size, at)) {
                    for (int y = 0; y < size.y; ++y)
                        for (int x = 0; x < size.x; ++x)
                            _pixels[static_cast<std::size_t>(at.y + y) * AtlasSize +
                                    static_cast<std::size_t>(at.x + x)] = alpha(lo.x + x, lo.y + y);
                    glyph.AtlasMin = at;
                    glyph.Size = size;
                    // The bitmap's origin sits at the pen moved left by a negative left bearing, and
                    // by the outline on both axes.
                    glyph.Offset = glm::vec2(std::min(0, minX) - outline + lo.x, -outline + lo.y);
                    _changed = true;
                } else {
                    _full = true;
                }
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
        }
    }
    return _glyphs.emplace(key, glyph).first->second;
}

TextLayout FontAtlas::Layout(std::string_view utf8, const TextSettings& settings) {
    TextLayout layout;
    const float pixelSize = std::max(settings.PixelSize, 1.0f);
    const int bucket = BucketFor(pixelSize);
    const float scale = pixelSize / static_cast<float>(bucket);
    Face* face = FaceFor(bucket, 0);
    Face* drawFace = settings.Outline > 0 ? FaceFor(bucket, settings.Outline) : face;
    if (!face || !drawFace) return layout;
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
        float a = Glyph(*face, bucket, 0, text[i]).Advance;
        if (i > 0 && text[i - 1] != U'\n')
            a += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face->Font, text[i - 1], text[i]));
        return a * scale;
    };
    std::size_t begin = 0;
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
        begin = i + 1;
    }

    // Place each line's glyphs, aligned in a box as wide as the wrap width (else the widest line).
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        layout.LineWidths.push_back(line.Width);
        layout.Size.x = std::max(layout.Size.x, line.Width);
    }
    const float boxWidth = settings.WrapWidth > 0 ? settings.WrapWidth : layout.Size.x;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float pen = settings.Horizontal == TextAlign::Start    ? 0
                    : settings.Horizontal == TextAlign::Centre ? (boxWidth - line.Width) * 0.5f
                                                               : boxWidth - line.Width;
        const float top = static_cast<float>(l) * layout.LineHeight;
        for (std::size_t i = line.Begin; i < line.End; ++i) {
            if (i > line.Begin)
                pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face->Font, text[i - 1], text[i])) *
                       scale;
            const AtlasGlyph& g = Glyph(*drawFace, bucket, settings.Outline, text[i]);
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

float FontAtlas::FitSize(std::string_view utf8, glm::vec2 box, float minSize, float maxSize, bool wrap) {
    if (maxSize < minSize) std::swap(minSize, maxSize);
    float lo = minSize, hi = maxSize;
    auto fits = [&](float size) {
        TextSettings s;
        s.PixelSize = size;
        s.WrapWidth = wrap ? box.x : 0;
        TextLayout l = Layout(utf8, s);
        return l.Size.x <= box.x + 0.5f && l.Size.y <= box.y + 0.5f;
    };
    if (fits(hi)) return hi;
    for (int step = 0; step < 8 && hi - lo > 0.5f; ++step) {
        float mid = (lo + hi) * 0.5f;
        (fits(mid) ? lo : hi) = mid;
    }
    return std::floor(lo);
}

}  // namespace boltsquad
