#pragma once
// The way out of a side scene: the "BackButton" at the top left and the Escape key load the scene
// it leads to (the "Menu"). However the scene is left (those two, a script, a button of the scene's
// own), the next scene gets the engine as this one found it: the time scale it had when the scene
// was built comes back (a scene may have frozen the game), and every button, key, touch and axis
// still down is let go, so nothing held here reaches the next scene.
//
//   AddSceneExit(root);                    // a side scene: Back and Escape lead to the menu
//   AddSceneExit(root, SceneName::Game, {.BackButton = false});  // the menu: Escape plays the game
#include "engine/core/component.h"
#include "progress/scene_name.h"

namespace boltsquad {

class SceneObject;

class SceneExit : public ComponentOf<SceneExit> {
public:
    static constexpr const char* BackButtonName = "BackButton";
    static constexpr const char* EscapeKey = "Escape";

    // Where Back and Escape lead.
    SceneName Target = SceneName::Menu;

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // Loads Target at the end of the frame (at once between frames); a second call before the load
    // does nothing.
    void Leave();
    bool Leaving() const { return _leaving; }
    // The time scale the scene found, which the next scene gets back.
    float FoundTimeScale() const { return _foundTimeScale; }

private:
    float _foundTimeScale = 1;
    bool _leaving = false;
};

struct SceneExitOptions {
    // A "BackButton" at the top left, on a canvas above the scene's own.
    bool BackButton = true;
};

// Adds the exit to a scene's root object: the component and, unless told otherwise, the button.
SceneExit& AddSceneExit(SceneObject& root, SceneName target = SceneName::Menu, SceneExitOptions options = {});

}  // namespace boltsquad
