#pragma once
// The danger a battle puts the squad in, shown so that a glance tells it at any window shape:
// the leader's whole health (every segment of its bar over the squad) as a wide bar at the
// bottom of the screen, green, then yellow, then red; below LowShare the bar pulses and a
// warning sounds every WarnEverySeconds. A fighter lost in the battle flashes the screen
// red with a sound of its own. It runs on the game's time, so a paused game holds it.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace boltsquad {

class DangerDisplay : public ComponentOf<DangerDisplay> {
public:
    static constexpr float LowShare = 0.3f;
    static constexpr float WarnEverySeconds = 2;
    static constexpr float FlashSeconds = 0.6f;
    static constexpr float PulseRate = 6;  // radians per second of the low bar's beat

    static DangerDisplay* Instance(Engine& engine);

    // The leader's health as a share of the most it had in this battle; none outside a battle.
    std::optional<float> LeaderShare() const { return _share; }
    bool LowHealth() const { return _share && *_share < LowShare; }
    // A fighter was lost a moment ago and the edges flash.
    bool Flashing() const { return _flashLeft > 0; }

    void OnCreate() override;
    void OnFrame() override;

    // ---- Authoring (the scene and tests)
    void SetBar(SceneObject* bar, Image* fill) {
        _bar = bar;
        _fill = fill;
    }
    void SetFlash(Image* flash) { _flash = flash; }
    SceneObject* Bar() const { return _bar.Get(); }
    Image* Fill() const { return _fill.Get(); }

private:
    bool InBattle() const;
    // The leader's health over all its segments now, or none without a living leader.
    std::optional<float> LeaderHealth() const;
    void ShowBar(float dt);
    void ShowFlash(float dt);

    Handle<SceneObject> _bar;
    Handle<Image> _fill;
    Handle<Image> _flash;
    std::optional<float> _share;
    float _peak = 0;
    int _squad = -1;
    float _flashLeft = 0;
    float _warnLeft = 0;
    float _beat = 0;
};

}  // namespace boltsquad
