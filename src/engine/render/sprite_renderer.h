#pragma once
// A flat picture in its object's x-y plane, centred on the object.
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/renderer.h"

namespace boltsquad {

class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite) : Sprite(std::move(sprite)) {}

    // The picture's asset name; empty draws nothing.
    std::string Sprite;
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
