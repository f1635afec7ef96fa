#pragma once
// The settings: sound effects, music and vibration, each on or off, kept in the preferences
// (as the flags "SoundEffectsOff", "SoundMusicOff" and "SoundVibrationOff", so a fresh game has
// everything on) and applied at once: the haptics service and the audio groups follow them. The
// panel opens from the gear button over a dimmed backdrop that takes every press, with one
// toggle a setting and a close button.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace boltsquad {

class Text;

enum class Setting { Sound, Music, Vibration };

class SettingsPanel : public ComponentOf<SettingsPanel> {
public:
    static SettingsPanel* Instance(Engine& engine);

    // What the preferences say (on unless switched off).
    static bool IsOn(Engine& engine, Setting setting);
    // Stores the setting and applies it.
    static void Set(Engine& engine, Setting setting, bool on);
    // Hands every setting to the services it governs (haptics, the audio groups).
    static void ApplyAll(Engine& engine);

    void OnCreate() override;

    void Open();
    void Close();
    bool IsOpen() const;
    // Flips a setting (a toggle's click) and shows it.
    void Toggle(Setting setting);
    void ToggleSound() { Toggle(Setting::Sound); }
    void ToggleMusic() { Toggle(Setting::Music); }
    void ToggleVibration() { Toggle(Setting::Vibration); }

    // ---- Authoring (the scene)
    void SetRoot(SceneObject* root) { _root = root; }
    void SetToggle(Setting setting, SceneObject* button);
    SceneObject* Root() const { return _root.Get(); }
    SceneObject* ToggleButton(Setting setting) const { return _toggles[Index(setting)].Get(); }

    // The toggle's label: "SOUND: ON" and the like.
    static std::string Label(Setting setting, bool on);

private:
    static int Index(Setting setting) { return static_cast<int>(setting); }
    void Show(Setting setting);

    Handle<SceneObject> _root;
    Handle<SceneObject> _toggles[3];
};

}  // namespace boltsquad
