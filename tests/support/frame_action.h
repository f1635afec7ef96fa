#pragma once
// A component that runs its action once, in its first frame step: a press delivered inside a
// frame, as the interface delivers clicks (a scene load asked for then waits for the frame's end).
#include <functional>
#include <utility>

#include "engine/core/component.h"

namespace boltsquad::testing {

class FrameAction : public ComponentOf<FrameAction> {
public:
    explicit FrameAction(std::function<void()> action = {}) : _action(std::move(action)) {}
    void OnFrame() override {
        if (auto action = std::exchange(_action, nullptr)) action();
    }

private:
    std::function<void()> _action;
};

}  // namespace boltsquad::testing
