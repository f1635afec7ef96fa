/*
 * Gathers the state of a running scene into one GameSnapshot. TakeSnapshot looks up each manager
 * in the engine in turn and copies what it reports; a manager the scene lacks leaves its field at
 * the default, so a partial scene still gives a valid snapshot. The main screen's part is
 * delegated to TakeScreen, which passes labels through Shown so that hidden text reads as none.
 * CellPosition is a separate lookup that turns a grid cell into a world point.
 */
#include "content/game_snapshot.h"

#include "combat/coins_manager.h"
#include "combat/enemy_bot_base.h"
#include "combat/enemy_bots_group.h"
#include "combat/enemy_bots_manager.h"
#include "combat/player_bot.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_focus.h"
#include "engine/ui/ui_text.h"
#include "modes/side_scenes.h"
#include "progress/save_load_system.h"
#include "progress/score.h"
#include "screens/danger_display.h"
#include "screens/game_pause.h"
#include "screens/lose_window.h"
#include "screens/settings_panel.h"
#include "screens/ui_manager.h"
#include "screens/win_window.h"
#include "squad/bots_parent.h"
#include "squad/drag_feedback.h"
#include "squad/grid_cursor.h"
#include "squad/next_grid.h"
#include "squad/placeable_object.h"
#include "tutorial/tutorial.h"

