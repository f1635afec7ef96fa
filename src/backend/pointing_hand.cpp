#include "backend/pointing_hand.h"

#include <cmath>

namespace boltsquad {
namespace {

// The hand upright, in finger widths, with the fingertip at the origin and the wrist below.
struct Box {
    glm::vec2 Centre;
    glm::vec2 Half;
    float Radius;
    float Angle;  // radians, counter-clockwise
    int Paint;    // index into the paints below
};

enum Paint { Skin, Cuff };

// Drawn in this order, each over the ones before, so every outline shows where parts meet.
constexpr Box Parts[] = {
    {{1.30f, -6.85f}, {1.62f, 0.55f}, 0.30f, 0, Cuff},       // cuff
    {{1.35f, -4.95f}, {1.85f, 1.45f}, 0.85f, 0, Skin},       // palm
    {{2.82f, -3.75f}, {0.42f, 0.62f}, 0.42f, 0, Skin},       // little finger, folded
    {{1.98f, -3.55f}, {0.46f, 0.72f}, 0.46f, 0, Skin},       // ring finger, folded
    {{1.05f, -3.40f}, {0.50f, 0.78f}, 0.50f, 0, Skin},       // middle finger, folded
    {{-0.30f, -4.75f}, {0.46f, 1.05f}, 0.46f, 0.55f, Skin},  // thumb, across the palm's side
    {{0.00f, -1.85f}, {0.52f, 1.85f}, 0.52f, 0, Skin},       // index finger, raised
};
constexpr float HandHeight = 7.4f;  // from the fingertip to the cuff's bottom
constexpr float OutlineWidth = 0.17f;
constexpr float Lean = 0.30f;  // radians; the finger points up and a little to the left
constexpr glm::vec2 ShadowOffset{0.22f, -0.28f};

constexpr glm::vec4 SkinColour{1.00f, 0.97f, 0.93f, 1};
constexpr glm::vec4 CuffColour{0.20f, 0.48f, 0.95f, 1};
constexpr glm::vec4 OutlineColour{0.09f, 0.10f, 0.16f, 1};
constexpr glm::vec4 ShadowColour{0, 0, 0, 0.28f};

glm::vec2 Rotate(glm::vec2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

bool IsPointingHandSprite(const std::string& sprite) { return sprite == PointingHandSprite; }

std::vector<HandPart> PointingHandParts(Rect2D rect, glm::vec4 tint) {
    std::vector<HandPart> parts;
    if (rect.Height() <= 0) return parts;
    const float unit = rect.Height() / HandHeight;
    const glm::vec2 tip = rect.Min + PointingHandTip * rect.Size();
    auto add = [&](const Box& box, float grow, glm::vec2 offset, glm::vec4 colour) {
        HandPart part;
        part.Half = (box.Half + grow) * unit;
        part.Radius = (box.Radius + grow) * unit;
        part.Colour = colour * tint;
        const glm::vec2 local[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 inBox = Rotate(local[i] * (box.Half + grow), box.Angle);
            part.Corners[i] = tip + (Rotate(box.Centre + inBox, Lean) + offset) * unit;
        }
        parts.push_back(part);
    };
    for (const Box& box : Parts) add(box, OutlineWidth, ShadowOffset, ShadowColour);
    for (const Box& box : Parts) {
        add(box, OutlineWidth, {0, 0}, OutlineColour);
        add(box, 0, {0, 0}, box.Paint == Cuff ? CuffColour : SkinColour);
    }
    return parts;
}

}  // namespace boltsquad
