#include <gtest/gtest.h>

#include <string>

#include "core/pool_container.h"
#include "core/pool_object.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace boltsquad {
namespace {

constexpr const char* ShotPath = "Tests/Pool/Shot";

// Counts the copies made of the shot template.
class Made : public ComponentOf<Made> {
public:
    // The expected counts cover copies only: the component on the template itself adds nothing, so
    // the first Get gives 1.
    void OnCreate() override { ++Count; }
    static inline int Count = 0;
};

class PoolContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The count is static and outlives each fixture, so it would otherwise carry over from the
        // test before.
        Made::Count = 0;
        Resources::RegisterTemplate(ShotPath, [](SceneObject& root) { root.AddComponent<Made>(); });
    }
    // TearDown runs before the fixture's members are destroyed, so the engine is still alive here.
    void TearDown() override { Resources::ClearBuiltTemplates(); }

    PoolContainer& MakeContainer(const std::string& path = ShotPath) {
        auto& container = CreateObject(engine, "Container").AddComponent<PoolContainer>();
        container.TemplatePath = path;
        return container;
    }
    // Takes an object and switches it on, as its user does.
    static PoolObject& Use(PoolContainer& container) {
        PoolObject* object = container.Get();
        EXPECT_NE(object, nullptr);
        object->SetActive(true);
        return *object;
    }

    Engine engine;
    LogCapture log;
};

TEST_F(PoolContainerTest, GetMakesAnInactiveCopyThatNamesItsContainer) {
    PoolContainer& container = MakeContainer();
    PoolObject* object = container.Get();
    ASSERT_NE(object, nullptr);
    // This link is what lets PoolObject::Recycle, which takes no argument, find its way back to
    // the container.
    EXPECT_EQ(object->Pool(), &container);
    EXPECT_FALSE(object->Object().ActiveSelf());
    // The copy sits at the root of the scene, not under the container's object.
    EXPECT_EQ(object->Object().Parent(), nullptr);
    EXPECT_EQ(&object->CachedTransform(), &object->Object());
    EXPECT_EQ(Made::Count, 1);
}

TEST_F(PoolContainerTest, RecycledObjectsAreGivenAgainLastInFirstOut) {
    PoolContainer& container = MakeContainer();
    PoolObject& a = Use(container);
    PoolObject& b = Use(container);
    a.Recycle();
    b.Recycle();
    EXPECT_FALSE(a.Object().ActiveSelf());
    EXPECT_EQ(container.IdleCount(), 2);
    // The object recycled last, b, comes out first, and no third copy is made for either request.
    EXPECT_EQ(container.Get(), &b);
    EXPECT_EQ(container.Get(), &a);
    EXPECT_EQ(Made::Count, 2);
    EXPECT_NE(container.Get(), &a);  // nothing idle: a new copy
    EXPECT_EQ(Made::Count, 3);
}

TEST_F(PoolContainerTest, RecyclingTwiceKeepsOneEntry) {
    PoolContainer& container = MakeContainer();
    PoolObject& a = Use(container);
    // The two calls are the two ways to give an object back, and they must share one check for
    // duplicates. With two entries, a would be handed to two users at once.
    container.Recycle(&a);
    a.Recycle();
    EXPECT_EQ(container.IdleCount(), 1);
    EXPECT_EQ(container.Get(), &a);
    EXPECT_NE(container.Get(), &a);
}

