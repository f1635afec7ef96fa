/*
 * Provides the fixture on which squad tests run the squad, grid, placement and save components in
 * an engine of their own, with a temporary data folder. A test may first write a save with Save,
 * then calls Build, then feeds script text to Play and inspects the result. RegisterTestTemplates
 * supplies the fighter templates, shaped by BuildTestFighter, that Build hands to the roster and
 * the grid. ExpectConsistent then compares the four places that hold a fighter's position: its
 * transform, its placeable, its record and the grid.
 */
#pragma once
// A small game scene for squad tests: the record store, a 5 × 1 × 3 grid with the game's cell
// template and drag surface, the squad, the placement controller, and fighters built here (a
// box collider 1.2 high on layer 9, three stars), driven by scripted play.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/script_runner.h"
#include "combat/player_bot.h"
#include "combat/player_general_bot.h"
#include "content/squad_content.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/haptics.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "progress/events_name.h"
#include "progress/main_model_file.h"
#include "progress/save_load_system.h"
#include "squad/bots_parent.h"
#include "squad/next_grid.h"
#include "squad/placeable_object.h"
#include "squad/placeables_system.h"
#include "squad/squad_roles.h"
#include "squad/squad_validator.h"

namespace boltsquad::testing {

// One frame at 60 per second, for tests that step the engine themselves instead of playing a
// script.
inline constexpr float Dt = 1.0f / 60.0f;

// Plays the squad tutorial's side: records the cells the grid hands it and counts the drops it
// hears announced ("fighterPlaced").
class FakeTutorial : public ComponentOf<FakeTutorial>, public ISquadTutorial {
public:
    int Drops = 0;
    std::vector<PlaceID> Point1, Point2;
    // Registered under the interface, so code that asks for an ISquadTutorial can reach this fake
    // without knowing its type.
    void OnCreate() override { RegisterRole<ISquadTutorial>(*this); }
    void OnEnable() override {
        ListenEvent<EventsName::fighterPlaced>(EngineOf(*this),
                                               Delegate<void()>::Bind(this, &FakeTutorial::OnDrop));
    }
    void OnDisable() override {
        // The delegate must name the same object and method as the one bound in OnEnable, or the
        // listener would stay and go on counting drops.
        StopListeningEvent<EventsName::fighterPlaced>(EngineOf(*this),
                                                      Delegate<void()>::Bind(this, &FakeTutorial::OnDrop));
    }
    // The cell's PlaceID is stored by value, so the list stays readable whatever becomes of the
    // cell.
    void SetPoint1ForRect(GridPlace& cell) override { Point1.push_back(cell.PlaceID); }
    void SetPoint2ForRect(GridPlace& cell) override { Point2.push_back(cell.PlaceID); }
    void OnDrop() { ++Drops; }
};

inline void BuildTestFighter(SceneObject& root, BotRang rank, WeaponID weapon) {
    root.SetLayer(PlacedObjectLayer);
    BoxCollider& box = root.AddComponent<BoxCollider>();
    // Centred at half its height, the box spans y from 0 to 1.2 above the fighter's origin, which
    // puts its top at the height PlacementTest::Top aims for.
    box.Center = {0, 0.6f, 0};
    box.Size = {0.8f, 1.2f, 0.8f};
    PlaceableObject& placeable = root.AddComponent<PlaceableObject>();
    // Both kinds are held as a PlayerBot, so the wiring below is the same for the leader and the
    // others.
    PlayerBot& bot =
        rank == BotRang::master ? root.AddComponent<PlayerGeneralBot>() : root.AddComponent<PlayerBot>();
    bot.SetRank(rank);
    bot.SetWeapon(weapon);
    // The link is set both ways, since callers go from a fighter to its placeable and the
    // placeable has to lead back to its fighter.
    bot.SetPlaceable(&placeable);
    placeable.SetPlayerBot(&bot);
    SceneObject& body = CreateObject("Body", &root);
    bot.SetBody(&body);
    // The stars start inactive, as fits level 0; a merge to level 1 is expected to light
    // Stars()[0].
    for (int n = 0; n < 3; ++n) {
        SceneObject& star = CreateObject("Star", &root);
        star.SetActive(false);
        bot.AddStar(star);
    }
}

inline void RegisterTestTemplates() {
    // SetUp runs for each test, but the templates are registered through static calls and outlive
    // the fixture, so only the first call in a process registers them.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSquadTemplates();
    Resources::RegisterTemplate(
        "Test/Leader", [](SceneObject& r) { BuildTestFighter(r, BotRang::master, WeaponID::machinegun); });
    Resources::RegisterTemplate("Test/MachineGunner", [](SceneObject& r) {
        BuildTestFighter(r, BotRang::slave, WeaponID::machinegun);
    });
    Resources::RegisterTemplate("Test/Laser",
                                [](SceneObject& r) { BuildTestFighter(r, BotRang::slave, WeaponID::laser); });
    Resources::RegisterTemplate(
        "Test/ShotGun", [](SceneObject& r) { BuildTestFighter(r, BotRang::slave, WeaponID::shotGun); });
}

class SquadScene : public ::testing::Test {
protected:
    void SetUp() override {
        static int run = 0;
        // Process ID and run counter keep parallel test processes, and tests within one process,
        // from sharing a save: the third fixture of process 4242 gets boltsquad_squad_4242_2.
        _dir = std::filesystem::temp_directory_path() /
               ("boltsquad_squad_" + std::to_string(::getpid()) + "_" + std::to_string(run++));
        // A process ID can be reused, so a folder left by an earlier run is cleared; a stale save
        // would otherwise be loaded.
        std::filesystem::remove_all(_dir);
        DataFolder::Set(engine, _dir);
        // A fixed seed gives each test the same random sequence on each run.
        Random::Seed(engine, 7);
        RegisterTestTemplates();
    }
    void TearDown() override {
        // The runner is attached to the engine, which lives on as a member until after TearDown,
        // so the runner goes first.
        _runner.reset();
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    // Writes `model` as the save file that the scene will load.
    void Save(const MainModel& model) { Data<MainModel>::SaveData(DataFolder::Path(engine), model); }

    static std::shared_ptr<BotModel> Record(double id, BotRang rank, WeaponID weapon, PlaceID place,
                                            int level) {
        auto record = std::make_shared<BotModel>(1, rank, weapon, place, level);
        record->ID = id;
        return record;
    }

    // Builds the scene; with a tutorial, a FakeTutorial plays its role.
    void Build(bool withTutorial = false, glm::ivec3 counts = {5, 1, 3}, glm::vec3 cellSize = {1, 1, 1}) {
        SceneObject& scene = CreateObject(engine, "Game");
        // Without a tutorial the pointer stays null, so tests that read Drops or the points must
        // pass true.
        if (withTutorial) tutorial = &CreateObject("Tutorial", &scene).AddComponent<FakeTutorial>();
        SceneObject& cameraObject = CreateObject("Main Camera", &scene);
        cameraObject.SetPosition({0, 7, -4.5f});
        cameraObject.LookAt({0, 0, 1.5f});
        // The grid and the controller are given this same camera, so a pointer position means the
        // same spot to both.
        camera = &cameraObject.AddComponent<Camera>();
        CreateObject("Progress", &scene).AddComponent<SaveLoadSystem>();
        SceneObject& squad = CreateObject("BotsParent", &scene);
        roster = &squad.AddComponent<BotsParent>();
        roster->SetLeaderTemplate(Resources::Load("Test/Leader"));
        roster->SetFighterTemplate(WeaponID::machinegun, Resources::Load("Test/MachineGunner"));
        roster->SetFighterTemplate(WeaponID::laser, Resources::Load("Test/Laser"));
        roster->SetFighterTemplate(WeaponID::shotGun, Resources::Load("Test/ShotGun"));
        SceneObject& gridObject = CreateObject("NextGrid", &scene);
        gridObject.SetPosition({GridOriginX, 0, GridOriginZ});
        grid = &gridObject.AddComponent<NextGrid>();
        grid->SetPointsCount(counts);
        grid->SetCellSize(cellSize);
        grid->SetGridPlaceTemplate(Resources::Load(GridPlaceTemplatePath));
        grid->SetPlayerBot(Resources::Load("Test/Leader"));
        grid->SetBotsParent(&squad);
        grid->SetCamera(camera);
        SceneObject& surface = CreateObject("DragSurface", &gridObject);
        surface.SetLayer(DragSurfaceLayer);
        // The distance between the first and last cell centres: with the defaults (4, 0, 2). The
        // surface is then centred at (2, -0.05, 1) with size (5, 0.1, 3), so it reaches half a
        // cell beyond the outer centres and its top face lies at the grid's own height.
        const glm::vec3 span = glm::vec3(counts - 1) * cellSize;
        surface.SetLocalPosition({span.x / 2, -0.05f, span.z / 2});
        surface.AddComponent<BoxCollider>().Size = {span.x + cellSize.x, 0.1f, span.z + cellSize.z};
        controller = &CreateObject("PlaceablesSystem", &scene).AddComponent<PlaceablesSystem>();
        controller->SetCamera(camera);
        // Play uses this runner, so it can be called only after Build.
        _runner = std::make_unique<ScriptRunner>();
        _runner->Attach(engine);
    }

    // Parses and plays `script`; fails the test on a parse error. Answers the dumps it made.
    std::vector<std::string> Play(const std::string& script) {
        // Dumps pile up in the runner over the whole test. Their number before this script marks
        // where its own begin: after one earlier dump, the answer starts at index 1.
        const std::size_t before = _runner->Dumps().size();
        auto error = _runner->Parse(script);
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void; the run goes on after a parse error.
        EXPECT_FALSE(error) << (error ? error->Text() : "");
        _runner->Run(engine);
        return {_runner->Dumps().begin() + static_cast<std::ptrdiff_t>(before), _runner->Dumps().end()};
    }

    MainModel& Model() { return SaveLoadSystem::Instance(engine)->Model; }
    // Answers null for an index past the end, and also for a member whose object is gone, as after
    // the leader's death.
    PlayerBot* Member(std::size_t n) {
        return n < roster->PlayerBots().size() ? roster->PlayerBots()[n].Get() : nullptr;
    }
    // Goes by the place in the record, not by the position in the world, so a fighter held by the
    // pointer is still found on its own cell.
    PlayerBot* BotAt(PlaceID place) {
        for (const auto& h : roster->PlayerBots())
            if (h && h->BotModel && h->BotModel->Place == place) return h.Get();
        return nullptr;
    }

    // Every fighter stands on the cell that its placeable and its record name, its record is the
    // store's entry, and the occupied cells are exactly the fighters' cells; and the squad's
    // validator agrees (it runs after every frame too, where the build validates).
    void ExpectConsistent() {
        std::vector<PlaceID> fighters;
        for (const auto& h : roster->PlayerBots()) {
            PlayerBot* bot = h.Get();
            // A fighter waiting to be destroyed, such as one merged away, no longer counts as
            // standing on a cell.
            if (!bot || bot->Object().IsDestroyPending()) continue;
            GridPlace* cell = bot->Placeable()->GetGridPlace();
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->PlaceID, bot->BotModel->Place);
            EXPECT_FALSE(cell->Empty());
            const glm::vec3 d = bot->Object().Position() - cell->Object().Position();
            EXPECT_LT(glm::length(d), 1e-4f) << "fighter off its cell";
            auto* entry = Model().BotModels.Find(bot->BotModel->ID);
            ASSERT_NE(entry, nullptr);
            // Compares addresses: an equal copy would not do, since changes made through the
            // fighter have to show up in the store.
            EXPECT_EQ(entry->get(), bot->BotModel.get());
            fighters.push_back(bot->BotModel->Place);
        }
        std::vector<PlaceID> occupied = grid->OccupiedPlaces();
        // Orders by i, then j, then k as long as j and k stay below 100: (3, 0, 1) gives 30001.
        auto key = [](PlaceID p) { return p.i * 10000 + p.j * 100 + p.k; };
        auto less = [&](PlaceID a, PlaceID b) { return key(a) < key(b); };
        std::sort(fighters.begin(), fighters.end(), less);
        std::sort(occupied.begin(), occupied.end(), less);
        // Duplicates are kept in the sorted lists, so two fighters recorded on one cell do not
        // match a cell listed once.
        EXPECT_EQ(fighters, occupied);
        EXPECT_EQ(ValidateSquad(engine), std::vector<std::string>{});
    }

    // Declared first so that the engine goes first and its teardown lines are captured too.
    LogCapture log;
    Engine engine;
    // These pointers own nothing: Build sets them to objects living in the engine's scene, and
    // they are null before that.
    Camera* camera = nullptr;
    BotsParent* roster = nullptr;
    NextGrid* grid = nullptr;
    PlaceablesSystem* controller = nullptr;
    FakeTutorial* tutorial = nullptr;

private:
    std::filesystem::path _dir;
    std::unique_ptr<ScriptRunner> _runner;
};

}  // namespace boltsquad::testing
