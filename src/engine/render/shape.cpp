#include "engine/render/shape.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace boltsquad {

bool MeshData::IsValid() const {
    if (Indices.size() % 3 != 0) return false;
    if (!Normals.empty() && Normals.size() != Positions.size()) return false;
    return std::all_of(Indices.begin(), Indices.end(), [&](std::uint32_t i) { return i < Positions.size(); });
}

namespace {

constexpr float Pi = 3.14159265358979f;

// One ring of a surface of revolution around y: its height, radius and the normal's radial
// and vertical parts.
struct ProfileRow {
    float Y;
    float Radius;
    float NormalRadial;
    float NormalY;
};

// Sweeps the profile around y. Rows run so that the surface's outside is on the left of the
// profile's direction of travel (pole to rim on a top cap, downwards on a side); triangles then
// wind counter-clockwise seen from outside. Triangles that would collapse at a pole are skipped.
void AddLathe(MeshData& mesh, const std::vector<ProfileRow>& rows, int segments) {
    auto base = static_cast<std::uint32_t>(mesh.Positions.size());
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (const auto& row : rows) {
        for (int s = 0; s <= segments; ++s) {
            // The seam column repeats the first so that each column has its own texture coordinate later.
            float theta = 2 * Pi * static_cast<float>(s % segments) / static_cast<float>(segments);
            float c = std::cos(theta);
            float n = std::sin(theta);
            mesh.Positions.emplace_back(row.Radius * c, row.Y, row.Radius * n);
            mesh.Normals.push_back(
                glm::normalize(glm::vec3(row.NormalRadial * c, row.NormalY, row.NormalRadial * n)));
        }
    }
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            std::uint32_t a = base + static_cast<std::uint32_t>(r) * columns + s;
            std::uint32_t b = a + columns;
            std::uint32_t c = b + 1;
            std::uint32_t d = a + 1;
            if (rows[r + 1].Radius > 0) mesh.Indices.insert(mesh.Indices.end(), {a, c, b});
            if (rows[r].Radius > 0) mesh.Indices.insert(mesh.Indices.end(), {a, d, c});
        }
    }
}

// Rows of a half sphere of radius 0.5 centred at (0, centreY, 0), from angle phi0 to phi1
// (measured from +y), in `steps` steps.
void AddArc(std::vector<ProfileRow>& rows, float centreY, float phi0, float phi1, int steps) {
    for (int k = 0; k <= steps; ++k) {
        float phi = phi0 + (phi1 - phi0) * static_cast<float>(k) / static_cast<float>(steps);
        float sn = std::sin(phi);
        float cs = std::cos(phi);
        // Exact zeros at the poles keep the pole test in AddLathe reliable.
        if (k == 0 && phi0 == 0) sn = 0;
        if (k == steps && phi1 == Pi) sn = 0;
        rows.push_back({centreY + 0.5f * cs, 0.5f * sn, sn, cs});
    }
}

}  // namespace

MeshData Shape::Box() {
    struct Face {
        glm::vec3 N, U, V;  // U x V = N
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    MeshData mesh;
    for (const auto& f : faces) {
        auto base = static_cast<std::uint32_t>(mesh.Positions.size());
        const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (const auto& c : corners) {
            mesh.Positions.push_back(f.N * 0.5f + f.U * c[0] + f.V * c[1]);
            mesh.Normals.push_back(f.N);
        }
        mesh.Indices.insert(mesh.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

MeshData Shape::Sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfileRow> rows;
    AddArc(rows, 0, 0, Pi, rings);
    MeshData mesh;
    AddLathe(mesh, rows, segments);
    return mesh;
}

MeshData Shape::Cylinder(int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    AddLathe(mesh, {{1, 0, 0, 1}, {1, 0.5f, 0, 1}}, segments);
    AddLathe(mesh, {{1, 0.5f, 1, 0}, {-1, 0.5f, 1, 0}}, segments);
    AddLathe(mesh, {{-1, 0.5f, 0, -1}, {-1, 0, 0, -1}}, segments);
    return mesh;
}

MeshData Shape::Capsule(int segments, int rings) {
    segments = std::max(segments, 3);
    int half = std::max((rings + 1) / 2, 1);
    std::vector<ProfileRow> rows;
    AddArc(rows, 0.5f, 0, Pi / 2, half);
    AddArc(rows, -0.5f, Pi / 2, Pi, half);  // the step between the two equators is the straight band
    MeshData mesh;
    AddLathe(mesh, rows, segments);
    return mesh;
}

MeshData Shape::Build(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box: return Box();
        case MeshKind::Sphere: return Sphere();
        case MeshKind::Cylinder: return Cylinder();
        case MeshKind::Capsule: return Capsule();
        case MeshKind::Custom: break;
    }
    return {};
}

void Shape::ComputeNormals(MeshData& mesh) {
    mesh.Normals.assign(mesh.Positions.size(), glm::vec3(0));
    for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        auto a = mesh.Indices[i], b = mesh.Indices[i + 1], c = mesh.Indices[i + 2];
        if (a >= mesh.Positions.size() || b >= mesh.Positions.size() || c >= mesh.Positions.size()) continue;
        // The cross product's length is twice the triangle's area, which weights the average.
        glm::vec3 n =
            glm::cross(mesh.Positions[b] - mesh.Positions[a], mesh.Positions[c] - mesh.Positions[a]);
        mesh.Normals[a] += n;
        mesh.Normals[b] += n;
        mesh.Normals[c] += n;
    }
    for (auto& n : mesh.Normals) {
        float length = glm::length(n);
        n = length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
    }
}

}  // namespace boltsquad
