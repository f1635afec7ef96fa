/*
 * Evaluates a colour gradient by sampling its colour keys and alpha keys separately and joining
 * the results. The setters sort their keys by time, which Sample depends on to find the
 * surrounding pair.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace boltsquad {

Gradient::Gradient() : Gradient({{glm::vec3(1), 0}, {glm::vec3(1), 1}}, {{1, 0}, {1, 1}}) {}

Gradient::Gradient(std::vector<ColourKey> colours, std::vector<AlphaKey> alphas) {
    SetKeys(std::move(colours), std::move(alphas));
}

Gradient Gradient::TwoColour(glm::vec4 start, glm::vec4 end) {
    return Gradient({{glm::vec3(start), 0}, {glm::vec3(end), 1}}, {{start.w, 0}, {end.w, 1}});
}

void Gradient::SetKeys(std::vector<ColourKey> colours, std::vector<AlphaKey> alphas) {
    SetColourKeys(std::move(colours));
    SetAlphaKeys(std::move(alphas));
}

void Gradient::SetColourKeys(std::vector<ColourKey> colours) {
    _colours = std::move(colours);
    // Stability matters for equal times: two keys at 0.5 between others make a hard jump, with the
    // first one read at 0.5 and the second one blended from just after it.
    std::stable_sort(_colours.begin(), _colours.end(), [](auto& a, auto& b) { return a.Time < b.Time; });
}

void Gradient::SetAlphaKeys(std::vector<AlphaKey> alphas) {
    _alphas = std::move(alphas);
    std::stable_sort(_alphas.begin(), _alphas.end(), [](auto& a, auto& b) { return a.Time < b.Time; });
}

namespace {

// Keys sorted by time; Value(key) gives what is interpolated.
template <class Key, class V, class Get>
V Sample(const std::vector<Key>& keys, float t, GradientMode mode, V none, Get value) {
    if (keys.empty()) return none;
    if (t <= keys.front().Time) return value(keys.front());
    if (t >= keys.back().Time) return value(keys.back());
    std::size_t i = 1;
    while (keys[i].Time < t) ++i;  // keys[i-1].Time < t <= keys[i].Time
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // With keys at 0, 0.5 and 1, t = 0.2 reads the key at 0.5; the first key shows only at or
    // before its own time.
    if (mode == GradientMode::Fixed) return value(b);
    float span = b.Time - a.Time;
    // Between keys at 0.2 and 0.6, t = 0.3 gives s = 0.25.
    float s = span > 0 ? (t - a.Time) / span : 1.0f;
    return value(a) + (value(b) - value(a)) * s;
}

}  // namespace

glm::vec4 Gradient::Evaluate(float t) const {
    // The two key lists may differ in length and times, but they share one Mode.
    glm::vec3 rgb = Sample(_colours, t, Mode, glm::vec3(1), [](const ColourKey& k) { return k.Colour; });
    float alpha = Sample(_alphas, t, Mode, 1.0f, [](const AlphaKey& k) { return k.Alpha; });
    return glm::vec4(rgb, alpha);
}

}  // namespace boltsquad
