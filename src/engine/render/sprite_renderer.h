#pragma once
// A flat picture in its object's x-y plane, centred on the object: its picture when it has one,
// else the shape its sprite's name chooses.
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
    bool FlipX = false;
    bool FlipY = false;

    Colour GetColour() const { return _colour; }
    void SetColour(Colour colour) { _colour = colour; }

private:
    Colour _colour{1};
};

}  // namespace boltsquad
