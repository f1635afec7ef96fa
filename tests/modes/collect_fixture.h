#pragma once
// The collecting mode's tests: a fresh engine, its log captured, and objects made in its scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"

namespace boltsquad {

class CollectTest : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60;

    // A root of the scene, or a child of `parent`.
    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
        return parent ? CreateObject(name, parent) : engine.Scene().Create(name, nullptr);
    }

    LogCapture log;
    Engine engine;
};

}  // namespace boltsquad
