#include "squad/bots_parent.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "combat/player_bot.h"
#include "core/roles.h"
#include "core/timer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "progress/events_name.h"
#include "progress/squad_record.h"
#include "squad/next_grid.h"
#include "squad/placeable_object.h"
#include "squad/squad_roles.h"
#include "squad/squad_validator.h"

namespace boltsquad {
BotsParent* BotsParent::Instance(Engine& engine) { return InstanceOf<BotsParent>(engine); }

void BotsParent::OnCreate() {
    _registered = RegisterSingleInstance(*this);
    if (_registered) RegisterRole<ISquadRoster>(*this);
    RegisterSquadValidation(EngineOf(*this));
}

void BotsParent::OnEnable() {
    ListenEvent<EventsName::loaded>(EngineOf(*this),
                                    Delegate<void(MainModel*)>::Bind(this, &BotsParent::Load));
    ListenEvent<SteerEvent>(EngineOf(*this), Delegate<void(glm::vec3)>::Bind(this, &BotsParent::MoveTo));
}

void BotsParent::OnDisable() {
    StopListeningEvent<EventsName::loaded>(EngineOf(*this),
                                           Delegate<void(MainModel*)>::Bind(this, &BotsParent::Load));
    StopListeningEvent<SteerEvent>(EngineOf(*this),
                                   Delegate<void(glm::vec3)>::Bind(this, &BotsParent::MoveTo));
}

PlayerBot* BotsParent::CreateRandomBot() {
    NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this));
    if (!grid || !grid->CheckAboutEmptyPlace()) {
        // AddPlaceable would place nothing and answer (1, 1, 1), a cell another fighter may hold.
        Log::Warning("BotsParent: no free cell; no fighter made");
        return nullptr;
    }
    // The first purchase of a scene is a machine gunner, so the leader (one too) always has a
    // fighter to merge with; later ones are drawn from the weapon kinds.
    std::size_t kind = KindIndex(WeaponID::machinegun);
    if (_firstBotCreated)
        kind =
            static_cast<std::size_t>(Random::Range(EngineOf(*this), 0, static_cast<int>(WeaponKinds.size())));
    SceneObject* original = _playerBotTemplates[kind].Get();
    if (!original) {
        Log::Warning("BotsParent: fighter template missing; no fighter made");
        return nullptr;
    }
    SceneObject& copy = Instantiate(*original, &Object());
    PlayerBot* bot = copy.GetComponent<PlayerBot>();
    if (!bot || !bot->Placeable() || !bot->BotModel) {
        Log::Warning("BotsParent: fighter template without a fighter or placeable; no fighter made");
        Destroy(copy);
        return nullptr;
    }
    SquadRecord squad = SquadRecord::Current(EngineOf(*this));
    // Two purchases within one clock reading would share a key and the second record would be
    // lost from the save.
    bot->BotModel->ID = squad.UnusedId(Timer::GetCurrentTimeMilliSec(EngineOf(*this)));
    PlaceID place = grid->AddPlaceable(*bot->Placeable());
    AddBot(*bot);
    squad.Move(*bot->BotModel, place);
    squad.Add(bot->BotModel);
    bot->PopIn();
    _firstBotCreated = true;
    return bot;
}

// The health bar call goes to the front member, not to the newcomer, and is repeated at every
// join: three joins make three calls.
void BotsParent::AddBot(PlayerBot& bot) {
    _playerBots.emplace_back(&bot);
    if (PlayerBot* first = _playerBots.front().Get()) first->AddHealthBarElement();
    else Log::Info("Bot == null");
    ReportSquadSize();
}

void BotsParent::ReportSquadSize() const {
    if (auto* counter = FindRole<ISquadCounter>(EngineOf(*this))) counter->OnSquadSizeChanged(SquadSize());
}

