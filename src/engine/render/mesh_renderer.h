#pragma once
// A mesh drawn at its object's transform: one of the unit primitives of Shape, or custom
// mesh data, with the materials it owns.
#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/shape.h"

namespace boltsquad {

class MeshRenderer : public ComponentOf<MeshRenderer, Renderer> {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshKind kind) : Kind(kind) {}
    MeshRenderer(MeshKind kind, const Material& material) : Kind(kind) { AddMaterial(material); }

    // The backend batches renderers by kind; Custom draws `CustomMesh`.
    MeshKind Kind = MeshKind::Box;
    bool CastShadow = true;
    bool ReceiveShadow = true;

    // Custom mesh data, shared unchanged between copies. Setting it makes the kind Custom;
    // data that fails MeshData::IsValid is logged and refused.
    void SetCustomMesh(MeshData mesh);
    const MeshData* CustomMesh() const { return _customMesh.get(); }

private:
    std::shared_ptr<const MeshData> _customMesh;
};

}  // namespace boltsquad
