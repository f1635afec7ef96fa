#pragma once
// Pieces that lay out a play field: a rectangular zone that answers whether a point lies in it
// (PlayZone), the zone's obstacles (PlayZoneObstacle, a marker) and the field's one complex of
// buildings (Complex, a single instance and a marker).
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/material.h"

namespace boltsquad {

class Engine;

class PlayZoneObstacle : public ComponentOf<PlayZoneObstacle> {};

// The rectangle of the last test: left and bottom edges, width and height.
struct ZoneRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// The zone is a rectangle in x and y: a point is in it when left ≤ x < left + width and
// bottom ≤ y < bottom + height; z plays no part. A field on the ground asks with (x, z, 0).
class PlayZone : public ComponentOf<PlayZone> {
public:
    glm::vec3 _playZone{0};          // size; x and y are used
    glm::vec3 _playZonePosition{0};  // the centre, in world space
    bool _onLocalSpace = false;      // how a zone is drawn while it is edited
    Colour _zoneColor{0, 0, 1, 1};   // the same
    ZoneRect _rect;
    std::vector<Handle<PlayZoneObstacle>> _zoneObstacles;  // kept, not consulted

    bool IsInZone(glm::vec3 position);
};

// A single instance: a second one destroys its own object on creation.
class Complex : public ComponentOf<Complex> {
public:
    static Complex* Instance(Engine& engine);
    void OnCreate() override;
};

}  // namespace boltsquad
