/*
 * Collects the outermost canvases of a scene and turns their images and texts into quads in a
 * QuadBatch. A frame runs Begin, then Consider for the components, then AddWorldCanvases and
 * AddScreenCanvases, which sort the collected lists and send each canvas through DrawTree.
 * DrawTree visits an object before its children and hands images to AddImage and texts to AddText.
 * Corners pass through a Placement, which takes canvas coordinates to clip space for both kinds of
 * canvas. Begin also clears the focused widget, so the focus has to be set after it.
 */
#include "backend/interface_drawer.h"

#include <algorithm>
#include <cmath>

#include "backend/look.h"
#include "backend/pointing_hand.h"
#include "engine/ui/ui.h"

namespace boltsquad {
namespace {

// The centre of the atlas's first texel, inside the white square, so a quad without a texture
// shows its own colour.
constexpr glm::vec2 WhiteUv{0.5f / FontAtlas::AtlasSize, 0.5f / FontAtlas::AtlasSize};

float Luminance(glm::vec4 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

}  // namespace

glm::vec4 InterfaceDrawer::Placement::ToClip(glm::vec2 p) const {
    // Screen coordinates are pixels from the bottom left: in a 1280 by 720 viewport, (640, 180)
    // becomes (0, -0.5).
    if (Screen) return {p.x / Viewport.x * 2 - 1, p.y / Viewport.y * 2 - 1, 0, 1};
    return View->ToClip(Origin + AxisX * p.x + AxisY * p.y);
}

void InterfaceDrawer::Begin() {
    _world.clear();
    _screen.clear();
    _focused = nullptr;
}

// The lists hold plain pointers until the next Begin, so the canvases must stay alive until they
// have been drawn.
void InterfaceDrawer::Consider(const Component& component) {
    const auto* canvas = dynamic_cast<const Canvas*>(&component);
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    // A canvas inside another canvas is drawn as part of that one's tree.
    for (const SceneObject* up = canvas->Object().Parent(); up; up = up->Parent())
        if (auto* outer = up->GetComponent<Canvas>(); outer && outer->Enabled()) return;
    (canvas->IsScreenSpace() ? _screen : _world).push_back(canvas);
}

// Corners run from min to lower right, max and upper left, with uv0 belonging to min and uv1 to
// max. The half size stays in canvas units, the same units as the style's radius.
void InterfaceDrawer::AddRect(QuadBatch& quads, const Placement& placement, glm::vec2 min, glm::vec2 max,
                              glm::vec2 uv0, glm::vec2 uv1, glm::vec4 colour, QuadStyle style) {
    const glm::vec4 clip[4] = {placement.ToClip(min), placement.ToClip({max.x, min.y}), placement.ToClip(max),
                               placement.ToClip({min.x, max.y})};
    quads.Add(clip, uv0, uv1, colour, (max - min) * 0.5f, style);
}

void InterfaceDrawer::AddImage(const Image& image, const Placement& placement, QuadBatch& quads) {
    const UiRect* rect = image.GetComponent<UiRect>();
    if (!rect) return;
    const Rect2D whole = rect->ScreenRect();
    // The fill can make `shown` smaller than `whole`; the corner radius is taken from `whole`, so
    // it does not change as the fill moves.
    const Rect2D shown = image.FilledRect(whole);
    if (shown.Width() <= 0 || shown.Height() <= 0) return;
    const glm::vec4 colour = image.GetColour();
    // Less than one step of an 8-bit channel (1/255, about 0.0039), so the quad is left out.
    if (colour.w <= 0.003f) return;
    if (image.Picture) {
        AddPicture(image, whole, shown, colour, placement, quads);
        return;
    }
    if (IsPointingHandSprite(image.Sprite)) {
        AddPointingHand(whole, colour, placement, quads);
        return;
    }
    QuadStyle style{ShapeForSprite(image.Sprite), 0, 1};
    const bool button = image.GetComponent<Button>() != nullptr;
    // A plain button reads as one with round corners and a soft shadow under it.
    if (button && style.Shape == QuadShape::Textured) style.Shape = QuadShape::RoundedRect;
    if (style.Shape == QuadShape::RoundedRect) style.Radius = std::min(whole.Width(), whole.Height()) * 0.22f;
    if (button && placement.Screen && image.Type == ImageType::Simple) {
        // Canvas y grows upwards, so the drop is negative: 6 units for a button 100 high, and 3
        // for one of 50 or less. The shadow is added before the face so that the face lies over
        // it.
        const glm::vec2 drop(0, -std::max(3.0f, whole.Height() * 0.06f));
        AddRect(quads, placement, shown.Min + drop, shown.Max + drop, WhiteUv, WhiteUv,
                {colour.x * 0.45f, colour.y * 0.45f, colour.z * 0.5f, colour.w * 0.9f}, style);
    }
    if (style.Shape == QuadShape::Ring) style.Radius = std::min(whole.Width(), whole.Height()) * 0.12f;
    if (style.Shape == QuadShape::Star || style.Shape == QuadShape::Disc) {
        // Round shapes keep their proportions inside a stretched rectangle.
        const glm::vec2 c = whole.Center();
        const float half = std::min(whole.Width(), whole.Height()) * 0.5f;
        AddRect(quads, placement, c - half, c + half, WhiteUv, WhiteUv, colour, style);
        return;
    }
    AddRect(quads, placement, shown.Min, shown.Max, WhiteUv, WhiteUv, colour, style);
}

// The picture scaled to the whole rectangle, cut where the fill cuts it: the texture coordinates
// follow the shown part. The picture's rows run from the top, so v grows downwards.
void InterfaceDrawer::AddPicture(const Image& image, Rect2D whole, Rect2D shown, glm::vec4 tint,
                                 const Placement& placement, QuadBatch& quads) {
    // With the lower half of a rectangle shown, v runs from 1 at the bottom edge to 0.5 at the
    // cut.
    auto uv = [&](glm::vec2 p) {
        return glm::vec2((p.x - whole.Min.x) / whole.Width(), 1 - (p.y - whole.Min.y) / whole.Height());
    };
    quads.UsePicture(image.Picture);
    AddRect(quads, placement, shown.Min, shown.Max, uv(shown.Min), uv(shown.Max), tint,
            {QuadShape::Picture, 0, 1});
    // Back to no picture, so the quads added next do not pick this one up.
    quads.UsePicture(nullptr);
}

void InterfaceDrawer::AddPointingHand(Rect2D rect, glm::vec4 tint, const Placement& placement,
                                      QuadBatch& quads) {
    // A part comes as four corners of its own, which AddRect's min and max cannot express, so it
    // goes straight to the batch.
    for (const HandPart& part : PointingHandParts(rect, tint)) {
        const glm::vec4 clip[4] = {placement.ToClip(part.Corners[0]), placement.ToClip(part.Corners[1]),
                                   placement.ToClip(part.Corners[2]), placement.ToClip(part.Corners[3])};
        quads.Add(clip, WhiteUv, WhiteUv, part.Colour, part.Half, {QuadShape::RoundedRect, part.Radius, 1});
    }
}

void InterfaceDrawer::AddText(const Text& text, const Placement& placement, QuadBatch& quads,
                              FontAtlas& font) {
    if (text.Value.empty()) return;
    const UiRect* rect = text.GetComponent<UiRect>();
    if (!rect) return;
    const glm::vec4 colour = text.GetColour();
    if (colour.w <= 0.003f) return;
    const Rect2D box = rect->ScreenRect();
    // Kept above zero because the layout's pixel sizes are divided by it below.
    const float ppu = std::max(placement.PixelsPerUnit, 1e-3f);
    // Sizes in pixels on the screen, so glyphs are rasterised at the size they appear.
    const UiRect::Frame& frame = rect->ComputeFrame(0);
    const float unitScale = std::max(std::abs(frame.Scale.y), 1e-4f);
    TextSettings settings;
    // A font size of 24 under a scale of 1.5, at 2 pixels per unit, is laid out at 72 pixels.
    settings.PixelSize = std::max(1, text.FontSize) * unitScale * ppu;
    const glm::vec2 alignment = AlignmentFractions(text.Alignment);
    settings.Horizontal = alignment.x < 0.25f   ? TextAlign::Start
                          : alignment.x > 0.75f ? TextAlign::End
                                                : TextAlign::Centre;
    const float boxWidth = box.Width() * ppu;
    TextLayout layout = font.Layout(text.Value, settings);
    if (boxWidth > 1 && layout.Size.x > boxWidth * 1.02f) {
        // Too wide for its box: shrink down to a little over half size, then wrap.
        const float smallest = settings.PixelSize * 0.55f;
        // The height of 1e6 leaves the width as the only limit. FitSize returns the smallest size
        // when none fits, so reaching it is the sign to wrap: 40 pixel text shrinks no further
        // than 22.
        settings.PixelSize = font.FitSize(text.Value, {boxWidth, 1e6f}, smallest, settings.PixelSize);
        if (settings.PixelSize <= smallest) settings.WrapWidth = boxWidth;
        layout = font.Layout(text.Value, settings);
    }
    if (layout.Glyphs.empty()) return;
    // World text gets an outline whatever its colour, screen text only when it is light: pure
    // green, at 0.7152, has one and pure red, at 0.2126, has none.
    const bool outlined = !placement.Screen || Luminance(colour) > 0.55f;
    TextLayout outline;
    if (outlined) {
        TextSettings o = settings;
        // The thickness counts pixels of the rasterised bitmap, so it follows the bucket and not
        // the requested size: a bucket of 56 gives 4, and any under 28 gives 1.
        o.Outline = std::max(1, FontAtlas::BucketFor(settings.PixelSize) / 14);
        outline = font.Layout(text.Value, o);
    }
    // The block sits in the box at the alignment's fractions; lines align within the box's width.
    const float blockWidth = settings.WrapWidth > 0 ? settings.WrapWidth : layout.Size.x;
    // Wrapped text makes the block as wide as the box, so the offset vanishes and the layout alone
    // aligns the lines.
    const float left = box.Min.x + (box.Width() - blockWidth / ppu) * alignment.x;
    // `top` is the block's upper edge, from which glyphs are measured down. For a block 40 high in
    // a box from 0 to 100, fractions of 0, 0.5 and 1 put it at 40, 70 and 100.
    const float top = box.Min.y + (box.Height() - layout.Size.y / ppu) * alignment.y + layout.Size.y / ppu;
    auto emit = [&](const TextLayout& l, glm::vec4 c) {
        for (const PlacedGlyph& g : l.Glyphs) {
            // The layout's y runs down and the canvas's runs up, so a glyph's Max.y gives its
            // lower edge, and v is swapped to match.
            const glm::vec2 min(left + g.Min.x / ppu, top - g.Max.y / ppu);
            const glm::vec2 max(left + g.Max.x / ppu, top - g.Min.y / ppu);
            AddRect(quads, placement, min, max, {g.Uv0.x, g.Uv1.y}, {g.Uv1.x, g.Uv0.y}, c, {});
        }
    };
    // Added first so the glyphs cover its inner part; the text's alpha is multiplied in so that
    // both fade together.
    if (outlined) emit(outline, look::TextOutline * glm::vec4(1, 1, 1, colour.w));
    emit(layout, colour);
}

void InterfaceDrawer::AddFocusRing(const SceneObject& widget, const Placement& placement, QuadBatch& quads) {
    const UiRect* rect = widget.GetComponent<UiRect>();
    if (!rect || !placement.Screen) return;
    const Rect2D box = rect->ScreenRect();
    const float side = std::min(box.Width(), box.Height());
    const float gap = std::max(5.0f, side * 0.07f);
    const float width = std::max(4.0f, side * 0.06f);
    // A slow glow, so the eye finds it without it flickering.
    const float glow = 0.8f + 0.2f * static_cast<float>(std::sin(_seconds * 5.0));
    // Builds the frame from four bars, the side ones fitted between top and bottom so that
    // translucent colours do not overlap at the corners. `grow` widens a bar on both its edges:
    // for a box 100 on its shorter side the bright bars are 6 thick, and the dark ones behind them
    // 9, showing 1.5 on either side.
    auto frame = [&](float grow, float thickness, glm::vec4 colour) {
        const glm::vec2 min = box.Min - glm::vec2(gap + grow), max = box.Max + glm::vec2(gap + grow);
        const float t = thickness + 2 * grow;
        const QuadStyle style{QuadShape::RoundedRect, t * 0.5f, 1};
        AddRect(quads, placement, {min.x, max.y - t}, max, WhiteUv, WhiteUv, colour, style);
        AddRect(quads, placement, min, {max.x, min.y + t}, WhiteUv, WhiteUv, colour, style);
        AddRect(quads, placement, {min.x, min.y + t}, {min.x + t, max.y - t}, WhiteUv, WhiteUv, colour,
                style);
        AddRect(quads, placement, {max.x - t, min.y + t}, {max.x, max.y - t}, WhiteUv, WhiteUv, colour,
                style);
    };
    frame(1.5f, width, {0.05f, 0.07f, 0.12f, 0.7f});
    frame(0, width, {1.0f, 0.95f, 0.55f, glow});
}

void InterfaceDrawer::DrawTree(const SceneObject& object, const Canvas& root, const Placement& placement,
                               QuadBatch& quads, FontAtlas& font) {
    if (!object.ActiveInHierarchy()) return;
    if (&object == _focused) {
        // The ring goes over the widget and what it holds, under whatever is drawn after them.
        const SceneObject* focused = _focused;
        // Cleared for the inner call, which would otherwise take this branch again without end,
        // and restored once the widget's subtree is drawn.
        _focused = nullptr;
        DrawTree(object, root, placement, quads, font);
        _focused = focused;
        AddFocusRing(object, placement, quads);
        return;
    }
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(component.get())) AddImage(*image, placement, quads);
        else if (auto* text = dynamic_cast<const Text*>(component.get()))
            AddText(*text, placement, quads, font);
    }
    for (const SceneObject* child : object.Children()) {
        // A nested canvas of the same kind is drawn in tree order under the outer placement,
        // without regard to its own SortOrder. One of the other kind cannot use this placement, so
        // its subtree is passed over.
        if (auto* nested = child->GetComponent<Canvas>(); nested && nested != &root && nested->Enabled()) {
            if (nested->IsScreenSpace() != root.IsScreenSpace()) continue;
        }
        DrawTree(*child, root, placement, quads, font);
    }
}

