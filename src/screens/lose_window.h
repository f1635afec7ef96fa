#pragma once
// The window that ends a lost battle: 1.1 s after "lose" it opens and pays the level's reward
// (the same as the win window's, prepared on "loaded" in the same way); the level stays. Its
// button saves and reloads the game scene for a retry.
#include "screens/win_window.h"

namespace boltsquad {

class LoseWindow : public ComponentOf<LoseWindow, WinWindow> {
public:
    // Seconds from "lose" to the window.
    static constexpr float ShowDelay = 1.1f;

    static LoseWindow* Instance(Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

    // The button: saves and reloads the game scene, through the main screen.
    virtual void ClickRestart();
    const char* ResultName() const override { return "lose"; }
    // A defeat on the last level wins nothing: the window keeps its own words.
    void ShowWords() override {}

private:
    void OnDefeat();
};

}  // namespace boltsquad
