/*
 * Stores keyframes sorted by time and evaluates a cubic Hermite segment between the two that
 * surround the requested time. Both the constructor and SetKeys sort, and AddKey inserts in place,
 * so Evaluate can rely on a binary search.
 */
#include "engine/render/curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace boltsquad {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; }
}  // namespace

Curve::Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

Curve Curve::Constant(float value) { return Curve({Keyframe{0, value, 0, 0}}); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below; the later value wins.
    if (t1 == t0) return Constant(v1);
    float slope = (v1 - v0) / (t1 - t0);
    return Curve({Keyframe{t0, v0, 0, slope}, Keyframe{t1, v1, slope, 0}});
}

void Curve::SetKeys(std::vector<Keyframe> keys) {
    _keys = std::move(keys);
    std::stable_sort(_keys.begin(), _keys.end(), ByTime);
}

int Curve::AddKey(Keyframe key) {
    // Searching for the upper bound puts a new key after those with the same time: adding time 1
    // to 0, 1, 1, 2 answers index 3.
    auto index = std::upper_bound(_keys.begin(), _keys.end(), key, ByTime) - _keys.begin();
    _keys.insert(_keys.begin() + index, key);
    return static_cast<int>(index);
}

void Curve::RemoveKey(int index) {
    if (index < 0 || index >= KeyCount()) {
        Log::Warning("Curve: no key " + std::to_string(index) + " to remove");
        return;
    }
    _keys.erase(_keys.begin() + index);
}

float Curve::Evaluate(float t) const {
    if (_keys.empty()) return 0;
    if (t <= _keys.front().Time) return _keys.front().Value;
    if (t >= _keys.back().Time) return _keys.back().Value;
    // First key strictly after t; t lies in [a.Time, b.Time) with a.Time < b.Time.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                 [](float v, const Keyframe& k) { return v < k.Time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // Must come before the blend, where an infinite slope would give infinity or NaN.
    if (std::isinf(a.OutTangent) || std::isinf(b.InTangent)) return a.Value;
    float span = b.Time - a.Time;
    float s = (t - a.Time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time, while s runs from 0 to 1, so each is scaled by the
    // span.
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

}  // namespace boltsquad
