/*
 * Keeps each setting as an "off" flag in the preferences and pushes its state to haptics or an
 * audio group. The static functions work without a panel, while the instance adds the window and
 * its toggles. A toggle's click goes through Set, which stores and applies, and then Show, which
 * reads the stored value back for the button's look.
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

// Both arrays are indexed by the value of Setting, so their order must follow the enum: Sound,
// Music, Vibration.
const char* const OffFlags[] = {"EffectsOff", "MusicOff", "VibrationOff"};
const char* const Names[] = {"SOUND", "MUSIC", "VIBRATION"};
const Colour OnColour(0.30f, 0.78f, 0.32f, 1);
const Colour OffColour(0.55f, 0.58f, 0.64f, 1);

void Apply(Setting setting, bool on) {
    switch (setting) {
        case Setting::Vibration: Haptics::SetEnabled(on); break;
        // Audio groups take a muted flag, the opposite of "on"; haptics takes the value as it is.
        case Setting::Sound: Audio::SetGroupMuted(AudioGroup::Effects, !on); break;
        case Setting::Music: Audio::SetGroupMuted(AudioGroup::Music, !on); break;
    }
}

}  // namespace

SettingsPanel* SettingsPanel::Instance() { return InstanceOf<SettingsPanel>(); }

bool SettingsPanel::IsOn(Setting setting) {
    return !PrefsManager::GetBool(PrefsStrings::Sound, OffFlags[Index(setting)]);
}

void SettingsPanel::Set(Setting setting, bool on) {
    PrefsManager::SetBool(PrefsStrings::Sound, OffFlags[Index(setting)], !on);
    Apply(setting, on);
}

void SettingsPanel::ApplyAll() {
    for (Setting s : {Setting::Sound, Setting::Music, Setting::Vibration}) Apply(s, IsOn(s));
}

std::string SettingsPanel::Label(Setting setting, bool on) {
    return std::string(Names[Index(setting)]) + (on ? ": ON" : ": OFF");
}

void SettingsPanel::OnCreate() {
    // A panel that fails to register leaves the services untouched.
    if (!RegisterSingleInstance(*this)) return;
    ApplyAll();
}

void SettingsPanel::Open() {
    if (!_root) return;
    // Set can change a setting without redrawing its toggle, so the toggles are refreshed before
    // the panel appears.
    for (Setting s : {Setting::Sound, Setting::Music, Setting::Vibration}) Show(s);
    _root->SetActive(true);
}

void SettingsPanel::Close() {
    if (_root) _root->SetActive(false);
}

bool SettingsPanel::IsOpen() const { return _root && _root->ActiveSelf(); }

void SettingsPanel::Toggle(Setting setting) {
    Set(setting, !IsOn(setting));
    Show(setting);
}

void SettingsPanel::SetToggle(Setting setting, SceneObject* button) {
    _toggles[Index(setting)] = button;
    Show(setting);
}

void SettingsPanel::Show(Setting setting) {
    SceneObject* button = ToggleButton(setting);
    // A setting without a button still works; the look and the text below are optional too.
    if (!button) return;
    const bool on = IsOn(setting);
    if (auto* look = button->GetComponent<ButtonLook>()) look->SetColour(on ? OnColour : OffColour);
    if (auto* text = button->GetComponentInChildren<Text>(true)) text->Value = Label(setting, on);
}

}  // namespace boltsquad
