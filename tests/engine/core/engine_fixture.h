#pragma once
// The core engine tests' fixture: a fresh engine for each test, and a log of the component steps
// that the tests' recorders receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace boltsquad {

inline constexpr float Dt = 1.0f / 60.0f;

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    Engine engine;
};

}  // namespace boltsquad
