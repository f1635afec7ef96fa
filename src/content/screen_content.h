#pragma once
// The main screen in the game scene, authored for a phone held upright (the screen canvas is
// 1080 × 1920 units): the top bar (the level, or the stage counter in battle; the fighter
// counter; the money of the progress objects beside it), the building layout's buttons at the
// bottom (start above get-fighters, which shows its price), and the two result windows, centred
// above a dimmed backdrop with the level, the reward and one button each.
//
// Widgets that scripted play clicks by name: "GetFightersButton", "StartButton",
// "NextLevelButton" (win window), "RestartButton" (defeat window), "SettingsButton" (the gear)
// and, while the settings panel is open, "SoundToggle", "MusicToggle", "VibrationToggle" and
// "SettingsCloseButton".

namespace boltsquad {

class SceneObject;

void BuildScreen(SceneObject& scene);

}  // namespace boltsquad
