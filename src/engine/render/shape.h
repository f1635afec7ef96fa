#pragma once
// Mesh data of the primitive shapes, built once here for the window backend and the tests.
// Unit primitives, centred on the origin, y up:
//   Box       side 1 (from -0.5 to 0.5 on each axis), flat faces, 4 vertices per face
//   Sphere    diameter 1
//   Cylinder  height 2 along y, radius 0.5, with flat caps
//   Capsule   height 2 along y overall, radius 0.5 (a cylinder of height 1 between two half spheres)
// Triangles wind counter-clockwise seen from outside; every shape is closed.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace boltsquad {

enum class MeshKind { Box, Sphere, Cylinder, Capsule, Custom };

struct MeshData {
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> Normals;      // one per position, unit length
    std::vector<std::uint32_t> Indices;  // three per triangle

    int VertexCount() const { return static_cast<int>(Positions.size()); }
    int TriangleCount() const { return static_cast<int>(Indices.size() / 3); }
    // Indices come in threes and stay in range, and normals are absent or one per position.
    bool IsValid() const;
};

class Shape {
public:
    static MeshData Box();
    // `segments` around the y axis (at least 3), `rings` from pole to pole (at least 2).
    static MeshData Sphere(int segments = 24, int rings = 16);
    static MeshData Cylinder(int segments = 24);
    // `rings` from pole to pole over both half spheres; rounded up to an even number.
    static MeshData Capsule(int segments = 24, int rings = 16);
    // The primitive of a kind at the default detail; Custom answers empty data.
    static MeshData Build(MeshKind kind);
    // Replaces the normals by area-weighted averages of the faces at each vertex
    // (for custom meshes that come without them).
    static void ComputeNormals(MeshData& mesh);
};

}  // namespace boltsquad