// A lone member is chosen even if it is the leader, and of two the second goes whatever its level.
// From three up, the lowest level among non-leaders is chosen: a leader followed by levels 2, 1, 1
// loses index 3. If only leaders or dead handles are found, nobody goes.
void BotsParent::DestroyWeakBot() {
    if (_playerBots.empty()) return;
    std::size_t chosen = 0;
    if (_playerBots.size() >= 3) {
        bool found = false;
        int lowest = 0;
        for (std::size_t n = 0; n < _playerBots.size(); ++n) {
            PlayerBot* bot = _playerBots[n].Get();
            if (!bot || bot->IsLeader()) continue;
            // Ties go to the later member.
            if (!found || bot->Level() <= lowest) {
                found = true;
                lowest = bot->Level();
                chosen = n;
            }
        }
        if (!found) return;
    } else if (_playerBots.size() == 2) {
        chosen = 1;
    }
    // Copied out before the erase, which shifts the elements. The victim has left the list and the
    // new size is reported before Die runs, so code reached from there sees the squad without it.
    Handle<PlayerBot> victim = _playerBots[chosen];
    _playerBots.erase(_playerBots.begin() + static_cast<std::ptrdiff_t>(chosen));
    ReportSquadSize();
    if (!victim) return;
    if (victim->BotModel) _fallenRecords.push_back(victim->BotModel);
    victim->Die();
}

void BotsParent::DestroyBot(PlayerBot& bot) {
    if (std::erase_if(_playerBots, [&](const Handle<PlayerBot>& h) { return h.Get() == &bot; }) > 0)
        ReportSquadSize();
    PlaceableObject* placeable = bot.Placeable();
    // A cell is occupied exactly while a fighter stands on it.
    if (NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this)); grid && placeable) grid->Vacate(*placeable);
    Destroy(placeable ? placeable->Object() : bot.Object());
}

SceneObject* BotsParent::TemplateFor(const BotModel& record) const {
    if (record.IsLeader()) return _playerBotGeneral.Get();
    return _playerBotTemplates[KindIndex(record.WeaponID)].Get();
}

void BotsParent::Load(MainModel* model) {
    if (!model) return;
    SquadRecord squad(model);
    std::vector<PlaceID> taken;
    WarningSummary warnings("warnings about saved fighters");
    for (auto& entry : model->BotModels)
        if (entry.Value) RestoreBot(squad, entry.Value, taken, warnings);
}

// The record arrives sanitised by the load (SanitiseLoaded): its rank and weapon are named values.
void BotsParent::RestoreBot(SquadRecord& squad, const std::shared_ptr<BotModel>& record,
                            std::vector<PlaceID>& taken, WarningSummary& warnings) {
    NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this));
    if (grid) {
        const bool inside = grid->Contains(record->Place);
        const bool doubled = std::find(taken.begin(), taken.end(), record->Place) != taken.end();
        GridPlace* cell = inside ? grid->PlaceAt(record->Place) : nullptr;
        if (!inside || doubled || (cell && !cell->Empty())) {
            std::optional<PlaceID> free = grid->FirstEmptyPlace();
            const std::string why = inside ? "a cell already taken" : "a place outside the grid";
            if (!free) {
                warnings.Warn("BotsParent: fighter " + FighterIdText(record->ID) + " was saved in " + why +
                              " " + PlaceText(record->Place) +
                              " and no cell is free; it is kept in the save but not placed");
                _unplacedRecords.push_back(record);
                return;
            }
            warnings.Warn("BotsParent: fighter " + FighterIdText(record->ID) + " was saved in " + why + " " +
                          PlaceText(record->Place) + "; moved to the free cell " + PlaceText(*free));
            squad.Move(*record, *free);
        }
    }
    SceneObject* original = TemplateFor(*record);
    if (!original) {
        warnings.Warn("BotsParent: fighter template missing; fighter " + FighterIdText(record->ID) +
                      " not restored");
        _unplacedRecords.push_back(record);
        return;
    }
    SceneObject& copy = Instantiate(*original, &Object());
    PlayerBot* bot = copy.GetComponent<PlayerBot>();
    if (!bot || !bot->Placeable()) {
        warnings.Warn("BotsParent: fighter template without a fighter or placeable; fighter not restored");
        Destroy(copy);
        _unplacedRecords.push_back(record);
        return;
    }
    bot->BotModel = record;
    // Each saved level costs one upgrade, and merges count up from it: a damaged save's level is
    // brought into what the fighter's stars can show, so a huge one neither stalls the start
    // nor overflows on the next merge.
    if (const int level = std::clamp(record->Level, 0, bot->MaxLevel()); level != record->Level) {
        warnings.Warn("BotsParent: fighter " + FighterIdText(record->ID) + " was saved at level " +
                      std::to_string(record->Level) + "; restored at level " + std::to_string(level));
        squad.SetLevel(*record, level);
    }
    if (grid) grid->AddPlaceable(*bot->Placeable(), record->Place);
    taken.push_back(record->Place);
    AddBot(*bot);
    for (int n = 0; n < record->Level; ++n) bot->UpgradeBot(2);
}

