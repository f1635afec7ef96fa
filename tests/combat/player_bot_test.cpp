#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "combat/combat_roles.h"
#include "combat/gun1.h"
#include "combat/player_general_bot.h"
#include "combat_fixture.h"
#include "engine/core/data_folder.h"
#include "engine/core/event_bus.h"
#include "engine/core/haptics.h"
#include "progress/save_load_system.h"
#include "squad/placeable_object.h"

namespace boltsquad::testing {
namespace {

// A stand-in for the squad list.
class RosterStandIn : public ComponentOf<RosterStandIn>, public ISquadRoster {
public:
    void OnCreate() override { RegisterRole<ISquadRoster>(*this); }
    void DestroyBot(PlayerBot& bot) override {
        // Taken off the list before it is destroyed, so SquadSize is right at once and no pointer
        // to a removed fighter stays behind.
        std::erase(Bots, &bot);
        Destroy(bot.Object());
    }
    // The weakest plain fighter, the last of equals.
    void DestroyWeakBot() override {
        // Using <= lets a later fighter replace an earlier one of the same level: with plain
        // fighters at levels 1, 0 and 0, the third is chosen. The leader is skipped whatever its
        // level.
        PlayerBot* weakest = nullptr;
        for (PlayerBot* b : Bots)
            if (b->BotRang() != BotRang::master && (!weakest || b->Level() <= weakest->Level())) weakest = b;
        // With only the leader left there is nobody to give up, and the call does nothing.
        if (!weakest) return;
        // A dying fighter's object lingers for half a second, so it leaves the list now; otherwise
        // a second call in that time could pick it again.
        std::erase(Bots, weakest);
        weakest->Die();
    }
    int SquadSize() const override { return static_cast<int>(Bots.size()); }
    // The parent of each fighter that Join creates, and the object expected to go inactive when
    // the leader has fallen.
    SceneObject* SquadObject() const override { return &Object(); }
    std::vector<PlayerBot*> Bots;
};

// The number of stars on each template and also the top level: fighters that have reached it can
// no longer merge.
constexpr int Stars = 3;

class PlayerBotTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The folder is set before the store is added, so that the store works in the temporary
        // folder from its first load.
        DataFolder::Set(engine, folder);
        CreateObject(engine, "Store").AddComponent<SaveLoadSystem>();
        engine.StepSeconds(0.1f, Dt);  // the store has loaded its (fresh) record
        record = &SaveLoadSystem::Instance(engine)->Model;
        // Empties the fighter list, so that afterwards it holds only what a test puts there.
        record->BotModels.Clear();
        engine.Events().AddListener("lose", Delegate<void()>::Keyed(this, "lose", [this] { ++loses; }));
        engine.Events().AddListener("fightersMerged",
                                    Delegate<void()>::Keyed(this, "fightersMerged", [this] { ++merges; }));
    }
    void TearDown() override {
        CombatTest::TearDown();
        // Each test uses the same path, so the folder is removed to let the next one start from a
        // fresh record. This comes after the base teardown so that files written during it go too.
        std::filesystem::remove_all(folder);
    }

