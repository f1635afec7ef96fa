/*
 * Exact ray and overlap tests between world shapes. RayHitsShape and ShapesOverlap choose a
 * routine by shape kind: boxes keep their own tests, while spheres and capsules are both reduced
 * to a segment with a radius, so one set of formulas serves the two. Overlap tests with a rounded
 * shape compare a squared distance with a squared radius, which avoids square roots. Shapes that
 * just touch count as overlapping, and a ray starting inside a shape reports no hit.
 */
#include "engine/physics/physics_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace boltsquad {

namespace {

// Compared with squared lengths, so a segment shorter than about 1e-6 is treated as a point.
constexpr float Epsilon = 1e-12f;

// The solid is every point within Radius of the segment from A to B. The ends may coincide, so
// code using it must cope with zero length.
struct Segment {
    glm::vec3 A, B;
    float Radius;
};

// A sphere becomes a segment whose two ends are both its centre.
Segment AsSegment(const WorldShape& s) {
    glm::vec3 half = s.Kind == ColliderShape::Capsule ? s.Axis * s.HalfSegment : glm::vec3(0);
    return {s.Center - half, s.Center + half, s.Radius};
}

glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
    glm::vec3 ab = b - a;
    float len = glm::dot(ab, ab);
    // Returning early avoids dividing by zero when the segment is a point.
    if (len <= Epsilon) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f);
    return a + ab * t;
}

// Entry distance of a ray into a sphere whose centre the origin lies outside of.
bool RaySphere(glm::vec3 o, glm::vec3 d, glm::vec3 c, float r, float& t) {
    glm::vec3 oc = o - c;
    // With a unit direction the quadratic is t² + 2bt + cc = 0, so its leading coefficient drops
    // out. A direction of any other length would give wrong distances.
    float b = glm::dot(oc, d);
    float cc = glm::dot(oc, oc) - r * r;
    float h = b * b - cc;
    if (h < 0) return false;
    // The smaller root is the entry point; a negative one means the sphere lies behind the origin.
    t = -b - std::sqrt(h);
    return t >= 0;
}

// Slab test in the box's own frame: the ray is inside the box where its intervals between the
// three pairs of faces overlap, from the latest entry to the earliest exit. With half extents 1, a
// ray from x = -3 along +x enters at 2 and leaves at 4. The outputs t and n are written only on a
// hit.
bool RayBox(const WorldShape& box, glm::vec3 o, glm::vec3 d, float maxT, float& t, glm::vec3& n) {
    // The axes are unit and perpendicular, so the transpose is the inverse rotation and distances
    // along the ray stay unchanged.
    glm::mat3 toLocal = glm::transpose(box.Axes);
    glm::vec3 lo = toLocal * (o - box.Center);
    glm::vec3 ld = toLocal * d;
    const glm::vec3 e = box.HalfExtents;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them, so it misses unless it already runs
        // between them. Skipping the axis also avoids a division by zero.
        if (std::abs(ld[i]) < 1e-12f) {
            if (lo[i] < -e[i] || lo[i] > e[i]) return false;
            continue;
        }
        float inv = 1.0f / ld[i];
        float t0 = (-e[i] - lo[i]) * inv, t1 = (e[i] - lo[i]) * inv;
        // A ray travelling in the negative direction meets the positive face first, so the two are
        // put in order.
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        tExit = std::min(tExit, t1);
    }
    // Origin inside (or the ray misses): enterAxis stays unset or the entry lies behind the origin.
    if (enterAxis < 0 || tEnter < 0 || tEnter > tExit || tEnter > maxT) return false;
    t = tEnter;
    glm::vec3 local(0);
    // The normal faces against the ray on the axis entered last: travel towards +x hits the -x
    // face.
    local[enterAxis] = ld[enterAxis] > 0 ? -1.0f : 1.0f;
    n = box.Axes * local;
    return true;
}

