#pragma once
// Collider components: a box, a sphere or a capsule on a scene object, sized by the object's
// world placement (position, rotation and lossy scale). A collider takes part in physics while
// its component is enabled and its object is active in a live scene; it then registers with the
// PhysicsWorld, which answers ray casts against it and reports its trigger contacts.
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace boltsquad {

class RigidBody;

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 Min{0};
    glm::vec3 Max{0};

    glm::vec3 Center() const { return (Min + Max) * 0.5f; }
    glm::vec3 Size() const { return Max - Min; }
    glm::vec3 Extents() const { return (Max - Min) * 0.5f; }
    bool Contains(glm::vec3 p) const;
    bool Intersects(const Bounds& other) const;
};

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule };

// A collider's shape in world space, with every scale already applied.
struct WorldShape {
    ColliderShape Kind = ColliderShape::Box;
    glm::vec3 Center{0};
    glm::mat3 Axes{1};         // Box: the box's unit axes as columns
    glm::vec3 HalfExtents{0};  // Box
    glm::vec3 Axis{0, 1, 0};   // Capsule: unit direction of its segment
    float HalfSegment = 0;     // Capsule: half the length of the segment between the cap centres
    float Radius = 0;          // Sphere, Capsule

    Bounds ComputeBounds() const;
};

// Keeps a collider's registration slot with the physics world. A copy of a collider (a template
// copy) is not registered, so the copy starts without a slot.
class PhysicsSlot {
public:
    PhysicsSlot() = default;
    PhysicsSlot(const PhysicsSlot&) {}
    PhysicsSlot& operator=(const PhysicsSlot&) { return *this; }
    int Index = -1;
};

class Collider : public ComponentKind<Collider> {
public:
    // A trigger reports contacts and is skipped by ray casts unless they ask for triggers.
    bool IsTrigger = false;

    virtual ColliderShape Kind() const = 0;
    // The shape as the object stands now.
    virtual WorldShape ComputeWorldShape() const = 0;
    // The settings that the shape is made from besides the object's placement (centre, sizes,
    // direction), so that the world can tell when a collider that did not move needs no new shape.
    struct ShapeSettings {
        float Values[6] = {0, 0, 0, 0, 0, 0};
        bool operator==(const ShapeSettings&) const = default;
    };
    virtual ShapeSettings Settings() const = 0;
    // The world-space box around the shape as the object stands now.
    ::boltsquad::Bounds Bounds() const { return ComputeWorldShape().ComputeBounds(); }
    // The RigidBody on this object or the nearest ancestor that has one, or null.
    RigidBody* AttachedBody() const;
    // True while registered with the physics world (enabled, on an active live object).
    bool InPhysics() const { return _slot.Index >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsSlot _slot;
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    glm::vec3 Center{0};  // in the object's local space
    glm::vec3 Size{1};    // full edge lengths before scaling

    ColliderShape Kind() const override { return ColliderShape::Box; }
    WorldShape ComputeWorldShape() const override;
    ShapeSettings Settings() const override {
        return {{Center.x, Center.y, Center.z, Size.x, Size.y, Size.z}};
    }
};

// Radius scaled by the largest absolute component of the lossy scale.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    glm::vec3 Center{0};
    float Radius = 0.5f;

    ColliderShape Kind() const override { return ColliderShape::Sphere; }
    WorldShape ComputeWorldShape() const override;
    ShapeSettings Settings() const override { return {{Center.x, Center.y, Center.z, Radius, 0, 0}}; }
};

// A capsule along a local axis (Direction 0 = x, 1 = y, 2 = z). Height is the whole length,
// caps included, scaled by the scale along that axis; Radius is scaled by the larger of the other
// two axes' scales. A Height below twice the radius gives a sphere.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    glm::vec3 Center{0};
    float Radius = 0.5f;
    float Height = 2.0f;
    int Direction = 1;

    ColliderShape Kind() const override { return ColliderShape::Capsule; }
    WorldShape ComputeWorldShape() const override;
    ShapeSettings Settings() const override {
        return {{Center.x, Center.y, Center.z, Radius, Height, static_cast<float>(Direction)}};
    }

private:
    mutable bool _reportedDirection = false;  // a bad Direction is logged once per collider
};

}  // namespace boltsquad
