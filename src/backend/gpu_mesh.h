#pragma once
// A mesh on the GPU with a per-instance buffer: one draw call draws every instance of it.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "backend/gl_program.h"
#include "engine/render/shape.h"

namespace boltsquad {

struct MeshInstance {
    glm::mat4 Model{1};
    glm::vec4 Colour{1};
    glm::vec4 Params{0};  // x: tile size (0: plain), y: emission, z: unlit amount, w: unused
};

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Uploads the data once; meshes without normals get computed ones.
    bool Create(const MeshData& mesh);
    bool Valid() const { return _vao != 0 && _indexCount > 0; }
    // Draws the instances (nothing when there are none) with the bound program.
    void DrawInstances(const std::vector<MeshInstance>& instances, DrawCounter& counter);

private:
    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLuint _instanceBuffer = 0;
    GLsizei _indexCount = 0;
    std::size_t _instanceBytes = 0;
};

}  // namespace boltsquad
