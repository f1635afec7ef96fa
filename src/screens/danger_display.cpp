/*
 * Works out each frame how hurt the leader is and whether the squad shrank, and shows it as a bar
 * and a fading flash. OnFrame updates the share, the squad size and the timers first, and ShowBar
 * and ShowFlash then draw from them. Without a living leader in an undecided battle the
 * measurements are reset, so the next battle starts from its own peak, while a flash under way
 * still fades out.
 */
#include "screens/danger_display.h"

#include <algorithm>
#include <cmath>

#include "combat/battle_outcome.h"
#include "combat/enemy_bots_manager.h"
#include "combat/player_general_bot.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "screens/ui_manager.h"
#include "squad/bots_parent.h"

namespace boltsquad {

namespace {

const Colour Safe(0.30f, 0.85f, 0.35f, 1);
const Colour Hurt(1.0f, 0.80f, 0.15f, 1);
const Colour Low(1.0f, 0.22f, 0.18f, 1);

}  // namespace

DangerDisplay* DangerDisplay::Instance(Engine& engine) { return InstanceOf<DangerDisplay>(engine); }

void DangerDisplay::OnCreate() { RegisterSingleInstance(*this); }

bool DangerDisplay::InBattle() const {
    const UIManager* ui = UIManager::Instance(EngineOf(*this));
    return ui && ui->BattleLayout() && !BattleOutcome::Decided(EngineOf(*this));
}

std::optional<float> DangerDisplay::LeaderHealth() const {
    const EnemyBotsManager* waves = EnemyBotsManager::Instance(EngineOf(*this));
    // The cast also gives null when the player's bot is of another type, which then counts as
    // having no leader.
    const auto* leader = waves ? dynamic_cast<const PlayerGeneralBot*>(waves->PlayerBot()) : nullptr;
    if (!leader || leader->Died()) return std::nullopt;
    // Every full segment before the last, which drains.
    const float segments = static_cast<float>(std::max<std::size_t>(leader->HealthBars().size(), 1));
    // With three segments of 100 and 40 left in the draining one, this is 2 * 100 + 40 = 240. A
    // leader without bars counts as one segment.
    return (segments - 1) * leader->MaxHealth() + std::max(leader->Health(), 0.0f);
}

void DangerDisplay::OnFrame() {
    Engine& engine = EngineOf(*this);
    const float dt = Time::DeltaTime(engine);
    const bool battle = InBattle();
    const std::optional<float> health = battle ? LeaderHealth() : std::nullopt;
    if (!health) {
        _share.reset();
        _peak = 0;
        _squad = -1;
        _warnLeft = 0;
    } else {
        // The peak only grows during a battle, so a rise in health can move the full mark: 240
        // left after a peak of 300 is a share of 0.8. A peak of 0 gives 0 and avoids the division.
        _peak = std::max(_peak, *health);
        _share = _peak > 0 ? std::clamp(*health / _peak, 0.0f, 1.0f) : 0.0f;
        // A fighter lost: the squad is smaller than a frame ago.
        const BotsParent* squad = BotsParent::Instance(engine);
        const int size = squad ? squad->SquadSize() : 0;
        // -1 means that no size was taken yet, so the first frame of a battle is not a loss.
        // Several fighters lost in one frame give one flash and one sound.
        if (_squad >= 0 && size < _squad) {
            _flashLeft = FlashSeconds;
            Audio::PlayEffect(engine, Sounds::FighterLost);
        }
        _squad = size;
        // The warning on falling low, and again while it stays low.
        if (LowHealth()) {
            // The countdown stands at 0 when health first falls low, so the first warning sounds
            // in that very frame.
            _warnLeft -= dt;
            if (_warnLeft <= 0) {
                Audio::PlayEffect(engine, Sounds::LowHealth);
                _warnLeft = WarnEverySeconds;
            }
        } else {
            // Cleared on recovery, so that the next fall warns at once and does not wait out the
            // old countdown.
            _warnLeft = 0;
        }
    }
    ShowBar(dt);
    ShowFlash(dt);
}

void DangerDisplay::ShowBar(float dt) {
    if (!_bar) return;
    const bool shown = _share.has_value();
    if (_bar->ActiveSelf() != shown) _bar->SetActive(shown);
    if (!shown || !_fill) return;
    _fill->SetFillAmount(*_share);
    // A share of exactly 0.3 is already yellow and does not pulse, in step with LowHealth; from
    // 0.6 up the bar is green.
    const Colour colour = *_share < LowShare ? Low : *_share < 0.6f ? Hurt : Safe;
    if (LowHealth()) {
        // The low bar beats: it swells and its red brightens, then settles, again and again.
        _beat += dt * PulseRate;
        // Turns the sine's -1 to 1 into 0 to 1, so the scale runs between 1 and 1.08; at 6 radians
        // per second a beat takes about 1.05 s.
        const float swell = 0.5f + 0.5f * std::sin(_beat);
        const float scale = 1 + 0.08f * swell;
        _bar->SetLocalScale({scale, scale, 1});
        _fill->SetColour(Colour(colour.x, colour.y + 0.35f * swell, colour.z + 0.3f * swell, 1));
    } else {
        _beat = 0;
        _bar->SetLocalScale({1, 1, 1});
        _fill->SetColour(colour);
    }
}

void DangerDisplay::ShowFlash(float dt) {
    if (!_flash) return;
    _flashLeft = std::max(0.0f, _flashLeft - dt);
    const bool shown = _flashLeft > 0;
    if (_flash->Object().ActiveSelf() != shown) _flash->Object().SetActive(shown);
    // The opacity falls in a straight line with the time left: 0.3 s of the 0.6 s gives 0.225.
    if (shown) _flash->SetColour(Colour(1, 0.1f, 0.05f, 0.45f * _flashLeft / FlashSeconds));
}

}  // namespace boltsquad
