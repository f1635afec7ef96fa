/*
 * Checks how a spawner turns a list of templates and a list of spots into goods in the scene. Each
 * test fills both lists right after adding the component and then runs one engine step, in which
 * the copies appear and the screen's count rises. The results are read back from the spawner, the
 * screen and the captured log, where running out of spots and missing data each leave a line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "collect_fixture.h"
#include "content/content.h"
#include "engine/core/resources.h"
#include "modes/collect_goods.h"
#include "modes/collect_objects_spawner.h"
#include "modes/collect_temp_ui_manager.h"

namespace boltsquad {
namespace {

class ObjectsSpawnerTest : public CollectTest {
protected:
    void SetUp() override { RegisterContent(); }
    TempUIManager& Screen(int itemsLeft) {
        TempUIManager& screen = Make("Screen").AddComponent<TempUIManager>();
        screen.SetItemsLeft(itemsLeft);
        return screen;
    }
    // Fills both lists before the caller's next step, because that step spawns from them. The
    // spots stand at x = 0, 1, 2 and so on with z = 10, so an item's x tells which spot it took.
    ObjectsSpawner& Spawner(const std::vector<MovableID>& kinds, int spots) {
        SceneObject& object = Make("Spawner");
        object.SetPosition(SpawnerPosition);
        ObjectsSpawner& spawner = object.AddComponent<ObjectsSpawner>();
        for (MovableID kind : kinds)
            spawner._movableObjects.emplace_back(
                Resources::Load(GoodsTemplatePath(kind))->GetComponent<MovableObject>());
        for (int i = 0; i < spots; ++i) {
            SceneObject& spot = Make("Spot");
            spot.SetPosition({static_cast<float>(i), 0, 10});
            spawner._points.emplace_back(&spot);
        }
        return spawner;
    }
    static std::vector<MovableID> Kinds(const ObjectsSpawner& spawner) {
        std::vector<MovableID> kinds;
        for (const auto& item : spawner.Spawned()) kinds.push_back(item->MovableID());
        return kinds;
    }

    // Its z of -3 differs from the spots' 10, which tells an item left at the spawner from one put
    // on a spot.
    static constexpr glm::vec3 SpawnerPosition{0, 0, -3};
};

// Two copies of each template, each on a spot of its own until none is left; the last one
// stands at the spawner, and the screen counts all six.
TEST_F(ObjectsSpawnerTest, ThreeTemplatesOnFiveSpotsMakeSixCopies) {
    TempUIManager& screen = Screen(1);
    ObjectsSpawner& spawner = Spawner({MovableID::apple, MovableID::cash, MovableID::coal}, 5);
    engine.Step(Dt);
    EXPECT_EQ(Kinds(spawner), (std::vector<MovableID>{MovableID::apple, MovableID::apple, MovableID::cash,
                                                      MovableID::cash, MovableID::coal, MovableID::coal}));
    std::vector<float> spots;
    for (int i = 0; i < 5; ++i) {
        const SceneObject& item = spawner.Spawned()[static_cast<std::size_t>(i)]->Object();
        EXPECT_EQ(item.Parent(), &spawner.Object());
        EXPECT_EQ(item.Position().z, 10);
        spots.push_back(item.Position().x);
    }
    // The items may take the spots in any order, so they are sorted before the comparison.
    std::sort(spots.begin(), spots.end());
    EXPECT_EQ(spots, (std::vector<float>{0, 1, 2, 3, 4})) << "every spot used once";
    EXPECT_EQ(spawner.Spawned()[5]->Object().Position(), SpawnerPosition);
    EXPECT_EQ(log.Count("_points.Count = 0"), 1);
    // The screen began at 1 and six copies came: 1 + 6 = 7, so spawning adds to the count instead
    // of replacing it.
    EXPECT_EQ(screen.ItemsLeftCount(), 7);
    EXPECT_TRUE(spawner._points.empty());
}

// Missing scene data is skipped with a line each; what is there is spawned.
TEST_F(ObjectsSpawnerTest, MissingTemplatesSpotsAndScreenAreSkipped) {
    struct Case {
        const char* What;
        bool WithScreen, NullTemplate, NullSpot;
        int Copies, ItemsLeft;
        const char* Line;
    };
    const Case cases[] = {
        {"no screen", false, false, false, 4, 0, "no TempUIManager counts the items"},
        {"a template that is none", true, true, false, 2, 2, "template 0 is missing"},
        {"a spot that is none", true, false, true, 4, 4, "1 of its spots are missing"},
    };
    for (const Case& c : cases) {
        // A new engine keeps one case's screen and spawner out of the next. The log is shared by
        // the cases, hence the Clear.
        Engine fresh;
        log.Clear();
        TempUIManager* screen =
            c.WithScreen ? &fresh.Scene().Create("Screen", nullptr).AddComponent<TempUIManager>() : nullptr;
        SceneObject& object = fresh.Scene().Create("Spawner", nullptr);
        ObjectsSpawner& spawner = object.AddComponent<ObjectsSpawner>();
        spawner._movableObjects = {
            c.NullTemplate
                ? nullptr
                : Resources::Load(GoodsTemplatePath(MovableID::apple))->GetComponent<MovableObject>(),
            Resources::Load(GoodsTemplatePath(MovableID::steak))->GetComponent<MovableObject>()};
        for (int i = 0; i < 5; ++i) spawner._points.emplace_back(&fresh.Scene().Create("Spot", nullptr));
        if (c.NullSpot) {
            // Flushing completes the destruction before the step, so the spawner meets a list
            // entry whose object is already gone.
            Destroy(*spawner._points[1]);
            fresh.FlushDestroyed();
        }
        fresh.Step(Dt);
        EXPECT_EQ(spawner.SpawnedCount(), c.Copies) << c.What;
        if (screen) {
            EXPECT_EQ(screen->ItemsLeftCount(), c.ItemsLeft) << c.What;
        }
        EXPECT_EQ(log.Count(c.Line), 1) << c.What;
        // Four spots for four copies is the tightest case here: using up the last spot logs
        // nothing, only a copy that finds none left does.
        EXPECT_EQ(log.Count("_points.Count = 0"), 0) << c.What;
    }
}

}  // namespace
}  // namespace boltsquad
