#pragma once
// The tutorial's pointing hand, drawn from rounded shapes (the game ships no pictures): a white
// hand with a dark outline and a soft shadow, the index finger raised and leaning a little to
// the left, three folded fingers, a thumb and a blue cuff. An image whose sprite is
// PointingHandSprite is drawn as this hand, with its fingertip at the point (0.3, 1) of the
// image's rectangle (the top, a little left of the middle) and its wrist at the bottom.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/ui_element.h"

namespace boltsquad {

inline constexpr const char* PointingHandSprite = "PointingHand";
// Where the fingertip is in the image's rectangle, as fractions of its size.
inline constexpr glm::vec2 PointingHandTip{0.3f, 1.0f};

bool IsPointingHandSprite(const std::string& sprite);

// One rounded box of the drawing, in the rectangle's units: corners counter-clockwise from the
// box's own bottom left, its half size and corner radius (a radius of the half width is a capsule).
struct HandPart {
    glm::vec2 Corners[4];
    glm::vec2 Half{0};
    float Radius = 0;
    glm::vec4 Colour{1};
};

// The parts in drawing order for a hand filling `rect` (its height; the width follows the
// hand's proportions), tinted by `tint` (its alpha fades the whole hand).
std::vector<HandPart> PointingHandParts(Rect2D rect, glm::vec4 tint);

}  // namespace boltsquad
