/*
 * Installs custom mesh data. A refused mesh leaves the previous mesh and kind in place; an
 * accepted one gets computed normals only if it brought none.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/log.h"

namespace boltsquad {

void MeshRenderer::SetCustomMesh(MeshData mesh) {
    if (!mesh.IsValid()) {
        Log::Warning(
            "MeshRenderer: custom mesh refused (indices out of range, not in threes, or normals not one per "
            "vertex)");
        return;
    }
    if (mesh.Normals.empty()) Shape::ComputeNormals(mesh);
    _customMesh = std::make_shared<const MeshData>(std::move(mesh));
    Kind = MeshKind::Custom;
}

}  // namespace boltsquad