    // Builds the object tree that Join copies. The rank decides the component: a master gets
    // PlayerGeneralBot with a health bar and a punch, other ranks get a PlayerBot without them.
    // The starting values of canvas height and gun cool-down are the base of the numbers the tests
    // expect after upgrades.
    SceneObject& FighterTemplate(BotRang rank, WeaponID weapon) {
        SceneObject& root = MakeTemplate(rank == BotRang::master ? "Leader" : "Fighter");
        SceneObject& body = MakeTemplate("Body", &root);
        SceneObject& canvas = MakeTemplate("Canvas", &root);
        // Each level lifts the canvas by 0.35 from this height of 2, giving 2.35 at level 1.
        canvas.SetLocalPosition({0, 2, 0});
        SceneObject& gunObject = MakeTemplate("Gun", &root);
        auto& gun = gunObject.AddComponent<Gun1>();
        // Each level halves the cool-down, so a start of 1 gives 0.5, 0.25 and 0.125.
        gun.SetCoolDownTime(1);
        SceneObject& combatPoint = MakeTemplate("CombatGunPoint", &body);
        combatPoint.SetLocalPosition({0.3f, 1, 0.2f});
        auto& placing = root.AddComponent<BoxCollider>();
        auto& capsule = root.AddComponent<CapsuleCollider>();
        // Starts off so that "stage2" has something to change: the leader's is switched on then,
        // while a plain fighter's stays off.
        capsule.SetEnabled(false);
        auto& placeable = root.AddComponent<PlaceableObject>();

        PlayerBot& bot =
            rank == BotRang::master ? root.AddComponent<PlayerGeneralBot>() : root.AddComponent<PlayerBot>();
        bot.SetRank(rank);
        bot.SetWeapon(weapon);
        bot.SetBody(&body);
        bot.SetBotCanvas(&canvas);
        bot.SetGun(&gun);
        bot.SetGunTransform(&gunObject);
        bot.SetGunPoints(&gunObject, &combatPoint);
        bot.SetPlaceable(&placeable);
        bot.SetCapsuleCollider(&capsule);
        bot.AddPlacingCollider(placing);
        bot.SetAnimator(&root.AddComponent<Animator>());
        placeable.SetPlayerBot(&bot);
        for (int i = 0; i < Stars; ++i) {
            SceneObject& star = MakeTemplate("Star", &canvas);
            // Hidden at first, so the number of active stars equals the fighter's level.
            star.SetActive(false);
            bot.AddStar(star);
        }
        if (auto* leader = dynamic_cast<PlayerGeneralBot*>(&bot)) {
            SceneObject& segment = MakeTemplate("Segment");
            segment.AddComponent<Image>().Type = ImageType::Filled;
            leader->SetHealthBar(&segment, &CreateObject(engine, "Bar"));
            leader->SetPunchScale(PunchScale({0.2f, 0.2f, 0.2f}, 0.3f));
        }
        return root;
    }

    // A fighter in the squad and in the progress record, as the roster would make it.
    PlayerBot& Join(BotRang rank, WeaponID weapon, int upgrades = 0) {
        SceneObject& copy = Instantiate(FighterTemplate(rank, weapon), &roster.Object());
        auto* bot = copy.GetComponent<PlayerBot>();
        // The ID is the key in the record, so it has to be set before the model is added.
        bot->BotModel->ID = nextId++;
        record->BotModels.Add(bot->BotModel->ID, bot->BotModel);
        // UpgradeBot changes the looks and the gun but not the level, so the level is raised here
        // first, one step per upgrade.
        for (int i = 0; i < upgrades; ++i) {
            bot->BotModel->Level += 1;
            bot->UpgradeBot(2);
        }
        roster.Bots.push_back(bot);
        // The newcomer is already on the list, so the first to join receives a segment for itself.
        // A leader and two fighters therefore make three segments.
        if (PlayerBot* leader = roster.Bots.front()) leader->AddHealthBarElement();
        return *bot;
    }

    int VisibleStars(const PlayerBot& bot) {
        return static_cast<int>(std::count_if(bot.Stars().begin(), bot.Stars().end(),
                                              [](const auto& s) { return s->ActiveSelf(); }));
    }

    std::filesystem::path folder = std::filesystem::temp_directory_path() / "boltsquad_player_bot_test";
    // Points into the store's component, which owns it; set only once SetUp has run.
    MainModel* record = nullptr;
    // The inherited engine is built before these members, so the roster can be created here and
    // exists before SetUp.
    RosterStandIn& roster = CreateObject(engine, "Squad").AddComponent<RosterStandIn>();
    // Starts well above 1, the ID a copied fighter has when the record is empty.
    double nextId = 10;
    int loses = 0;
    int merges = 0;  // "fightersMerged" heard
};

TEST_F(PlayerBotTest, MergeRaisesTheSurvivorAndRemovesTheOther) {
    PlayerBot& leader = Join(BotRang::master, WeaponID::machinegun);
    PlayerBot& survivor = Join(BotRang::slave, WeaponID::laser);
    PlayerBot& absorbed = Join(BotRang::slave, WeaponID::laser);
    engine.Step(Dt);
    // Read before the merge, because the absorbed fighter is gone afterwards.
    const double absorbedId = absorbed.BotModel->ID;
    ASSERT_EQ(static_cast<PlayerGeneralBot&>(leader).HealthBars().size(), 3u);

    survivor.MergeBots(absorbed);
    engine.Step(Dt);

    EXPECT_EQ(survivor.Level(), 1);
    EXPECT_EQ(VisibleStars(survivor), 1);
    // It pops: swollen past its new size at first, then settled on it.
    EXPECT_GT(survivor.Body()->LocalScale().x, 1.2f);
    engine.StepSeconds(0.5f, Dt);
    EXPECT_NEAR(survivor.Body()->LocalScale().x, 1.1f, 1e-5f);
    EXPECT_NEAR(survivor.BotCanvas()->LocalPosition().y, 2.35f, 1e-5f);
    EXPECT_EQ(survivor.Gun()->CoolDownTime(), 0.5f);
    EXPECT_FALSE(record->BotModels.ContainsKey(absorbedId));
    EXPECT_EQ((*record->BotModels.Find(survivor.BotModel->ID))->Level, 1);
    EXPECT_EQ(roster.SquadSize(), 2);
    // The templates bear the same name but are not counted as live, so 1 means the survivor alone.
    EXPECT_EQ(CountLive(engine, "Fighter"), 1);
    EXPECT_EQ(static_cast<PlayerGeneralBot&>(leader).HealthBars().size(), 2u);
    EXPECT_EQ(CountLive(engine, "Segment"), 2);
    EXPECT_EQ(merges, 1);
}

