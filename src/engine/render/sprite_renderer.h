#pragma once
// A flat picture in its object's x-y plane, its Pivot on the object (the centre by default): its
// picture, or a region of it, when it has one, else the shape its sprite's name chooses.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/picture.h"
#include "engine/render/renderer.h"

namespace boltsquad {

class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite) : Sprite(std::move(sprite)) {}

    // Names the shape drawn while there is no picture; empty (and no picture) draws nothing.
    std::string Sprite;
    // The picture drawn, scaled to Size; none draws the named shape.
    PictureRef Picture;
    // World units before the object's scale.
    glm::vec2 Size{1, 1};
    // The point of the rectangle that sits on the object, as fractions of the size from its
    // bottom left: (0.5, 0.5) the centre, (0, 1) the top left corner.
    glm::vec2 Pivot{0.5f, 0.5f};
    // The part of the picture drawn, as fractions of its width and height from its top left
    // corner (the whole picture by default): one tile of a picture cut into pieces.
    glm::vec2 RegionMin{0, 0};
    glm::vec2 RegionMax{1, 1};
    bool FlipX = false;
    bool FlipY = false;

    Colour GetColour() const { return _colour; }
    void SetColour(Colour colour) { _colour = colour; }

private:
    Colour _colour{1};
};

}  // namespace boltsquad
