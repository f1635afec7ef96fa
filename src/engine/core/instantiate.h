#pragma once
// Creating, copying and destroying scene objects, in the running scene or under a template parent.
// A copy is deep: every Handle copied while the copy is being made registers itself, and once
// the whole tree exists the handles that point into the original tree are re-pointed at the
// copies; handles to anything else stay.
#include <optional>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace boltsquad {

class Component;
class Engine;
class ObjectStore;
class SceneObject;

// A new empty object in the engine's scene, under `parent` when given.
SceneObject& CreateObject(Engine& engine, std::string name, SceneObject* parent = nullptr);
// A new empty object under `parent`, in its store (a template parent puts it in the template store).
SceneObject& CreateObject(std::string name, SceneObject* parent);
// A deep copy of `original` and its subtree with their components, in the engine's scene (under
// `parent` when given). Handles between parts of the copied tree point at the copies; handles to
// anything else stay. An active copy runs its components' creation and enabled steps before this
// returns.
SceneObject& Instantiate(Engine& engine, const SceneObject& original, SceneObject* parent = nullptr);
SceneObject& Instantiate(Engine& engine, const SceneObject& original, glm::vec3 position, glm::quat rotation,
                         SceneObject* parent = nullptr);
// The same under `parent`, in its store.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent);
SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                         SceneObject* parent);
// Destruction takes effect at the end of the frame (or after `delay` seconds of scaled time).
void Destroy(SceneObject& object, float delay = 0);
void Destroy(Component& component);

// The deep copy behind Instantiate: copies `original` into `store` under `parent`, re-points the
// copied handles, then activates the copy (running creation and enabled steps in a live store).
SceneObject& CopyObjectTree(const SceneObject& original, ObjectStore& store, SceneObject* parent,
                            std::optional<std::pair<glm::vec3, glm::quat>> placement = std::nullopt);

}  // namespace boltsquad
