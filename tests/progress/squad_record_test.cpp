/*
 * Checks how SquadRecord edits the fighters listed in a MainModel: adding, removing, finding a
 * free ID, and moving or levelling a fighter. Changes go through the squad and are then read back
 * from the model or from the shared fighter objects, with a null model as the last case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/log.h"
#include "progress/squad_record.h"

namespace boltsquad {
namespace {

// IDs are doubles, so the constructor's value is replaced by whatever the test needs, fractions
// such as 5.5 included.
std::shared_ptr<BotModel> Fighter(double id, PlaceID place = {}, int level = 0) {
    auto record = std::make_shared<BotModel>(1, BotRang::slave, WeaponID::laser, place, level);
    record->ID = id;
    return record;
}

TEST(SquadRecord, AddsInOrderAndRefusesATakenId) {
    LogCapture log;
    MainModel model;
    SquadRecord squad(&model);
    EXPECT_TRUE(squad.Empty());
    auto first = Fighter(1);
    EXPECT_TRUE(squad.Add(first));
    EXPECT_TRUE(squad.Add(Fighter(5.5)));
    EXPECT_FALSE(squad.Add(Fighter(1)));
    EXPECT_TRUE(log.Contains("fighter 1 is recorded already"));
    ASSERT_EQ(model.BotModels.Count(), 2u);
    EXPECT_EQ(model.BotModels.At(0).Value, first);  // the very object, first
    squad.Remove(1);
    squad.Remove(1);  // gone already: nothing
    EXPECT_EQ(model.BotModels.Count(), 1u);
    EXPECT_FALSE(squad.Empty());
}

TEST(SquadRecord, UnusedIdStepsPastTakenIds) {
    MainModel model;
    SquadRecord squad(&model);
    EXPECT_EQ(squad.UnusedId(42), 42.0);
    squad.Add(Fighter(42));
    // The next free ID is the closest larger double, not 43. Asking reserves nothing: the same
    // call repeats its answer until a fighter with that ID is added.
    const double next = std::nextafter(42.0, std::numeric_limits<double>::infinity());
    EXPECT_EQ(squad.UnusedId(42), next);
    squad.Add(Fighter(next));
    EXPECT_GT(squad.UnusedId(42), next);
}

// The fighter's record is normally the stored entry itself; when the entry under its ID is
// another object, both are edited.
TEST(SquadRecord, MoveAndSetLevelReachTheFighterAndTheEntry) {
    for (bool sameObject : {true, false}) {
        MainModel model;
        SquadRecord squad(&model);
        auto own = Fighter(7, {0, 0, 0}, 1);
        // In the second round the two objects share only the ID 7, so the stored one can change
        // only by a lookup.
        auto stored = sameObject ? own : Fighter(7, {0, 0, 0}, 1);
        squad.Add(stored);
        squad.Move(*own, {3, 0, 2});
        squad.SetLevel(*own, 2);
        for (const auto& r : {own, stored}) {
            EXPECT_EQ(r->Place, PlaceID(3, 0, 2)) << sameObject;
            EXPECT_EQ(r->Level, 2) << sameObject;
        }
    }
}

TEST(SquadRecord, WithoutAProgressRecordOnlyTheFighterIsEdited) {
    SquadRecord squad(nullptr);
    auto own = Fighter(7);
    EXPECT_TRUE(squad.Empty());
    // With nowhere to store the fighter, Add refuses, while Move and SetLevel still edit the
    // object passed in.
    EXPECT_FALSE(squad.Add(own));
    squad.Move(*own, {1, 0, 0});
    squad.SetLevel(*own, 3);
    squad.Remove(7);
    EXPECT_EQ(own->Place, PlaceID(1, 0, 0));
    EXPECT_EQ(own->Level, 3);
    EXPECT_EQ(squad.UnusedId(7), 7.0);
}

}  // namespace
}  // namespace boltsquad