void InterfaceDrawer::AddWorldCanvases(QuadBatch& quads, FontAtlas& font, const ViewState& view) {
    // Farthest first along the view direction, so that nearer canvases are painted over those
    // behind them.
    std::sort(_world.begin(), _world.end(), [&](const Canvas* a, const Canvas* b) {
        return glm::dot(a->Object().Position() - view.Eye, view.Forward) >
               glm::dot(b->Object().Position() - view.Eye, view.Forward);
    });
    for (const Canvas* canvas : _world) {
        const SceneObject& object = canvas->Object();
        const glm::vec3 centre = object.Position();
        const glm::vec4 clipCentre = view.ToClip(centre);
        // In a perspective view w is the depth in front of the eye, so this drops canvases behind
        // or almost at it, and keeps the division by w below away from zero.
        if (clipCentre.w < 0.05f) continue;
        const glm::vec3 scale = object.LossyScale() * canvas->WorldScale;
        Placement p;
        p.Screen = false;
        p.View = &view;
        p.Viewport = view.Viewport;
        const glm::vec3 right = canvas->Billboard ? view.Right : object.Right();
        const glm::vec3 up = canvas->Billboard ? view.Up : object.Up();
        p.AxisX = right * scale.x;
        p.AxisY = up * scale.y;
        const glm::vec2 size = canvas->CanvasSize();
        // The canvas is centred on its object, while its coordinates start at the lower left
        // corner, half a size back along each axis.
        p.Origin = centre - p.AxisX * (size.x * 0.5f) - p.AxisY * (size.y * 0.5f);
        // Pixels per world unit at the canvas's depth, from the projection's vertical scale.
        p.PixelsPerUnit = view.Projection[1][1] * view.Viewport.y * 0.5f / clipCentre.w * std::abs(scale.y);
        // With a projection scale of 1.5, a viewport 720 high, a depth of 10 and a canvas scale of
        // 0.01, a unit covers 0.54 pixels and a canvas 100 units high covers 54. One less than a
        // pixel high is skipped.
        if (p.PixelsPerUnit * size.y < 1) continue;
        DrawTree(object, *canvas, p, quads, font);
    }
}

void InterfaceDrawer::AddScreenCanvases(QuadBatch& quads, FontAtlas& font, const ViewState& view) {
    // Higher orders are drawn later and so on top; the stable sort keeps canvases of equal order
    // in the sequence Consider received them.
    std::stable_sort(_screen.begin(), _screen.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
    // One placement serves every screen canvas, as their coordinates are already viewport pixels;
    // View stays unset because ToClip does not read it for the screen.
    Placement p;
    p.Screen = true;
    p.Viewport = view.Viewport;
    for (const Canvas* canvas : _screen) DrawTree(canvas->Object(), *canvas, p, quads, font);
}

}  // namespace boltsquad
