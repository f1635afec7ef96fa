#pragma once
// A curve from float to float: keys with a time, a value and in and out tangents, evaluated by
// cubic Hermite interpolation between neighbouring keys and held at the end values outside them.
// Widths along a line, opacity over progress and the like are curves.
#include <vector>

namespace boltsquad {

struct Keyframe {
    float Time = 0;
    float Value = 0;
    // Slopes (value per unit of time) arriving at and leaving the key. An infinite tangent on
    // either side of a segment makes it a step: the segment holds its first key's value.
    float InTangent = 0;
    float OutTangent = 0;

    bool operator==(const Keyframe&) const = default;
};

class Curve {
public:
    Curve() = default;
    // Keys are kept sorted by time; keys with equal times keep their given order.
    explicit Curve(std::vector<Keyframe> keys);

    // One key: the value everywhere.
    static Curve Constant(float value);
    // A straight line from (t0, v0) to (t1, v1), held outside.
    static Curve Linear(float t0, float v0, float t1, float v1);

    // 0 for an empty curve; the first or last value before the first or after the last key.
    float Evaluate(float t) const;

    const std::vector<Keyframe>& Keys() const { return _keys; }
    int KeyCount() const { return static_cast<int>(_keys.size()); }
    // Inserts in time order and answers the key's index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    void SetKeys(std::vector<Keyframe> keys);
    // An index out of range is logged and ignored.
    void RemoveKey(int index);
    void Clear() { _keys.clear(); }

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace boltsquad
