/*
 * Uploads a mesh once as static buffers, then draws many copies of it from a buffer refilled on
 * each draw. Create records the whole vertex layout in the vertex array, so DrawInstances only has
 * to upload the instances and bind that array. Attributes 0 and 1 step per vertex, 2 to 7 per
 * instance, and the vertex shader must use the same numbers.
 */
#include "backend/gpu_mesh.h"

#include <cstddef>
#include <cstdint>

namespace boltsquad {

GpuMesh::~GpuMesh() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    // Buffers that were never created are 0, which glDeleteBuffers ignores.
    GLuint buffers[] = {_vertexBuffer, _indexBuffer, _instanceBuffer};
    glDeleteBuffers(3, buffers);
}

bool GpuMesh::Create(const MeshData& source) {
    // Works on a copy because missing or incomplete normals are filled in below.
    MeshData mesh = source;
    if (mesh.Normals.size() != mesh.Positions.size()) Shape::ComputeNormals(mesh);
    // Checked before any GL object is made, so a rejected mesh leaves a new object with zero
    // handles and Valid() false.
    if (!mesh.IsValid() || mesh.Indices.empty()) return false;
    std::vector<float> interleaved;
    interleaved.reserve(mesh.Positions.size() * 6);
    for (std::size_t i = 0; i < mesh.Positions.size(); ++i) {
        const glm::vec3 p = mesh.Positions[i], n = mesh.Normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glGenBuffers(1, &_instanceBuffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // The vertex array remembers this binding, so it must be made while the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(std::uint32_t)), mesh.Indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const GLsizei stride = sizeof(MeshInstance);
    // A mat4 attribute takes four vec4 slots, one per column: 2 to 5 here. The divisor of 1 moves
    // them on once per instance instead of once per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(2 + column);
        glVertexAttribPointer(
            2 + column, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(offsetof(MeshInstance, Model) + column * sizeof(glm::vec4)));
        glVertexAttribDivisor(2 + column, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshInstance, Colour)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshInstance, Params)));
    glVertexAttribDivisor(7, 1);
    glBindVertexArray(0);
    _indexCount = static_cast<GLsizei>(mesh.Indices.size());
    return true;
}

void GpuMesh::DrawInstances(const std::vector<MeshInstance>& instances, DrawCounter& counter) {
    if (instances.empty() || !Valid()) return;
    GlTime time(counter);
    const std::size_t bytes = instances.size() * sizeof(MeshInstance);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Grows by half as much again, so a slowly rising count does not reallocate every time: 10
    // instances of 96 bytes need 960 and reserve 1440, room for 15.
    if (bytes > _instanceBytes) {
        _instanceBytes = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    glBindVertexArray(_vao);
    glDrawElementsInstanced(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
    ++counter.DrawCalls;
    counter.Instances += static_cast<int>(instances.size());
}

}  // namespace boltsquad
