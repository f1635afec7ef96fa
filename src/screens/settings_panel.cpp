/*
 * Keeps no copy of the settings: the preferences hold them, and the services and toggles are
 * brought into line from there. Toggle writes the flag, applies it and redraws its button. Set and
 * ApplyAll are static and touch no button, so they work without a panel.
 */
#include "screens/settings_panel.h"

#include "core/prefs_manager.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/haptics.h"
#include "engine/ui/ui_text.h"
#include "screens/button_look.h"

namespace boltsquad {

namespace {

// Both arrays are indexed by the Setting value, so their order must match the enum: Vibration is 2
// and picks "VibrationOff" and "VIBRATION".
const char* const OffFlags[] = {"EffectsOff", "MusicOff", "VibrationOff"};
const char* const Names[] = {"SOUND", "MUSIC", "VIBRATION"};
const Colour OnColour(0.30f, 0.78f, 0.32f, 1);
const Colour OffColour(0.55f, 0.58f, 0.64f, 1);

// Haptics takes the setting as it stands, while the audio groups take a mute flag and so its
// opposite.
void Apply(Engine& engine, Setting setting, bool on) {
    switch (setting) {
        case Setting::Vibration: Haptics::SetEnabled(engine, on); break;
        case Setting::Sound: Audio::SetGroupMuted(engine, AudioGroup::Effects, !on); break;
        case Setting::Music: Audio::SetGroupMuted(engine, AudioGroup::Music, !on); break;
    }
}

}  // namespace

SettingsPanel* SettingsPanel::Instance(Engine& engine) { return InstanceOf<SettingsPanel>(engine); }

bool SettingsPanel::IsOn(Engine& engine, Setting setting) {
    // The stored flag means "off", hence the negation here and in Set: turning music on writes
    // false to "MusicOff".
    return !PrefsManager::GetBool(engine, PrefsStrings::Sound, OffFlags[Index(setting)]);
}

void SettingsPanel::Set(Engine& engine, Setting setting, bool on) {
    PrefsManager::SetBool(engine, PrefsStrings::Sound, OffFlags[Index(setting)], !on);
    Apply(engine, setting, on);
}

void SettingsPanel::ApplyAll(Engine& engine) {
    for (Setting s : {Setting::Sound, Setting::Music, Setting::Vibration}) Apply(engine, s, IsOn(engine, s));
}

std::string SettingsPanel::Label(Setting setting, bool on) {
    return std::string(Names[Index(setting)]) + (on ? ": ON" : ": OFF");
}

void SettingsPanel::OnCreate() {
    if (!RegisterSingleInstance(*this)) return;
    // Only the instance that registered gets here, so a duplicate panel applies nothing.
    ApplyAll(EngineOf(*this));
}

void SettingsPanel::Open() {
    if (!_root) return;
    // Redrawn before the root appears, since Set may have changed a setting without updating its
    // button.
    for (Setting s : {Setting::Sound, Setting::Music, Setting::Vibration}) Show(s);
    _root->SetActive(true);
}

void SettingsPanel::Close() {
    if (_root) _root->SetActive(false);
}

bool SettingsPanel::IsOpen() const { return _root && _root->ActiveSelf(); }

void SettingsPanel::Toggle(Setting setting) {
    Set(EngineOf(*this), setting, !IsOn(EngineOf(*this), setting));
    Show(setting);
}

void SettingsPanel::SetToggle(Setting setting, SceneObject* button) {
    _toggles[Index(setting)] = button;
    Show(setting);
}

void SettingsPanel::Show(Setting setting) {
    SceneObject* button = ToggleButton(setting);
    // Lets the panel run with a toggle not yet assigned or already gone.
    if (!button) return;
    const bool on = IsOn(EngineOf(*this), setting);
    if (auto* look = button->GetComponent<ButtonLook>()) look->SetColour(on ? OnColour : OffColour);
    if (auto* text = button->GetComponentInChildren<Text>(true)) text->Value = Label(setting, on);
}

}  // namespace boltsquad
