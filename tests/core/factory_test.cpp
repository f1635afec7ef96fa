#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/factory.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace boltsquad {
namespace {

class Unit : public ComponentOf<Unit> {
public:
    int Mark = 0;
};
class Archer : public ComponentOf<Archer, Unit> {};
class Knight : public ComponentOf<Knight, Unit> {};
class MountedKnight : public ComponentOf<MountedKnight, Knight> {};

class FactoryTest : public ::testing::Test {
protected:
    void TearDown() override { Resources::ClearBuiltTemplates(); }

    template <class T>
    static T& MakeTemplate(const std::string& name, int mark) {
        auto& unit = Resources::TemplateStore().Create(name, nullptr).AddComponent<T>();
        unit.Mark = mark;
        return unit;
    }

    Engine engine;
    SceneObject& site = [this] {
        SceneObject& o = CreateObject(engine, "Barracks");
        o.SetPosition({4, 0, -2});
        o.SetRotation(EulerToQuat({0, 90, 0}));
        return std::ref(o);
    }();
    Factory<Unit>& factory = site.AddComponent<Factory<Unit>>();
};

// Templates of A, T, T: the first T is copied, at the factory's placement and under it.
TEST_F(FactoryTest, CreateCopiesTheFirstTemplateOfExactlyThatType) {
    factory.CopySetObjects({&MakeTemplate<Archer>("Archer", 1), &MakeTemplate<Knight>("Knight", 2),
                            &MakeTemplate<Knight>("Knight", 3)});
    Knight* knight = factory.Create<Knight>();
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->Mark, 2);
    SceneObject& copy = knight->Object();
    EXPECT_TRUE(copy.IsLive());
    EXPECT_EQ(copy.Parent(), &site);
    EXPECT_NEAR(glm::distance(copy.Position(), site.Position()), 0, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(copy.Rotation(), site.Rotation())), 1, 1e-5f);
}

// A template of a derived type is not of the type asked for.
TEST_F(FactoryTest, ADerivedTypeIsNotTaken) {
    factory.CopySetObjects({&MakeTemplate<MountedKnight>("Rider", 1)});
    EXPECT_EQ(factory.Create<Knight>(), nullptr);
    factory.CopySetObjects({&MakeTemplate<MountedKnight>("Rider", 1), &MakeTemplate<Knight>("Knight", 2)});
    Knight* knight = factory.Create<Knight>();
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->Mark, 2);
    EXPECT_EQ(typeid(*knight), typeid(Knight));
}

TEST_F(FactoryTest, ANewFactoryOrAnUnlistedTypeMakesNothing) {
    EXPECT_EQ(factory.Create<Archer>(), nullptr);
    factory.CopySetObjects({&MakeTemplate<Knight>("Knight", 1)});
    EXPECT_EQ(factory.Create<Archer>(), nullptr);
    EXPECT_EQ(site.ChildCount(), 0);
}

// SetObjects keeps the caller's list, so later changes show; CopySetObjects keeps its own.
TEST_F(FactoryTest, SetObjectsSharesTheListAndCopySetObjectsDoesNot) {
    auto shared = std::make_shared<Factory<Unit>::List>();
    factory.SetObjects(shared);
    shared->push_back(&MakeTemplate<Archer>("Archer", 7));
    ASSERT_NE(factory.Create<Archer>(), nullptr);

    Factory<Unit>::List own;
    factory.CopySetObjects(own);
    own.push_back(&MakeTemplate<Knight>("Knight", 1));
    EXPECT_EQ(factory.Create<Knight>(), nullptr);
}

// The component handed back is the one made from the template, not another of its type beside it.
TEST_F(FactoryTest, CreateAnswersTheCopyOfTheListedComponent) {
    Knight& first = MakeTemplate<Knight>("Pair", 1);
    Knight& second = first.Object().AddComponent<Knight>();
    second.Mark = 2;
    factory.CopySetObjects({&second});
    Knight* made = factory.Create<Knight>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Mark, 2);
}

}  // namespace
}  // namespace boltsquad
