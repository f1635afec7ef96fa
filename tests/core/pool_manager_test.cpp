/*
 * Checks that PoolManager fills a pool for each named part with inactive copies of its template,
 * and that GetObject places and activates a free one. Every manager call goes through an Engine,
 * so pool state belongs to the fixture's engine, while templates sit in a store reached without
 * one. A test builds templates first, hands them over in Initialize, then asks by part name. Being
 * inactive is what makes a copy free, so switching it off is how it goes back. The last two tests
 * cover the component that initializes the manager and the single pool used on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object_pooling.h"
#include "core/pool_manager.h"
#include "core/pool_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/animator.h"

namespace boltsquad {
namespace {

class PoolManagerTest : public ::testing::Test {
protected:
    // The template store is reached without an engine, so a new engine per test does not empty it.
    // Without this call a "Coin" made by one test would still be there in the next.
    void TearDown() override { Resources::ClearBuiltTemplates(); }

    // A template with the minimal pooled-object marker.
    static simple_pool::PoolObject& MakeSample(const std::string& name) {
        SceneObject& root = Resources::TemplateStore().Create(name, nullptr);
        return root.AddComponent<simple_pool::PoolObject>();
    }
    static PoolPart Part(const std::string& name, simple_pool::PoolObject* sample, int count) {
        PoolPart part;
        part.Name = name;
        part.Template = sample;
        part.Count = count;
        return part;
    }
    static int ChildrenNamed(const SceneObject& parent, const std::string& name) {
        int n = 0;
        // Counts exact matches only, so a copy must carry its template's plain name with nothing
        // appended.
        for (const SceneObject* child : parent.Children()) n += child->Name() == name ? 1 : 0;
        return n;
    }

    Engine engine;
    LogCapture log;
};

TEST_F(PoolManagerTest, NothingBeforeInitialize) {
    EXPECT_FALSE(PoolManager::IsInitialized(engine));
    // The last argument is the identity rotation, as glm's quaternion constructor takes w first.
    EXPECT_EQ(PoolManager::GetObject(engine, "Coin", {}, {1, 0, 0, 0}), nullptr);
}

TEST_F(PoolManagerTest, InitializeFillsEachPartWithInactiveCopiesUnderPool) {
    auto& coin = MakeSample("Coin");
    // "Empty" has no template, so its count of 5 adds no children: the total stays 3 + 0 = 3. Its
    // part is still listed, with a null Ferula.
    PoolManager::Initialize(engine, {Part("Coin", &coin, 3), Part("Empty", nullptr, 5)});
    SceneObject* parent = PoolManager::ObjectsParent(engine);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->Name(), "Pool");
    EXPECT_EQ(ChildrenNamed(*parent, "Coin"), 3);
    EXPECT_EQ(parent->ChildCount(), 3);
    for (const SceneObject* child : parent->Children()) EXPECT_FALSE(child->ActiveSelf());
    // The size is asserted fatally because the next lines index both parts.
    ASSERT_EQ(PoolManager::Parts(engine).size(), 2u);
    ASSERT_NE(PoolManager::Parts(engine)[0].Ferula, nullptr);
    EXPECT_EQ(PoolManager::Parts(engine)[1].Ferula, nullptr);
    EXPECT_EQ(PoolManager::GetObject(engine, "Empty", {}, {1, 0, 0, 0}), nullptr);
}

TEST_F(PoolManagerTest, GetObjectPlacesAndSwitchesOnAFreeCopyAndTakesItBackWhenSwitchedOff) {
    auto& coin = MakeSample("Coin");
    PoolManager::Initialize(engine, {Part("Coin", &coin, 2)});
    const glm::quat turn = EulerToQuat({0, 90, 0});
    SceneObject* first = PoolManager::GetObject(engine, "Coin", {1, 2, 3}, turn);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_NEAR(glm::distance(first->Position(), glm::vec3(1, 2, 3)), 0, 1e-5f);
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1 instead of comparing components.
    EXPECT_NEAR(std::abs(glm::dot(first->Rotation(), turn)), 1, 1e-5f);
    SceneObject* second = PoolManager::GetObject(engine, "Coin", {}, {1, 0, 0, 0});
    EXPECT_NE(second, first);
    // The second copy is still active here, so the next request can only be met by the returned
    // one or by growing. Getting the same pointer back proves reuse.
    first->GetComponent<simple_pool::PoolObject>()->ReturnToPool();
    EXPECT_EQ(PoolManager::GetObject(engine, "Coin", {}, {1, 0, 0, 0}), first);
}

// With every copy in use the pool grows by one copy of its first entry, under "Pool".
TEST_F(PoolManagerTest, AFullPoolGrowsByOneCopyOfItsFirstEntry) {
    auto& coin = MakeSample("Coin");
    PoolManager::Initialize(engine, {Part("Coin", &coin, 1)});
    SceneObject* first = PoolManager::GetObject(engine, "Coin", {}, {1, 0, 0, 0});
    // Scaling the only copy marks it. The template keeps its own scale, so a grown copy of scale 2
    // must have been cloned from the pool's first entry.
    first->SetLocalScale({2, 2, 2});
    SceneObject* grown = PoolManager::GetObject(engine, "Coin", {}, {1, 0, 0, 0});
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, first);
    EXPECT_EQ(grown->Name(), "Coin");
    EXPECT_EQ(grown->Parent(), PoolManager::ObjectsParent(engine));
    EXPECT_EQ(grown->LocalScale(), glm::vec3(2));
    EXPECT_EQ(PoolManager::Parts(engine)[0].Ferula->Objects().size(), 2u);
}

// One lookup: a pool "Coin" with Count copies is built, then Asked is requested. Name only labels
// the test.
struct LookupCase {
    const char* Name;
    const char* Asked;
    int Count;
    bool Found;
};

class PoolManagerLookupTest : public PoolManagerTest, public ::testing::WithParamInterface<LookupCase> {};

// An unknown name and a pool without copies both yield nothing.
TEST_P(PoolManagerLookupTest, GetObjectFindsOnlyANamedPoolWithCopies) {
    const LookupCase& c = GetParam();
    auto& coin = MakeSample("Coin");
    PoolManager::Initialize(engine, {Part("Coin", &coin, c.Count)});
    // With a count of 0 there is no first entry to clone, so the pool cannot grow as a full one
    // does and the answer is null.
    EXPECT_EQ(PoolManager::GetObject(engine, c.Asked, {}, {1, 0, 0, 0}) != nullptr, c.Found);
}

// GoogleTest accepts only letters, digits and underscores in these names and they must be unique,
// so each case carries its own label.
INSTANTIATE_TEST_SUITE_P(Names, PoolManagerLookupTest,
                         ::testing::Values(LookupCase{"KnownName", "Coin", 1, true},
                                           LookupCase{"UnknownName", "Gem", 1, false},
                                           LookupCase{"NoCopies", "Coin", 0, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The first part of a name that has a pool serves it; a template-less part of the same name is passed over.
TEST_F(PoolManagerTest, TheFirstNamedPartWithAPoolServes) {
    auto& small = MakeSample("Small");
    auto& big = MakeSample("Big");
    PoolManager::Initialize(engine,
                            {Part("Coin", nullptr, 1), Part("Coin", &small, 1), Part("Coin", &big, 1)});
    SceneObject* object = PoolManager::GetObject(engine, "Coin", {}, {1, 0, 0, 0});
    ASSERT_NE(object, nullptr);
    // Copies are named after their template and not after the part, so the name tells which of the
    // two "Coin" pools answered.
    EXPECT_EQ(object->Name(), "Small");
}

TEST_F(PoolManagerTest, PooledCopiesReplayTheirAnimations) {
    auto& sample = MakeSample("Dancer");
    // The Animator has to be on the sample before Initialize, since that is when the copies are
    // made.
    sample.Object().AddComponent<Animator>();
    PoolManager::Initialize(engine, {Part("Dancer", &sample, 2)});
    for (const SceneObject* child : PoolManager::ObjectsParent(engine)->Children())
        EXPECT_TRUE(child->GetComponent<Animator>()->InPlayback());
}

TEST_F(PoolManagerTest, ASecondInitializeReplacesThePartsUnderANewPool) {
    auto& coin = MakeSample("Coin");
    auto& gem = MakeSample("Gem");
    PoolManager::Initialize(engine, {Part("Coin", &coin, 1)});
    SceneObject* firstParent = PoolManager::ObjectsParent(engine);
    PoolManager::Initialize(engine, {Part("Gem", &gem, 1)});
    EXPECT_NE(PoolManager::ObjectsParent(engine), firstParent);
    // Initialize replaces and does not merge: "Coin" is unknown after the second call although
    // nobody removed it.
    EXPECT_EQ(PoolManager::GetObject(engine, "Coin", {}, {1, 0, 0, 0}), nullptr);
    EXPECT_NE(PoolManager::GetObject(engine, "Gem", {}, {1, 0, 0, 0}), nullptr);
}

// A scene load takes "Pool" and every copy with it; the pools then hand out nothing.
TEST_F(PoolManagerTest, CopiesDestroyedWithTheirParentAreForgotten) {
    auto& coin = MakeSample("Coin");
    PoolManager::Initialize(engine, {Part("Coin", &coin, 2)});
    Destroy(*PoolManager::ObjectsParent(engine));
    // A frame runs between Destroy and the checks, so they describe the state once the destruction
    // has been carried out. The parent then reads as null, not as a stale pointer.
    engine.Step(1.0f / 60);
    EXPECT_EQ(PoolManager::ObjectsParent(engine), nullptr);
    EXPECT_EQ(PoolManager::GetObject(engine, "Coin", {}, {1, 0, 0, 0}), nullptr);
}

TEST_F(PoolManagerTest, PoolSetupInitializesOnCreationWithPartsNamedAfterTheirTemplates) {
    auto& coin = MakeSample("Coin");
    SceneObject& holder = CreateObject(engine, "Setup");
    // The holder is inactive while the component is added, which holds initialization back until
    // the parts are set. Adding it to an active object would initialize before SetPools had run.
    holder.SetActive(false);
    auto& setup = holder.AddComponent<PoolSetup>();
    setup.SetPools({Part("whatever", &coin, 2)});
    // The name is replaced as soon as the parts are set, before activation: "whatever" becomes
    // "Coin", and that is the name to ask for later.
    EXPECT_EQ(setup.Pools()[0].Name, "Coin");
    EXPECT_FALSE(PoolManager::IsInitialized(engine));
    holder.SetActive(true);
    EXPECT_TRUE(PoolManager::IsInitialized(engine));
    EXPECT_NE(PoolManager::GetObject(engine, "Coin", {}, {1, 0, 0, 0}), nullptr);
}

// ObjectPooling alone does less than the manager: it returns a free copy without placing or
// activating it. A pool that was never initialized answers null.
TEST(ObjectPooling, GetObjectHandsOutFreeCopiesInOrderAndNothingWhenEmpty) {
    Engine engine;
    ObjectPooling empty;
    EXPECT_EQ(empty.GetObject(), nullptr);

    SceneObject& sample = CreateObject(engine, "Spark");
    auto& marker = sample.AddComponent<simple_pool::PoolObject>();
    SceneObject& parent = CreateObject(engine, "Parent");
    parent.SetPosition({5, 0, 0});
    ObjectPooling pool;
    pool.Initialize(engine, 2, marker, &parent);
    ASSERT_EQ(pool.Objects().size(), 2u);
    simple_pool::PoolObject* a = pool.GetObject();
    EXPECT_EQ(a, pool.Objects()[0].Get());
    EXPECT_FALSE(a->Object().ActiveSelf());           // handed out still inactive
    EXPECT_EQ(a->Object().Position(), glm::vec3(0));  // world placement kept under the parent
    // Activating the copy is what marks it as taken. Without this line the next request would
    // return the first entry again.
    a->Object().SetActive(true);
    EXPECT_EQ(pool.GetObject(), pool.Objects()[1].Get());
}

}  // namespace
}  // namespace boltsquad