struct ForeignCase {
    const char* Name;
    bool OfAnotherContainer;  // else an object with no container
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the fixture's.
class PoolContainerForeignTest : public PoolContainerTest,
                                 public ::testing::WithParamInterface<ForeignCase> {};

// Recycle takes back only what the container made; the object is left active and both
// containers keep what they had.
TEST_P(PoolContainerForeignTest, RecyclingSomethingElseChangesNothing) {
    PoolContainer& mine = MakeContainer();
    PoolContainer& theirs = MakeContainer();
    PoolObject& idle = Use(mine);
    mine.Recycle(&idle);
    PoolObject* foreign = GetParam().OfAnotherContainer
                              ? &Use(theirs)
                              : &CreateObject(engine, "Loose").AddComponent<PoolObject>();
    mine.Recycle(foreign);
    EXPECT_TRUE(foreign->Object().ActiveSelf());
    EXPECT_EQ(mine.IdleCount(), 1);
    EXPECT_EQ(theirs.IdleCount(), 0);
    EXPECT_EQ(mine.Get(), &idle);
}

INSTANTIATE_TEST_SUITE_P(Objects, PoolContainerForeignTest,
                         ::testing::Values(ForeignCase{"OfAnotherContainer", true},
                                           ForeignCase{"WithoutAContainer", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PoolContainerTest, RecycleWithoutAContainerOrObjectDoesNothing) {
    PoolContainer& container = MakeContainer();
    container.Recycle(nullptr);
    auto& loose = CreateObject(engine, "Loose").AddComponent<PoolObject>();
    loose.Recycle();
    EXPECT_TRUE(loose.Object().ActiveSelf());
    EXPECT_EQ(container.IdleCount(), 0);
}

// Nothing is kept from a failed load, so the template is looked for again on the next Get.
TEST_F(PoolContainerTest, AMissingTemplateIsWarnedAboutAndTriedAgain) {
    PoolContainer& container = MakeContainer("Tests/Pool/Later");
    EXPECT_EQ(container.Get(), nullptr);
    EXPECT_TRUE(log.Contains("Cant load asset Tests/Pool/Later"));
    EXPECT_EQ(container.Get(), nullptr);
    // Each failed Get warns again; the message is not limited to once per path.
    EXPECT_EQ(log.Count("Cant load asset Tests/Pool/Later"), 2);
    // Registering the template only now lets the same container succeed on its third Get.
    Resources::RegisterTemplate("Tests/Pool/Later", [](SceneObject& root) { root.AddComponent<Made>(); });
    EXPECT_NE(container.Get(), nullptr);
    EXPECT_EQ(Made::Count, 1);
}

// An idle object destroyed elsewhere is skipped, whether it is gone already or goes at the end
// of this frame: Get never hands out an object that will not outlive the frame.
TEST_F(PoolContainerTest, AnIdleObjectDestroyedElsewhereIsSkipped) {
    for (bool goneAlready : {true, false}) {
        SCOPED_TRACE(goneAlready ? "gone already" : "going at the frame's end");
        Made::Count = 0;
        PoolContainer& container = MakeContainer();
        PoolObject& a = Use(container);
        a.Recycle();
        Destroy(a.Object());
        if (goneAlready) {
            engine.Step(1.0f / 60);
            EXPECT_EQ(container.IdleCount(), 0);
        }
        const Handle<PoolObject> next(container.Get());
        ASSERT_TRUE(next);
        EXPECT_EQ(Made::Count, 2);
        engine.Step(1.0f / 60);
        EXPECT_TRUE(next) << "the object handed out outlives the frame";
    }
}

// A template that carries its own PoolObject keeps that one, now naming this container.
TEST_F(PoolContainerTest, ATemplateWithAPoolObjectKeepsItsOwn) {
    Resources::RegisterTemplate("Tests/Pool/Marked",
                                [](SceneObject& root) { root.AddComponent<PoolObject>(); });
    PoolContainer& container = MakeContainer("Tests/Pool/Marked");
    PoolObject* object = container.Get();
    ASSERT_NE(object, nullptr);
    // A template without a PoolObject gets one added to its copy, so this guards against a second
    // one on top of the template's own.
    EXPECT_EQ(object->Object().GetComponents<PoolObject>().size(), 1u);
    EXPECT_EQ(object->Pool(), &container);
}

}  // namespace
}  // namespace boltsquad
