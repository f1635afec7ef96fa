#pragma once
// The curve tools' tests: a fresh engine per test, and splines made in it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "curves/bezier_spline.h"
#include "engine/core/engine.h"

namespace boltsquad::testing {

// Two curves: (0, 0) to (3, 0) over a hump, then (3, 0) to (6, 0) under a dip.
inline const std::vector<glm::vec3> TwoCurves = {{0, 0, 0},  {1, 2, 0},  {2, 2, 0}, {3, 0, 0},
                                                 {4, -2, 0}, {5, -2, 0}, {6, 0, 0}};

class CurvesTest : public ::testing::Test {
protected:
    BezierSpline& MakeSpline(std::vector<glm::vec3> points, glm::vec3 position = glm::vec3(0)) {
        SceneObject& object = CreateObject(engine, "spline");
        object.SetPosition(position);
        BezierSpline& spline = object.AddComponent<BezierSpline>();
        spline.Points = std::move(points);
        return spline;
    }
    Engine engine;
};

}  // namespace boltsquad::testing
