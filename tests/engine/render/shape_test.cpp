/*
 * Checks the generated meshes that renderers draw. One table pairs each primitive with its
 * expected counts and bounds, and three tests walk it: one compares those numbers, one checks
 * normals and winding, and one checks that the surface has no holes. A last test covers building
 * by kind, computing normals and validating hand-made data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/shape.h"

namespace boltsquad {
namespace {

struct ShapeCase {
    std::string What;
    MeshData Mesh;
    int Vertices;
    int Indices;
    glm::vec3 Min;
    glm::vec3 Max;
};

std::vector<ShapeCase> Cases() {
    // Box corners are repeated for each face: 6 * 4 vertices. On the sphere, 16 bands need 17
    // rows, and 24 slices need 25 columns because the seam is stored twice. Each slice has 16 * 2
    // triangles less one at each pole, so 30. The capsule has one row more, which gives 17 * 2 - 2
    // = 32 a slice, or 768 in all.
    return {
        {"box", Shape::Box(), 24, 36, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"sphere", Shape::Sphere(24, 16), 17 * 25, 24 * 30 * 3, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"coarse sphere", Shape::Sphere(3, 2), 3 * 4, 3 * 2 * 3, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", Shape::Cylinder(24), 3 * 2 * 25, 96 * 3, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"capsule", Shape::Capsule(24, 16), 18 * 25, 768 * 3, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    };
}

using Key = std::tuple<long, long, long>;
// Rounds to a ten-thousandth, so vertices stored twice for a seam or a hard edge get the same key
// despite tiny float differences.
Key Weld(glm::vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

TEST(ShapeTest, PrimitivesHaveTheirCountsAndUnitBounds) {
    for (const auto& c : Cases()) {
        EXPECT_TRUE(c.Mesh.IsValid()) << c.What;
        EXPECT_EQ(c.Mesh.VertexCount(), c.Vertices) << c.What;
        EXPECT_EQ(static_cast<int>(c.Mesh.Indices.size()), c.Indices) << c.What;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (auto p : c.Mesh.Positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The coarse sphere's three columns do not reach -x; every other extent is exact.
        for (int i = 0; i < 3; ++i) {
            // Only the height, axis 1, is compared for this one.
            if (c.What == "coarse sphere" && i != 1) continue;
            EXPECT_NEAR(lo[i], c.Min[i], 1e-5f) << c.What << " axis " << i;
            EXPECT_NEAR(hi[i], c.Max[i], 1e-5f) << c.What << " axis " << i;
        }
    }
}

TEST(ShapeTest, NormalsAreUnitAndTrianglesFaceOutwards) {
    for (const auto& c : Cases()) {
        // Stops the test here on a mismatch, because the loop below reads normals by vertex index.
        ASSERT_EQ(c.Mesh.Normals.size(), c.Mesh.Positions.size()) << c.What;
        for (auto n : c.Mesh.Normals) EXPECT_NEAR(glm::length(n), 1, 1e-5f) << c.What;
        int inward = 0, degenerate = 0;
        for (std::size_t i = 0; i < c.Mesh.Indices.size(); i += 3) {
            auto a = c.Mesh.Indices[i], b = c.Mesh.Indices[i + 1], d = c.Mesh.Indices[i + 2];
            // By the right-hand rule this points to the side from which the corners run
            // anticlockwise. Its length is twice the triangle's area, so a near-zero length marks
            // a degenerate triangle.
            glm::vec3 face = glm::cross(c.Mesh.Positions[b] - c.Mesh.Positions[a],
                                        c.Mesh.Positions[d] - c.Mesh.Positions[a]);
            if (glm::length(face) < 1e-9f) ++degenerate;
            glm::vec3 vertexNormals = c.Mesh.Normals[a] + c.Mesh.Normals[b] + c.Mesh.Normals[d];
            // The three vertex normals are summed because on a curved surface no single one
            // matches the face. A dot product of zero or less means the winding faces inward.
            if (glm::dot(face, vertexNormals) <= 0) ++inward;
        }
        EXPECT_EQ(degenerate, 0) << c.What;
        EXPECT_EQ(inward, 0) << c.What;
    }
}

// Closed and consistently wound: with positions welded, each directed edge appears exactly once
// and its reverse exactly once.
TEST(ShapeTest, PrimitivesAreClosed) {
    for (const auto& c : Cases()) {
        std::map<std::pair<Key, Key>, int> edges;
        for (std::size_t i = 0; i < c.Mesh.Indices.size(); i += 3)
            for (int e = 0; e < 3; ++e) {
                Key from = Weld(c.Mesh.Positions[c.Mesh.Indices[i + e]]);
                // The modulo closes the triangle: its edges run 0 to 1, 1 to 2 and 2 to 0.
                Key to = Weld(c.Mesh.Positions[c.Mesh.Indices[i + (e + 1) % 3]]);
                ++edges[{from, to}];
            }
        int open = 0;
        for (auto& [edge, count] : edges) {
            auto reverse = edges.find({edge.second, edge.first});
            // A missing reverse is a hole, and a count above one means overlapping or oppositely
            // wound neighbours.
            if (count != 1 || reverse == edges.end() || reverse->second != 1) ++open;
        }
        EXPECT_EQ(open, 0) << c.What;
    }
}

TEST(ShapeTest, BuildByKindAndCustomData) {
    EXPECT_EQ(Shape::Build(MeshKind::Capsule).VertexCount(), Shape::Capsule().VertexCount());
    EXPECT_EQ(Shape::Build(MeshKind::Custom).VertexCount(), 0);

    MeshData quad;
    quad.Positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    // This order makes the faces point to +y; listing 0, 1, 2 would turn the normal to -y.
    quad.Indices = {0, 2, 1, 0, 3, 2};
    ASSERT_TRUE(quad.IsValid());
    Shape::ComputeNormals(quad);
    for (auto n : quad.Normals) EXPECT_NEAR(n.y, 1, 1e-6f);

    MeshData broken = quad;
    // The 9 points past the four vertices and also leaves seven indices. The pair tried next is in
    // range but makes no whole triangle.
    broken.Indices.push_back(9);
    EXPECT_FALSE(broken.IsValid());
    broken.Indices = {0, 1};
    EXPECT_FALSE(broken.IsValid());
}

}  // namespace
}  // namespace boltsquad
