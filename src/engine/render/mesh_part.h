#pragma once
// The building block of authored models: a child object showing one primitive mesh in one colour.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

namespace boltsquad {

inline SceneObject& MeshPart(SceneObject& parent, const std::string& name, MeshKind mesh, Colour colour,
                             glm::vec3 position, glm::vec3 scale, glm::vec3 euler = glm::vec3(0)) {
    SceneObject& part = CreateObject(name, &parent);
    part.SetLocalPosition(position);
    part.SetLocalScale(scale);
    part.SetLocalEulerAngles(euler);
    part.AddComponent<MeshRenderer>(mesh, Material(name, colour));
    return part;
}

}  // namespace boltsquad
