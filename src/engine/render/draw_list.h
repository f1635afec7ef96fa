#pragma once
// The enabled renderers and particle effects of one engine, by kind, so that the window reads
// what it draws without walking every object and component of the scene. A renderer or an
// effect is listed from its enabling to its disabling (which also comes before destruction), in
// the order of enabling; removal is constant time.
#include <vector>

#include "engine/core/engine.h"

namespace boltsquad {

class LineRenderer;
class MeshRenderer;
class ParticleEffect;
class Renderer;
class SpriteRenderer;

// A component's place in its list; copies of a component start unlisted.
struct DrawSlot {
    DrawSlot() = default;
    DrawSlot(const DrawSlot&) {}
    DrawSlot& operator=(const DrawSlot&) { return *this; }
    int Index = -1;
};

class DrawList : public EngineSystem {
public:
    const std::vector<MeshRenderer*>& Meshes() const { return _meshes; }
    const std::vector<LineRenderer*>& Lines() const { return _lines; }
    const std::vector<SpriteRenderer*>& Sprites() const { return _sprites; }
    const std::vector<ParticleEffect*>& Effects() const { return _effects; }

    void Add(Renderer& renderer, DrawSlot& slot);
    void Remove(Renderer& renderer, DrawSlot& slot);
    void Add(ParticleEffect& effect, DrawSlot& slot);
    void Remove(ParticleEffect& effect, DrawSlot& slot);

private:
    std::vector<MeshRenderer*> _meshes;
    std::vector<LineRenderer*> _lines;
    std::vector<SpriteRenderer*> _sprites;
    std::vector<ParticleEffect*> _effects;
};

}  // namespace boltsquad
