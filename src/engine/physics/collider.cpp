/*
 * Turns collider components into world-space shapes and boxes, and ties their enabled state to the
 * physics world. Each ComputeWorldShape reads the object's current placement and caches no shape,
 * so a caller that keeps the result must ask again after the object moves. ComputeBounds then
 * wraps that shape in an axis-aligned box. OnEnable and OnDisable register and unregister the
 * collider with the world of the engine that owns the object's store.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace boltsquad {

bool Bounds::Contains(glm::vec3 p) const {
    // Inclusive on both ends, so a point on a face is inside.
    return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y && p.z >= Min.z && p.z <= Max.z;
}

// Boxes that only touch count as intersecting. A zero-size box can therefore still be found.
bool Bounds::Intersects(const Bounds& o) const {
    return Min.x <= o.Max.x && Max.x >= o.Min.x && Min.y <= o.Max.y && Max.y >= o.Min.y && Min.z <= o.Max.z &&
           Max.z >= o.Min.z;
}

Bounds WorldShape::ComputeBounds() const {
    glm::vec3 extent;
    switch (Kind) {
        case ColliderShape::Box:
            // Each world axis collects the absolute share of every box axis. Half extents (2, 1,
            // 1) turned 90 degrees about z give (1, 2, 1).
            extent = glm::abs(Axes[0]) * HalfExtents.x + glm::abs(Axes[1]) * HalfExtents.y +
                     glm::abs(Axes[2]) * HalfExtents.z;
            break;
        case ColliderShape::Sphere: extent = glm::vec3(Radius); break;
        case ColliderShape::Capsule:
        default: extent = glm::abs(Axis) * HalfSegment + glm::vec3(Radius); break;
    }
    return {Center - extent, Center + extent};
}

RigidBody* Collider::AttachedBody() const {
    // The attachment test comes first because Object() is needed for the parent search.
    return IsAttached() ? Object().GetComponentInParent<RigidBody>() : nullptr;
}

void Collider::OnEnable() {
    if (Engine* engine = Object().Store().Owner()) PhysicsWorld::Of(*engine).Register(*this);
}

void Collider::OnDisable() {
    // A collider that holds no slot has nothing to unregister, for example when no engine owned
    // the store on enable.
    if (!InPhysics()) return;
    if (Engine* engine = Object().Store().Owner()) PhysicsWorld::Of(*engine).Unregister(*this);
}

namespace {
float MaxAbs(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
}  // namespace

WorldShape BoxCollider::ComputeWorldShape() const {
    WorldShape s;
    s.Kind = ColliderShape::Box;
    const SceneObject& o = Object();
    s.Center = o.TransformPoint(Center);
    s.Axes = glm::mat3_cast(o.Rotation());
    // The absolute value keeps half extents non-negative under mirrored scales: size 2 at scale -3
    // gives 3.
    s.HalfExtents = glm::abs(Size * o.LossyScale()) * 0.5f;
    return s;
}

WorldShape SphereCollider::ComputeWorldShape() const {
    WorldShape s;
    s.Kind = ColliderShape::Sphere;
    const SceneObject& o = Object();
    s.Center = o.TransformPoint(Center);
    s.Radius = std::abs(Radius) * MaxAbs(o.LossyScale());
    return s;
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    WorldShape s;
    s.Kind = ColliderShape::Capsule;
    const SceneObject& o = Object();
    int axis = Direction;
    if (axis < 0 || axis > 2) {
        // The shape is recomputed often, so the flag stops a bad Direction from logging on every
        // call.
        if (!_reportedDirection)
            Log::Warning("capsule collider on " + o.Name() + " has direction " + std::to_string(Direction) +
                         " (0 to 2 expected); using the y axis");
        _reportedDirection = true;
        axis = 1;
    }
    glm::vec3 scale = glm::abs(o.LossyScale());
    // The modulo picks the two axes other than the capsule's own, so axis 2 reads scales 0 and 1.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    s.Center = o.TransformPoint(Center);
    s.Radius = std::abs(Radius) * across;
    glm::vec3 local(0);
    local[axis] = 1;
    s.Axis = o.Rotation() * local;
    // The caps are taken off the scaled half height. Height 2, radius 0.5 and scale (1, 3, 1) give
    // 3 - 0.5 = 2.5; with scale (3, 1, 1) the radius is 1.5, and 1 - 1.5 is raised to 0, leaving a
    // sphere.
    s.HalfSegment = std::max(0.0f, std::abs(Height) * scale[axis] * 0.5f - s.Radius);
    return s;
}

}  // namespace boltsquad
