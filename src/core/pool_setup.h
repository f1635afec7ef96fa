#pragma once
// Hands its authored pool parts to PoolManager when it is created (and on Initialize).
#include <vector>

#include "core/pool_manager.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace boltsquad {

class PoolSetup : public ComponentOf<PoolSetup> {
public:
    void OnCreate() override { Initialize(); }
    void Initialize() { PoolManager::Initialize(EngineOf(*this), _pools); }

    // ---- Authoring (scenes and tests). A part with a template is named after it.
    void SetPools(std::vector<PoolPart> pools);
    const std::vector<PoolPart>& Pools() const { return _pools; }

private:
    std::vector<PoolPart> _pools;
};

}  // namespace boltsquad
