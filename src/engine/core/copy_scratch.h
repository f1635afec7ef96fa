#pragma once
// The lists a deep copy works in, kept by the store it copies into.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace boltsquad {

class SceneObject;

// The lists a deep copy into a store works in, kept by the store so that the copies of a battle
// (a bullet and its effects, many a second) reuse their capacity instead of allocating their own.
struct CopyScratch {
    // Each copied object's and component's token, original first; sorted before handles look them up.
    std::vector<std::pair<const LifeToken*, std::shared_ptr<LifeToken>>> Tokens;
    // The handles copied while the tree was being made, to re-point once it exists.
    std::vector<std::pair<void*, detail::RemapFn>> Handles;
    std::vector<std::pair<SceneObject*, std::unique_ptr<Component>>> Components;
    // A copy made while another is attaching its components uses lists of its own.
    bool InUse = false;
};

}  // namespace boltsquad
