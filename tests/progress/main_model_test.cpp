/*
 * Checks the progress record in memory: its start values, the ordered dictionary of fighters it
 * carries, and the repair that SanitiseLoaded makes to a record in place. Fighters are held by
 * shared pointer, so a test keeps its own handle and sees through it what happens to the fighter
 * inside the record. Repairs are checked twice, by the number of warnings returned and by the text
 * in a LogCapture set up before the call.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "progress/main_model.h"

namespace boltsquad {
namespace {

TEST(MainModel, ANewRecordHasTheStartValues) {
    MainModel m;
    EXPECT_TRUE(m.FirstStart);
    EXPECT_EQ(m.MoneyCount, 300);
    EXPECT_FALSE(m.MoneyCountChanged);
    EXPECT_EQ(m.Level, 1);
    EXPECT_EQ(m.BotModels.Count(), 0u);
    BotModel bot(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 1);
    EXPECT_EQ(bot.ID, 1.0);
    EXPECT_EQ(bot.Place, PlaceID(1, 0, 0));
    EXPECT_EQ(ParseEnum<WeaponID>("shotGun"), WeaponID::shotGun);
    EXPECT_EQ(EnumName(BotRang::slave), "slave");
}

TEST(MainModel, BotModelsKeepOrderAndHoldTheVeryObjects) {
    MainModel m;
    auto leader = std::make_shared<BotModel>(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 1);
    m.BotModels.Add(leader->ID, leader);
    // The keys are deliberately out of numeric order: a container that sorted them would give 1,
    // 300, 900.5 below instead of the order of adding.
    for (double id : {900.5, 20.25, 300.0}) {
        auto b = std::make_shared<BotModel>(0, BotRang::slave, WeaponID::laser, PlaceID(), 1);
        b->ID = id;
        EXPECT_TRUE(m.BotModels.Add(id, b));
    }
    // The key alone decides. 20.25 is refused although the value offered is a different fighter.
    EXPECT_FALSE(m.BotModels.Add(20.25, leader));
    EXPECT_TRUE(m.BotModels.Remove(20.25));
    EXPECT_FALSE(m.BotModels.Remove(20.25));
    std::vector<double> keys;
    for (const auto& [key, bot] : m.BotModels) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<double>{1, 900.5, 300.0}));

    leader->Level = 3;  // an edit through the fighter's own handle
    EXPECT_EQ((*m.BotModels.Find(1))->Level, 3);
    EXPECT_TRUE(m.BotModels.ContainsKey(300.0));
    m.BotModels.Clear();
    EXPECT_EQ(m.BotModels.Count(), 0u);

    using Entry = BotModelDictionary::Entry;
    // Assign takes all entries or none. Key 2 comes twice, so even the valid entry 5 stays out and
    // the count remains 0.
    EXPECT_FALSE(m.BotModels.Assign({Entry{2, leader}, Entry{5, leader}, Entry{2, leader}}));
    EXPECT_EQ(m.BotModels.Count(), 0u);
    EXPECT_TRUE(m.BotModels.Assign({Entry{9, leader}, Entry{2, leader}}));
    EXPECT_EQ(m.BotModels.At(0).Key, 9);
}

TEST(MainModel, SanitisingKeepsTheFightersAndSaysWhatChanged) {
    MainModel m;
    m.Level = 7;
    m.MoneyCount = -20;
    auto a = std::make_shared<BotModel>(1, static_cast<BotRang>(5), static_cast<WeaponID>(-1),
                                        PlaceID(9, 9, 9), 0);
    auto b = std::make_shared<BotModel>(2, BotRang::slave, WeaponID::laser, PlaceID(0, 0, 0), 1);
    m.BotModels.Add(1, a);
    m.BotModels.Add(3, b);  // recorded under another key than its ID
    LogCapture log;
    auto warnings = SanitiseLoaded(m);
    EXPECT_EQ(m.Level, 3);
    EXPECT_EQ(m.MoneyCount, 0) << "play never takes money below 0";
    ASSERT_EQ(m.BotModels.Count(), 2u);
    EXPECT_EQ(a->BotRang, BotRang::slave);
    EXPECT_EQ(a->WeaponID, WeaponID::machinegun);
    EXPECT_EQ(a->Place, PlaceID(9, 9, 9));
    EXPECT_EQ(a->Level, 0);
    EXPECT_EQ(b->ID, 3);
    // One warning each for level 7, money -20, rank 5, weapon -1 and the fighter whose ID 2
    // disagrees with its key 3, where the key wins. The odd place (9, 9, 9) and fighter level 0
    // are kept without a warning.
    EXPECT_EQ(warnings.size(), 5u);
    EXPECT_TRUE(log.Contains("saved money -20 is negative; using 0"));
    EXPECT_TRUE(log.Contains("fighter 1 has unknown rank 5; using slave"));
    EXPECT_TRUE(log.Contains("fighter 1 has unknown weapon -1; using machinegun"));

    MainModel squad;
    auto gunner = std::make_shared<BotModel>(5, BotRang::slave, WeaponID::laser, PlaceID(0, 0, 0), 0);
    auto leader = std::make_shared<BotModel>(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 0);
    auto second = std::make_shared<BotModel>(7, BotRang::master, WeaponID::shotGun, PlaceID(2, 0, 0), 2);
    squad.BotModels.Add(5, gunner);
    squad.BotModels.Add(1, leader);
    squad.BotModels.Add(7, second);
    // The order 5, 1, 7 becomes 1, 5, 7. The first master met keeps its rank, the later one
    // becomes a slave, and the others keep their relative order.
    EXPECT_EQ(SanitiseLoaded(squad).size(), 2u);
    EXPECT_TRUE(log.Contains("fighter 7 is a second leader; using slave"));
    EXPECT_TRUE(log.Contains("the leader 1 was not the first fighter; moved first"));
    ASSERT_EQ(squad.BotModels.Count(), 3u);
    // Comparing pointers shows that the repair moves the same objects, so handles held elsewhere
    // stay valid.
    EXPECT_EQ(squad.BotModels.At(0).Value, leader);
    EXPECT_EQ(squad.BotModels.At(1).Value, gunner);
    EXPECT_EQ(squad.BotModels.At(2).Value, second);
    EXPECT_EQ(second->BotRang, BotRang::slave);
}

// The level a record plays: the first for 0 and below, the last for anything above it.
TEST(MainModel, SanitisingBringsTheLevelIntoTheGamesLevels) {
    struct Case {
        int Stored, Played;
        // Null stands for a level already within 1 to 3, which must pass without a warning.
        const char* Warning;
    };
    for (Case c :
         {Case{-5, 1, "saved level -5 is below the first level; playing level 1"},
          Case{0, 1, "saved level 0 is below the first level; playing level 1"}, Case{1, 1, nullptr},
          Case{3, 3, nullptr}, Case{4, 3, "saved level 4 is above the last level 3; playing level 3"}}) {
        MainModel m;
        m.Level = c.Stored;
        // A new capture for each case, so a message from an earlier level cannot satisfy a later
        // check.
        LogCapture log;
        const auto warnings = SanitiseLoaded(m);
        EXPECT_EQ(m.Level, c.Played) << c.Stored;
        EXPECT_EQ(warnings.size(), c.Warning ? 1u : 0u) << c.Stored;
        if (c.Warning) {
            EXPECT_TRUE(log.Contains(c.Warning)) << c.Stored;
        }
    }
}

}  // namespace
}  // namespace boltsquad