// Scale and cool-down multiply per level while the canvas height adds: 1.1 cubed is 1.331, 1
// halved three times is 0.125, and 2 plus three times 0.35 is 3.05.
TEST_F(PlayerBotTest, UpgradesCompoundPerLevel) {
    Join(BotRang::master, WeaponID::machinegun);
    PlayerBot& restored = Join(BotRang::slave, WeaponID::shotGun, 3);
    EXPECT_EQ(VisibleStars(restored), 3);
    EXPECT_NEAR(restored.Body()->LocalScale().y, 1.331f, 1e-4f);
    EXPECT_NEAR(restored.BotCanvas()->LocalPosition().y, 2 + 3 * 0.35f, 1e-4f);
    EXPECT_EQ(restored.Gun()->CoolDownTime(), 0.125f);
}

TEST_F(PlayerBotTest, MergeAtTheTopLevelIsRefused) {
    PlayerBot& leader = Join(BotRang::master, WeaponID::machinegun);
    PlayerBot& a = Join(BotRang::slave, WeaponID::laser, Stars);
    PlayerBot& b = Join(BotRang::slave, WeaponID::laser, Stars);
    engine.Step(Dt);
    // Compared exactly later on, since a refused merge must not touch the scale at all.
    const glm::vec3 scale = a.Body()->LocalScale();

    a.MergeBots(b);
    engine.Step(Dt);

    EXPECT_EQ(a.Level(), Stars);
    EXPECT_EQ(a.Body()->LocalScale(), scale);
    EXPECT_EQ(roster.SquadSize(), 3);
    EXPECT_TRUE(record->BotModels.ContainsKey(b.BotModel->ID));
    EXPECT_EQ(static_cast<PlayerGeneralBot&>(leader).HealthBars().size(), 3u);
    EXPECT_EQ(merges, 0);
}

// Standing is the fighter MergeBots is called on and Dragged the one passed to it, which is a
// plain fighter in each case. The levels are reached by upgrades before the merge.
struct MergeCase {
    const char* Name;
    BotRang StandingRank;
    WeaponID Standing, Dragged;
    int StandingLevel, DraggedLevel;
    bool Merges;
};

// The merge rule, and MergeBots doing exactly what it allows.
class MergeRuleTest : public PlayerBotTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeRuleTest, MergeBotsDoesWhatTheRuleSays) {
    const MergeCase& c = GetParam();
    // A squad needs its leader at the front; when the standing fighter is itself the leader, no
    // second one joins.
    if (c.StandingRank != BotRang::master) Join(BotRang::master, WeaponID::machinegun);
    PlayerBot& standing = Join(c.StandingRank, c.Standing, c.StandingLevel);
    PlayerBot& dragged = Join(BotRang::slave, c.Dragged, c.DraggedLevel);
    engine.Step(Dt);
    EXPECT_EQ(CanMerge(standing, dragged), c.Merges);
    EXPECT_EQ(CanMerge(dragged, standing), c.Merges) << "either way round";
    // A fighter matches itself in weapon and level, yet must not be merged with itself.
    EXPECT_FALSE(CanMerge(standing, standing));
    const int before = roster.SquadSize();
    standing.MergeBots(dragged);
    engine.Step(Dt);
    EXPECT_EQ(roster.SquadSize(), c.Merges ? before - 1 : before);
    EXPECT_EQ(standing.Level(), c.StandingLevel + (c.Merges ? 1 : 0));
}

