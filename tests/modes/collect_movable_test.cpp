#include <gtest/gtest.h>

#include <stdexcept>

#include "collect_fixture.h"
#include "core/component_extensions.h"
#include "engine/core/instantiate.h"
#include "modes/collect_movable.h"

namespace boltsquad {
namespace {

using MovableTest = CollectTest;

// A goods item's IsAttached says whether a carrier holds it; the engine's own question, whether
// the component is on an object, is Component::IsAttached, and the engine asks it of a Component.
// Held or loose, an item on an object belongs to its engine, runs its delayed actions and is
// copied with its flag; an item on no object belongs to no engine, whatever its flag says.
TEST_F(MovableTest, HeldOrLooseAnItemIsOnItsObjectForTheEngine) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "loose");
        MovableObject& item = Make("Item").AddComponent<MovableObject>(MovableID::apple);
        item.SetIsAttached(held);
        const Component& asComponent = item;
        EXPECT_EQ(item.IsAttached(), held);
        EXPECT_TRUE(asComponent.IsAttached());
        EXPECT_EQ(&EngineOf(item), &engine);

        int runs = 0;
        item.StartRoutine(ComponentExtensions::DoAfterSeconds(
            item, [&runs] { ++runs; }, 0.05f, "MovableObject"));
        engine.StepFrames(4, Dt);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(log.Count("MovableObject action cant start"), 0);

        const MovableObject* copy = Instantiate(engine, item.Object()).GetComponent<MovableObject>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->IsAttached(), held);
        EXPECT_EQ(&EngineOf(*copy), &engine);
    }

    MovableObject alone(MovableID::cash);
    alone.SetIsAttached(true);
    EXPECT_FALSE(static_cast<const Component&>(alone).IsAttached());
    EXPECT_THROW(EngineOf(alone), std::logic_error);
}

}  // namespace
}  // namespace boltsquad