bool RayRounded(const Segment& s, glm::vec3 o, glm::vec3 d, float maxT, float& t, glm::vec3& n) {
    float r2 = s.Radius * s.Radius;
    glm::vec3 toAxis = o - ClosestOnSegment(s.A, s.B, o);
    // This rejects an origin inside the solid and also gives RaySphere the outside origin it
    // relies on for both end spheres.
    if (glm::dot(toAxis, toAxis) < r2) return false;
    // The capsule is the union of its cylinder and two end spheres; the ray enters it where it
    // first enters any of them.
    float best = std::numeric_limits<float>::infinity();
    float candidate;
    if (RaySphere(o, d, s.A, s.Radius, candidate)) best = std::min(best, candidate);
    if (RaySphere(o, d, s.B, s.Radius, candidate)) best = std::min(best, candidate);
    glm::vec3 ba = s.B - s.A;
    float baba = glm::dot(ba, ba);
    // A sphere has no cylinder part, so the end tests above already cover it.
    if (baba > Epsilon) {
        glm::vec3 oa = o - s.A;
        float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa),
              oaoa = glm::dot(oa, oa);
        // Coefficients of a·t² + 2b·t + c = 0 for the infinite cylinder, multiplied through by
        // baba to avoid dividing by the axis length. For A = (0, -1, 0), B = (0, 1, 0), radius 0.5
        // and a ray from (-3, 0, 0) along +x, they are 4, -12 and 35, so h = 4 and tc = (12 - 2) /
        // 4 = 2.5.
        float a = baba - bard * bard;
        float b = baba * rdoa - baoa * bard;
        float c = baba * oaoa - baoa * baoa - r2 * baba;
        float h = b * b - a * c;
        // When a is near zero the ray runs along the axis and can enter only through an end
        // sphere. The limit scales with baba because a does.
        if (a > Epsilon * baba && h >= 0) {
            float tc = (-b - std::sqrt(h)) / a;
            // Position along the axis, scaled so that 0 is A and baba is B. Hits outside that
            // range lie on the endless cylinder beyond the capsule; in the example above y is 2
            // out of 4.
            float y = baoa + tc * bard;
            if (tc >= 0 && y >= 0 && y <= baba) best = std::min(best, tc);
        }
    }
    if (!std::isfinite(best) || best > maxT) return false;
    t = best;
    glm::vec3 p = o + d * t;
    glm::vec3 out = p - ClosestOnSegment(s.A, s.B, p);
    float len = glm::length(out);
    // If the hit point lies on the axis itself, as with a zero radius, there is no outward
    // direction, so the normal faces back along the ray.
    n = len > 1e-9f ? out / len : -d;
    return true;
}

// Separating-axis test of two oriented boxes.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Column j holds b's axis j in a's frame. The tests below work from these products and
            // need no further rotation.
            r[i][j] = glm::dot(a.Axes[i], b.Axes[j]);
            // The small addition keeps near-parallel edge pairs from producing a false separating axis.
            absR[i][j] = std::abs(r[i][j]) + 1e-6f;
        }
    glm::vec3 dw = b.Center - a.Center;
    float t[3] = {glm::dot(dw, a.Axes[0]), glm::dot(dw, a.Axes[1]), glm::dot(dw, a.Axes[2])};
    const glm::vec3 ea = a.HalfExtents, eb = b.HalfExtents;
    // First a's three face axes, then b's three, then the nine cross products of an edge from
    // each. One axis with a gap between the projections proves the boxes apart; only when all
    // fifteen fail do they overlap.
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i], rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j], rb = eb[j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // Centre offset projected on the cross product of a's axis i and b's axis j, left
            // unnormalised. Both radii carry the same length factor, so the comparison still
            // holds.
            float dist = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

bool RoundedBoxOverlap(const Segment& s, const WorldShape& box) {
    // In the box's frame the box is centred at the origin and aligned to the axes, as
    // SegmentBoxDistanceSq expects.
    glm::mat3 toLocal = glm::transpose(box.Axes);
    glm::vec3 a = toLocal * (s.A - box.Center), b = toLocal * (s.B - box.Center);
    return SegmentBoxDistanceSq(a, b, box.HalfExtents) <= s.Radius * s.Radius;
}

}  // namespace