// Each refused pair differs from an allowed one in a single respect: weapon, level or being at the
// top. Two fighters at level 2 still merge into level 3, while two at level 3 do not.
INSTANTIATE_TEST_SUITE_P(
    Pairs, MergeRuleTest,
    ::testing::Values(
        MergeCase{"Equal", BotRang::slave, WeaponID::laser, WeaponID::laser, 1, 1, true},
        MergeCase{"OtherWeapon", BotRang::slave, WeaponID::laser, WeaponID::shotGun, 1, 1, false},
        MergeCase{"OtherLevel", BotRang::slave, WeaponID::laser, WeaponID::laser, 1, 2, false},
        MergeCase{"BelowTheTop", BotRang::slave, WeaponID::laser, WeaponID::laser, Stars - 1, Stars - 1,
                  true},
        MergeCase{"AtTheTop", BotRang::slave, WeaponID::laser, WeaponID::laser, Stars, Stars, false},
        MergeCase{"IntoTheLeader", BotRang::master, WeaponID::machinegun, WeaponID::machinegun, 0, 0, true},
        MergeCase{"IntoTheLeaderAtTheTop", BotRang::master, WeaponID::machinegun, WeaponID::machinegun, Stars,
                  Stars, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlayerBotTest, DraggedLeaderSurvivesTheMergeAndEveryMergeIsAnnounced) {
    PlayerBot& leader = Join(BotRang::master, WeaponID::machinegun);
    PlayerBot& plain = Join(BotRang::slave, WeaponID::machinegun);
    PlayerBot& second = Join(BotRang::slave, WeaponID::machinegun);
    PlayerBot& third = Join(BotRang::slave, WeaponID::machinegun);
    engine.Step(Dt);
    // A handle turns false once its fighter is destroyed, so it can still be tested when a plain
    // reference no longer could.
    Handle<PlayerBot> plainHandle = &plain;

    plain.MergeBots(leader);  // the leader was dragged onto the plain fighter
    engine.Step(Dt);
    EXPECT_FALSE(plainHandle);
    EXPECT_EQ(leader.Level(), 1);
    EXPECT_EQ(PlayerBot::GeneralBot(engine), &leader);

    second.MergeBots(third);
    // No step lies between the merge and this check, so the event has to be sent within the
    // MergeBots call.
    EXPECT_EQ(merges, 2);
}

TEST_F(PlayerBotTest, AHitPunchesAMergedLeaderAroundItsGrownSize) {
    auto& leader = static_cast<PlayerGeneralBot&>(Join(BotRang::master, WeaponID::machinegun));
    leader.MergeBots(Join(BotRang::slave, WeaponID::machinegun));
    // Read before a step lets the merge animation move the scale. The leader must be back at this
    // size one second after the hit, and the punch must have taken it as its rest scale.
    glm::vec3 grown = leader.Body()->LocalScale();
    engine.Step(Dt);
    engine.Events().Broadcast("stage2");
    leader.ApplyDamage(1);
    engine.StepSeconds(1, Dt);
    EXPECT_NEAR(leader.Body()->LocalScale().x, grown.x, 1e-5f);
    EXPECT_NEAR(leader.Punch().DefaultScale().x, grown.x, 1e-5f);
}

// The leader starts with three segments, one for itself and one per fighter. Each emptied segment
// costs the weakest fighter and refills health to 100, so the level 0 fighter goes before the
// level 1 fighter. With one segment left there is nobody to give up, and the leader itself falls.
TEST_F(PlayerBotTest, LeaderSacrificesTheWeakestPerSegmentThenFallsAndLosesOnce) {
    auto& leader = static_cast<PlayerGeneralBot&>(Join(BotRang::master, WeaponID::machinegun));
    Handle<PlayerBot> strong = &Join(BotRang::slave, WeaponID::laser, 1);
    Handle<PlayerBot> weak = &Join(BotRang::slave, WeaponID::laser);
    engine.Step(Dt);
    engine.Events().Broadcast("stage2");
    EXPECT_TRUE(leader.CapsuleCollider()->Enabled());
    EXPECT_EQ(leader.Health(), 100);

    // Leaves 40 of 100, so the last segment shows 0.4; the next 60 empties it.
    leader.ApplyDamage(60);
    EXPECT_NEAR(leader.HealthBars().back()->FillAmount(), 0.4f, 1e-5f);
    leader.ApplyDamage(60);  // the damage past zero is not carried over
    EXPECT_EQ(leader.Health(), 100);
    EXPECT_EQ(leader.HealthBars().size(), 2u);
    EXPECT_EQ(leader.HealthBars().back()->FillAmount(), 1.0f);
    EXPECT_TRUE(weak->Died());
    EXPECT_FALSE(strong->Died());
    engine.StepSeconds(0.6f, Dt);
    EXPECT_FALSE(weak);

    leader.ApplyDamage(100);
    EXPECT_TRUE(strong->Died());
    ASSERT_EQ(leader.HealthBars().size(), 1u);
    leader.ApplyDamage(150);
    EXPECT_TRUE(leader.Died());
    EXPECT_FALSE(leader.Body()->ActiveSelf());
    EXPECT_FALSE(leader.Gun()->CanFire());
    leader.ApplyDamage(10);  // late hits change nothing

    // Stops two steps short of the half second between the leader's death and the loss. The three
    // steps after it cross that point, and the further second shows that "lose" is not sent again.
    engine.StepSeconds(0.5f - 2 * Dt, Dt);
    EXPECT_EQ(loses, 0);
    EXPECT_TRUE(roster.Object().ActiveSelf());
    engine.StepSeconds(3 * Dt, Dt);
    EXPECT_EQ(loses, 1);
    EXPECT_FALSE(roster.Object().ActiveSelf());
    engine.StepSeconds(1.0f, Dt);
    EXPECT_EQ(loses, 1);
    EXPECT_EQ(CountLive(engine, "Leader"), 0);
    EXPECT_FALSE(Haptics::Recorded(engine).empty());
}

TEST_F(PlayerBotTest, DyingASecondTimeChangesNothing) {
    PlayerBot& leader = Join(BotRang::master, WeaponID::machinegun);
    Handle<PlayerBot> plain = &Join(BotRang::slave, WeaponID::laser);
    engine.Step(Dt);

    plain->Die();
    engine.StepSeconds(0.25f, Dt);
    plain->Die();
    // Now 0.55 seconds after the first call but only 0.3 after the second. Had the second call
    // restarted the half-second wait, the fighter would still be there.
    engine.StepSeconds(0.3f, Dt);
    EXPECT_FALSE(plain);  // removed half a second after the first call

    leader.Die();
    engine.StepSeconds(0.25f, Dt);
    leader.Die();
    engine.StepSeconds(1.0f, Dt);
    EXPECT_EQ(loses, 1);
    EXPECT_FALSE(log.Contains("action cant start"));
}

TEST_F(PlayerBotTest, PlainFighterTakesNothingAndTakesItsCombatPose) {
    Join(BotRang::master, WeaponID::machinegun);
    PlayerBot& plain = Join(BotRang::slave, WeaponID::shotGun);
    engine.Step(Dt);
    plain.ApplyDamage(1000);
    // Damage given with a point goes through a separate overload, which must leave a plain
    // fighter's health alone too.
    plain.ApplyDamage(1000, glm::vec3(0));
    EXPECT_EQ(plain.Health(), 100);

    engine.Events().Broadcast("stage2");
    EXPECT_TRUE(plain.GetAnimator()->GetBool("Run"));
    EXPECT_FALSE(plain.GetAnimator()->GetBool("Idle"));
    EXPECT_FALSE(plain.PlacingColliders().front()->Enabled());
    EXPECT_FALSE(plain.CapsuleCollider()->Enabled());
    EXPECT_EQ(plain.GunTransform()->Parent(), plain.CombatGunPoint());
    // The gun must sit exactly on its combat point, with no offset left from its old place.
    EXPECT_EQ(plain.GunTransform()->LocalPosition(), glm::vec3(0));
}

// Skips Join, so the ID, level, weapon and rank checked here come from copying the template alone.
// The copy must have a model of its own, or changing one fighter would change the template as
// well.
TEST_F(PlayerBotTest, RecordIsFreshWithTheTemplatesLevel) {
    SceneObject& t = FighterTemplate(BotRang::slave, WeaponID::laser);
    t.GetComponent<PlayerBot>()->SetTemplateLevel(2);
    auto* bot = Instantiate(engine, t).GetComponent<PlayerBot>();
    EXPECT_NE(bot->BotModel, t.GetComponent<PlayerBot>()->BotModel);
    EXPECT_EQ(bot->BotModel->ID, 1);
    EXPECT_EQ(bot->BotModel->Level, 2);
    EXPECT_EQ(bot->BotModel->WeaponID, WeaponID::laser);
    EXPECT_EQ(bot->BotModel->BotRang, BotRang::slave);
}

}  // namespace
}  // namespace boltsquad::testing
