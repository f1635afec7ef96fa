#pragma once
// The "Puzzle" scene loaded in an engine of its own, played with the mouse through the engine's
// input: presses, moves and releases at world points, projected through the scene's camera.
#include <gtest/gtest.h>

#include <string>

#include <glm/vec3.hpp>

#include "content/content.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "modes/puzzle_board.h"
#include "modes/puzzle_scene.h"

namespace boltsquad::testing {

inline constexpr float PuzzleDt = 1.0f / 60;

class PuzzleScene : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContent();
        Random::Seed(engine, Seed);
        Audio::ClearStarted(engine);
        Audio::SetGroupMuted(engine, AudioGroup::Effects, false);
        ASSERT_TRUE(engine.LoadScene(PuzzleSceneName));
        engine.Step(PuzzleDt);
        board = engine.Scene().FindByName("PuzzleBoard")->GetComponent<PuzzleBoard>();
        ASSERT_NE(board, nullptr);
    }

    PuzzleItem& Piece(int id) { return *board->Pieces()[static_cast<std::size_t>(id - 1)]; }
    PuzzleItemPlace& Place(int id) { return *board->Places()[static_cast<std::size_t>(id - 1)]; }
    // The middle of a piece, or of a place's square.
    static glm::vec3 Middle(const SceneObject& pivot, float size = 1.8f) {
        return pivot.Position() + glm::vec3(size * 0.5f, -size * 0.5f, 0);
    }
    glm::vec2 Screen(glm::vec3 world) { return glm::vec2(Camera::Main(engine)->WorldToScreenPoint(world)); }

    void Frames(int n) { engine.StepFrames(n, PuzzleDt); }
    void Press(glm::vec3 world) {
        input().SetPointer(Screen(world));
        input().PressPrimary();
        Frames(1);
    }
    // Moves the pressed pointer to `world` in a few steps, as a hand would.
    void MoveTo(glm::vec3 world, int steps = 6) {
        const glm::vec2 from = input().PointerPosition(), to = Screen(world);
        for (int i = 1; i <= steps; ++i) {
            input().SetPointer(from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        Frames(2);  // the contacts catch up with the piece
    }
    void Release() {
        input().ReleasePrimary();
        Frames(1);
    }
    // Drags piece `id` by its middle to the world point and lets go there.
    void DragTo(int id, glm::vec3 world) {
        Press(Middle(Piece(id).Object()));
        MoveTo(world);
        Release();
    }
    InputSystem& input() { return engine.System<InputSystem>(); }

    std::uint64_t Seed = 7;
    LogCapture log;
    Engine engine;
    PuzzleBoard* board = nullptr;
};

}  // namespace boltsquad::testing
