#pragma once
// Exact tests on world shapes: ray hits and overlaps of boxes, spheres and capsules.
// Spheres and capsules are both handled as a segment with a radius (a sphere's segment is a point).
#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace boltsquad {

// The first point where the ray (unit direction) enters the shape within maxDistance. A ray whose
// origin lies inside the shape does not hit it.
bool RayHitsShape(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                  float& distance, glm::vec3& normal);

// Whether the two shapes share a point (touching counts).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// Squared distances used by the overlap tests.
float SegmentSegmentDistanceSq(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1);
// The segment from a to b against the axis-aligned box [-halfExtents, halfExtents].
float SegmentBoxDistanceSq(glm::vec3 a, glm::vec3 b, glm::vec3 halfExtents);

}  // namespace boltsquad
