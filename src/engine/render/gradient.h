#pragma once
// A colour gradient over 0..1: colour keys give the rgb, alpha keys give the alpha, each
// interpolated on its own and held at the end keys outside them.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace boltsquad {

struct ColourKey {
    glm::vec3 Colour{1};
    float Time = 0;
};

struct AlphaKey {
    float Alpha = 1;
    float Time = 0;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    // Opaque white at both ends.
    Gradient();
    Gradient(std::vector<ColourKey> colours, std::vector<AlphaKey> alphas);
    // From `start` at 0 to `end` at 1, rgb and alpha alike.
    static Gradient TwoColour(glm::vec4 start, glm::vec4 end);

    // rgb from the colour keys, alpha from the alpha keys; no keys reads as white and opaque.
    glm::vec4 Evaluate(float t) const;

    // Keys are kept sorted by time.
    void SetKeys(std::vector<ColourKey> colours, std::vector<AlphaKey> alphas);
    void SetColourKeys(std::vector<ColourKey> colours);
    void SetAlphaKeys(std::vector<AlphaKey> alphas);
    const std::vector<ColourKey>& ColourKeys() const { return _colours; }
    const std::vector<AlphaKey>& AlphaKeys() const { return _alphas; }

    // Blend interpolates between keys; Fixed takes the next key at or after t.
    GradientMode Mode = GradientMode::Blend;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<ColourKey> _colours;
    std::vector<AlphaKey> _alphas;
};

}  // namespace boltsquad