// Finds parameters s and t of the closest points, one on each segment. It solves for s on the
// infinite lines, derives t from it, and if t leaves 0 to 1, clamps it and solves s again for that
// end.
float SegmentSegmentDistanceSq(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1) {
    glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    // Both segments are points, so s and t stay 0 and the distance is the one between p0 and q0.
    if (a <= Epsilon && e <= Epsilon) {
    } else if (a <= Epsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= Epsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no unique closest pair, so s starts at 0 and t follows from
            // it.
            s = denom > Epsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                // For p from (0, 0, 0) to (4, 0, 0) and q from (1, 1, 0) to (1, 3, 0), t comes out
                // as -0.5. It is clamped to 0, s becomes 4 / 16 = 0.25, and the squared distance
                // is 1.
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    glm::vec3 diff = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(diff, diff);
}

// The box is centred at the origin with half extents e. Clamping a point to it gives the nearest
// box point, with zero distance for points inside.
float SegmentBoxDistanceSq(glm::vec3 a, glm::vec3 b, glm::vec3 e) {
    auto distSq = [&](float t) {
        glm::vec3 p = a + (b - a) * t;
        glm::vec3 q = glm::clamp(p, -e, e);
        glm::vec3 diff = p - q;
        return glm::dot(diff, diff);
    };
    // Along the segment the squared distance is a piecewise quadratic whose pieces change where a
    // coordinate crosses a face plane; minimise it exactly on each piece.
    glm::vec3 d = b - a;
    // Room for the two ends plus at most two face crossings on each of three axes.
    float breaks[8];
    int count = 0;
    breaks[count++] = 0;
    breaks[count++] = 1;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-12f) continue;
        for (float plane : {-e[k], e[k]}) {
            float t = (plane - a[k]) / d[k];
            if (t > 0 && t < 1) breaks[count++] = t;
        }
    }
    // The pieces are read as neighbouring pairs, so the breaks must be in ascending order.
    for (int i = 1; i < count; ++i)
        for (int k = i; k > 0 && breaks[k - 1] > breaks[k]; --k) std::swap(breaks[k - 1], breaks[k]);
    float best = std::min(distSq(0), distSq(1));
    for (int i = 0; i + 1 < count; ++i) {
        float t0 = breaks[i], t1 = breaks[i + 1];
        if (t1 - t0 <= 0) continue;
        // No coordinate crosses a face within a piece, so the midpoint tells which side of the box
        // each one is on for the whole piece.
        float mid = (t0 + t1) * 0.5f;
        float num = 0, den = 0;
        for (int k = 0; k < 3; ++k) {
            float p = a[k] + d[k] * mid;
            float bound = p > e[k] ? e[k] : (p < -e[k] ? -e[k] : p);
            if (bound == p) continue;  // free coordinate on this piece
            num += d[k] * (bound - a[k]);
            den += d[k] * d[k];
        }
        // The quotient is where the derivative vanishes. With den at 0 the distance is constant,
        // so any point serves: from (-3, 2, 0) to (3, 2, 0) against half extents 1, the middle
        // piece runs from 1/3 to 2/3 and gives 1, while both ends give 5.
        float t = den > 0 ? std::clamp(num / den, t0, t1) : mid;
        best = std::min(best, distSq(t));
        if (best == 0) break;
    }
    return best;
}

bool RayHitsShape(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                  float& distance, glm::vec3& normal) {
    // The direction must be unit length, since the rounded test assumes it and distances are
    // compared with maxDistance. On a miss, distance and normal are left untouched.
    if (shape.Kind == ColliderShape::Box)
        return RayBox(shape, origin, direction, maxDistance, distance, normal);
    return RayRounded(AsSegment(shape), origin, direction, maxDistance, distance, normal);
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    bool aBox = a.Kind == ColliderShape::Box, bBox = b.Kind == ColliderShape::Box;
    if (aBox && bBox) return BoxesOverlap(a, b);
    // The rounded shape must come first, so the arguments swap when a is the box.
    if (aBox) return RoundedBoxOverlap(AsSegment(b), a);
    if (bBox) return RoundedBoxOverlap(AsSegment(a), b);
    Segment sa = AsSegment(a), sb = AsSegment(b);
    float r = sa.Radius + sb.Radius;
    // Two rounded shapes meet when their core segments come within the sum of the radii.
    return SegmentSegmentDistanceSq(sa.A, sa.B, sb.A, sb.B) <= r * r;
}

}  // namespace boltsquad