namespace boltsquad {
namespace {

// The text of a label the player can see, or none.
std::optional<std::string> Shown(const Text* text) {
    // The whole parent chain counts: a label that is itself active under an inactive panel still
    // reads as none.
    if (!text || !text->Object().ActiveInHierarchy()) return std::nullopt;
    // A visible label with no text gives an empty string, which stays distinct from none.
    return text->Value;
}

ScreenSnapshot TakeScreen(Engine& engine, const UIManager& ui) {
    ScreenSnapshot s;
    s.BattleLayout = ui.BattleLayout();
    s.StageLabel = Shown(ui.StageText());
    s.Fighters = Shown(ui.BotsCountText());
    s.BuyHint = Shown(ui.BuyHintText());
    const SceneObject* level = ui.LevelLabel();
    s.LevelLabel = Shown(level ? level->GetComponent<Text>() : nullptr);
    WinWindow* windows[] = {InstanceOf<WinWindow>(engine), InstanceOf<LoseWindow>(engine)};
    // The first window found open fills all five fields and ends the loop, so the win window takes
    // precedence and texts of two windows never mix.
    for (WinWindow* window : windows) {
        if (!window || !window->Shown()) continue;
        s.Window = window->ResultName();
        s.Reward = Shown(window->RewardText());
        s.WindowTitle = Shown(window->TitleText());
        s.WindowNote = Shown(window->NoteText());
        s.WindowButton = Shown(window->ButtonLabel());
        break;
    }
    if (const GamePause* pause = GamePause::Instance(engine)) s.Paused = pause->Paused();
    if (const DangerDisplay* danger = DangerDisplay::Instance(engine)) {
        s.LeaderBar = danger->LeaderShare();
        s.LowHealth = danger->LowHealth();
        s.LossFlash = danger->Flashing();
    }
    if (const StageBanner* banner = ui.Banner()) s.Banner = banner->Shown();
    // The price is read only behind an active button; a missing or hidden one leaves BuyPrice none
    // rather than 0.
    if (const SceneObject* buy = ui.GetFightersButton(); buy && buy->ActiveInHierarchy())
        s.BuyPrice = ui.PriceNow();
    return s;
}

}  // namespace

GameSnapshot TakeSnapshot(Engine& engine) {
    GameSnapshot s;
    if (std::string scene = engine.ActiveSceneName(); !scene.empty()) s.Scene = std::move(scene);
    SaveLoadSystem* store = InstanceOf<SaveLoadSystem>(engine);
    // The counter comes before the saved record, so the record's amount is used only in a scene
    // without a Score.
    if (Score* score = InstanceOf<Score>(engine)) s.Money = score->Money();
    else if (store) s.Money = store->Model.MoneyCount;
    if (store) s.Level = store->Model.Level;
    if (BotsParent* roster = InstanceOf<BotsParent>(engine)) {
        s.SquadSize = roster->SquadSize();
        s.SquadTarget = roster->TargetPosition();
        s.SquadPosition = roster->Object().Position();
        for (const auto& handle : roster->PlayerBots()) {
            PlayerBot* bot = handle.Get();
            // Handles whose fighter is gone and fighters without a record are skipped, so Squad
            // can be shorter than SquadSize, which counts the whole list.
            if (!bot || !bot->BotModel) continue;
            const BotModel& record = *bot->BotModel;
            // With a placeable, its object gives the position; a fighter without one stands for
            // itself and counts as showing its own look.
            SceneObject& body = bot->Placeable() ? bot->Placeable()->Object() : bot->Object();
            const bool own = !bot->Placeable() || bot->Placeable()->ShowsOwnMaterials();
            s.Squad.push_back(
                {record.BotRang, record.WeaponID, record.Level, record.Place, body.Position(), own});
        }
    }
    if (NextGrid* grid = InstanceOf<NextGrid>(engine)) s.Occupied = grid->OccupiedPlaces();
    if (EnemyBotsManager* waves = InstanceOf<EnemyBotsManager>(engine)) {
        BattleSnapshot b;
        if (BattleOutcome* outcome = InstanceOf<BattleOutcome>(engine)) b.Phase = outcome->Phase();
        b.Stage = waves->CurrentStage();
        b.MaxStages = waves->MaxStages();
        b.Enemies = waves->AliveEnemies();
        if (CoinsManager* coins = InstanceOf<CoinsManager>(engine)) b.Coins = coins->CoinsInScene();
        int groupNumber = 0;
        for (const auto& group : waves->Groups()) {
            // Counted before the null check, as place is below, so a missing group or bot leaves a
            // gap instead of renumbering the later ones. The second bot of the third group is 3 *
            // 1000 + 2 = 3002 even when the first group is null. Ids stay distinct while a group
            // has fewer than 1000 places.
            ++groupNumber;
            if (!group) continue;
            int place = 0;
            for (const auto& bot : group->EnemyBots()) {
                ++place;
                if (bot && !bot->Died() && bot->Object().ActiveInHierarchy())
                    b.Field.push_back({bot->Object().Position(), bot->Health(), groupNumber * 1000 + place});
            }
        }
        // Without a leader the health stays none, which a reader can tell from a leader at 0.
        if (const PlayerBot* leader = waves->PlayerBot()) b.LeaderHealth = leader->Health();
        s.Battle = b;
    }
    if (const Tutorial* tutorial = InstanceOf<Tutorial>(engine)) {
        // Both gesture ends start as none and are filled together below, only when the hand has a
        // gesture.
        s.Tutorial = TutorialSnapshot{
            tutorial->EnabledTutorial(), tutorial->Step(), tutorial->HandScreenPoint(), {}, {}};
        if (const auto gesture = tutorial->GestureScreenPoints()) {
            s.Tutorial->GestureFrom = gesture->From;
            s.Tutorial->GestureTo = gesture->To;
        }
    }
    if (const Camera* camera = Camera::Main(engine)) s.Camera = camera->Object().Position();
    if (UIManager* ui = InstanceOf<UIManager>(engine)) s.Screen = TakeScreen(engine, *ui);
    if (DragFeedback* feedback = InstanceOf<DragFeedback>(engine)) {
        DragSnapshot drag;
        NextGrid* grid = InstanceOf<NextGrid>(engine);
        // The grid is tested before it is asked for the dragged object. When a condition fails,
        // Drag is still set, with Dragging false and the other fields at their defaults.
        if (feedback->IsActiveAndEnabled() && grid && grid->OnDragPlaceable()) {
            static const char* const previews[] = {"home", "cell", "merge", "refused"};
            drag.Dragging = true;
            // The DropKind value is the index, so these names must keep the enum's order and cover
            // each of its values.
            drag.Preview = previews[static_cast<int>(feedback->Shown())];
            // A Home preview reports no cell, even if the grid still has a drop cell.
            if (feedback->Shown() != NextGrid::DropKind::Home && grid->DropCell())
                drag.Cell = grid->DropCell()->PlaceID;
            drag.Lift = feedback->CurrentLift();
        }
        s.Drag = drag;
    }
    // The panel's presence only decides whether settings are reported; the values come from static
    // calls that take the engine.
    if (InstanceOf<SettingsPanel>(engine))
        s.Settings = SettingsSnapshot{SettingsPanel::IsOn(engine, Setting::Sound),
                                      SettingsPanel::IsOn(engine, Setting::Music),
                                      SettingsPanel::IsOn(engine, Setting::Vibration)};
    if (const FocusSystem* focus = engine.FindSystem<FocusSystem>()) {
        FocusSnapshot f;
        f.Shown = focus->RingShown();
        if (const SceneObject* widget = focus->FocusedWidget()) f.Widget = widget->Name();
        const NextGrid* grid = InstanceOf<NextGrid>(engine);
        if (const GridCursor* cursor = grid ? grid->GetComponent<GridCursor>() : nullptr) {
            // The cell depends on the focus being on the cursor, but Carrying is read either way,
            // so a held fighter still shows after the focus moves to a button.
            if (focus->IsFocused(*cursor)) f.Cell = cursor->Cell();
            f.Carrying = cursor->Carrying();
        }
        if (const InputSystem& input = Input::System(engine); input.PadConnected())
            f.Controller = input.PadName();
        s.Focus = f;
    }
    s.Sections = SceneSections(engine);
    return s;
}

std::optional<glm::vec3> CellPosition(Engine& engine, PlaceID place) {
    const NextGrid* grid = InstanceOf<NextGrid>(engine);
    const GridPlace* cell = grid ? grid->PlaceAt(place) : nullptr;
    // A missing grid and an unknown place end here alike, as none.
    if (!cell) return std::nullopt;
    return cell->Object().Position();
}

}  // namespace boltsquad
