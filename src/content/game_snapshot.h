#pragma once
// One reading of the game's state, from which both the headless run's one-line summary and the
// scripted-play dump are written: a field added here (the battle, the screens, the tutorial,
// the camera) is read once, and each format decides how to show it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "combat/battle_outcome.h"
#include "progress/main_model.h"

namespace boltsquad {

class Engine;

struct FighterSnapshot {
    BotRang Rank = BotRang::slave;
    WeaponID Weapon = WeaponID::machinegun;
    int Level = 0;
    PlaceID Cell;
    // Where the fighter's placeable (the whole fighter) stands in the world.
    glm::vec3 Position{0};
    // Every visible part shows its own material (not the drag look, a tint or a glow).
    bool OwnLook = true;
};

// An enemy on the field: one that has come (its object active) and not died.
struct EnemySnapshot {
    glm::vec3 Position{0};
    float Health = 0;
    // Which enemy it is for the battle: its group's number of creation times 1000, plus its
    // place in the group.
    int Id = 0;
};

struct BattleSnapshot {
    BattlePhase Phase = BattlePhase::Building;
    int Stage = 0;
    int MaxStages = 0;
    // Enemies of this battle's groups that have not died (those still waiting to appear included).
    int Enemies = 0;
    // Coins of the showers in the scene.
    int Coins = 0;
    // The enemies on the field, group by group.
    std::vector<EnemySnapshot> Field;
    // The health of the leader the wave manager fights; none before it knows one.
    std::optional<float> LeaderHealth;
};

// The main screen's texts as the player sees them; each is none while it is hidden.
struct ScreenSnapshot {
    // The battle layout (after the start button), else the building layout.
    bool BattleLayout = false;
    // The result window that is open: "win" or "lose".
    std::optional<std::string> Window;
    // The stage counter ("STAGE 2/4").
    std::optional<std::string> StageLabel;
    // The level label at the top ("LEVEL 1"): there while building and once a window is open.
    std::optional<std::string> LevelLabel;
    // The open window's reward ("+150").
    std::optional<std::string> Reward;
    // The fighter counter ("03").
    std::optional<std::string> Fighters;
    // Why the last click on the get-fighters button bought nothing, while it shows.
    std::optional<std::string> BuyHint;
    // The game is paused (the pause panel, or the settings open in a battle).
    bool Paused = false;
    // In battle, the leader's health bar at the bottom of the screen: its share of the battle's
    // most, whether it warns of low health, and whether a fighter's loss flashes the screen.
    std::optional<float> LeaderBar;
    bool LowHealth = false;
    bool LossFlash = false;
    // The stage banner's text while it shows ("STAGE 2", "BOSS").
    std::optional<std::string> Banner;
    // What a press on the get-fighters button takes, while the button shows.
    std::optional<int> BuyPrice;
    // The open window's title, its note (while it has one) and its button's label.
    std::optional<std::string> WindowTitle;
    std::optional<std::string> WindowNote;
    std::optional<std::string> WindowButton;
};

struct TutorialSnapshot {
    // The tutorial runs (a fresh game until the first steering).
    bool Enabled = false;
    // The last step entered (1 to 5); none before the first.
    std::optional<int> Step;
    // While the hand is shown, the screen point its fingertip touches, in pixels from the bottom
    // left (where a press lands on what the hand points at).
    std::optional<glm::vec2> Hand;
    // While the hand shows a gesture (it slides), where the gesture starts and ends, in the same
    // pixels; none while it rests on a button or is hidden.
    std::optional<glm::vec2> GestureFrom;
    std::optional<glm::vec2> GestureTo;
};

// The player's settings as the preferences hold them.
struct SettingsSnapshot {
    bool Sound = true;
    bool Music = true;
    bool Vibration = true;
};

// A fighter's drag as the player sees it: what the release would do and the marked cell.
struct DragSnapshot {
    // A fighter is being dragged; the rest holds only then.
    bool Dragging = false;
    // "home", "cell", "merge" or "refused".
    std::string Preview = "home";
    // The marked cell: the landing cell, the merge partner's or the refusing fighter's.
    std::optional<PlaceID> Cell;
    // How high the dragged fighter's body floats over its place.
    float Lift = 0;
};

// The keyboard's and the controller's focus (engine/ui/ui_focus.h, squad/grid_cursor.h).
struct FocusSnapshot {
    // The focus ring shows.
    bool Shown = false;
    // The name of the button the focus stands on; none when it stands on none.
    std::optional<std::string> Widget;
    // The grid cell of the cursor while the focus stands on the grid.
    std::optional<PlaceID> Cell;
    // The grid cursor holds a fighter it picked up.
    bool Carrying = false;
    // The name of the game controller plugged in; none without one.
    std::optional<std::string> Controller;
};

struct GameSnapshot {
    // The running scene's name ("Game", "Menu", "Curves", ...); none before a scene is loaded.
    std::optional<std::string> Scene;
    // The money counter's money, else the progress record's; none without either.
    std::optional<int> Money;
    // The progress record's level to play; none without a progress store.
    std::optional<int> Level;
    // The roster's list length (members that fell or went included); none without a roster.
    std::optional<int> SquadSize;
    // The roster's members that carry a record, in squad order.
    std::vector<FighterSnapshot> Squad;
    // The grid's occupied cells in building order.
    std::vector<PlaceID> Occupied;
    // The battle; none without a wave manager.
    std::optional<BattleSnapshot> Battle;
    // Where the main camera stands; none without one.
    std::optional<glm::vec3> Camera;
    // Where the squad's object is heading: the steering target (the battle camera's sideways
    // target added); none without a roster.
    std::optional<glm::vec3> SquadTarget;
    // Where the squad's object stands; none without a roster.
    std::optional<glm::vec3> SquadPosition;
    // The main screen; none without one.
    std::optional<ScreenSnapshot> Screen;
    // The tutorial; none without one.
    std::optional<TutorialSnapshot> Tutorial;
    // The player's settings; none without the settings panel.
    std::optional<SettingsSnapshot> Settings;
    // The drag's feedback; none without it.
    std::optional<DragSnapshot> Drag;
    // The focus; none before the scene has a button or a grid.
    std::optional<FocusSnapshot> Focus;
    // What the running scene adds of its own (a side scene's state), as its dump sections read it:
    // each section's key and reading, in the scene's order.
    std::vector<std::pair<std::string, nlohmann::ordered_json>> Sections;
};

GameSnapshot TakeSnapshot(Engine& engine);

// Where the grid's cell `place` stands in the world; none without a grid or such a cell.
std::optional<glm::vec3> CellPosition(Engine& engine, PlaceID place);

}  // namespace boltsquad