void BotsParent::MoveTo(glm::vec3 p) {
    ISquadCamera* camera = FindRole<ISquadCamera>(EngineOf(*this));
    if (camera && !camera->InBattleView()) return;
    const glm::vec3 aim = p + _offSet;
    // The point under the pointer already stands where the camera stands: the camera's place
    // counts once, in what lies beside its middle.
    const float x = camera ? camera->SquadXSeenBeside(aim.x - camera->PositionX()) : aim.x;
    const DepthBand band = SteeringDepthBand();
    _targetPosition =
        glm::vec3(std::clamp(x, -MaxSide, MaxSide), aim.y, std::clamp(aim.z, band.Near, band.Far));
    _bandScreen = Screen::Size(EngineOf(*this));
}

BotsParent::DepthBand BotsParent::SteeringDepthBand() const {
    DepthBand band;
    const Camera* camera = Camera::Main(EngineOf(*this));
    const PlayerBot* leader = _playerBots.empty() ? nullptr : _playerBots.front().Get();
    if (!camera || !leader) return band;
    // The bar's lowest point relative to the squad's object; without a bar, the leader's feet.
    const SceneObject* bar = leader->HealthBarObject();
    const glm::vec3 mark =
        (bar ? bar->Position() - glm::vec3(0, 0.1f, 0) : leader->Object().Position()) - Object().Position();
    const float lowest = BarMargin * camera->Viewport().y;
    auto seen = [&](float z) {
        const glm::vec3 s = camera->WorldToScreenPoint(glm::vec3(_targetPosition.x, 0, z) + mark);
        return s.z > 0 && s.y >= lowest;
    };
    // Farther ahead is higher on the screen, so the band's near edge is where the bar comes in.
    if (!seen(band.Far)) {
        band.Near = band.Far;
        return band;
    }
    float out = band.Far - 20, in = band.Far;
    if (seen(out)) {
        band.Near = out;
        return band;
    }
    for (int n = 0; n < 24; ++n) {
        const float mid = (out + in) / 2;
        (seen(mid) ? in : out) = mid;
    }
    band.Near = in;
    return band;
}

void BotsParent::OnFrame() {
    // A window that changes its shape in the battle changes the view: the squad's depth stays
    // where the leader's bar is seen.
    if (const ISquadCamera* camera = FindRole<ISquadCamera>(EngineOf(*this));
        camera && camera->InBattleView() && _bandScreen != glm::vec2(0) &&
        _bandScreen != Screen::Size(EngineOf(*this))) {
        _bandScreen = Screen::Size(EngineOf(*this));
        const DepthBand band = SteeringDepthBand();
        _targetPosition.z = std::clamp(_targetPosition.z, band.Near, band.Far);
    }
    const glm::vec3 position = Object().Position();
    const glm::vec3 toTarget = _targetPosition - position;
    const float remaining = glm::length(toTarget);
    const float step = MoveSpeed * Time::DeltaTime(EngineOf(*this));
    // The slack absorbs float rounding over many steps, so that an exact multiple of the step lands on time.
    if (remaining <= step + 1e-4f) Object().SetPosition(_targetPosition);
    else Object().SetPosition(position + toTarget / remaining * step);
}

}  // namespace boltsquad
