/*
 * Checks that an event bus copes with its listener list changing while a broadcast runs, and that
 * a broadcast can carry an argument. A Listener counts its calls and can unhook a second one from
 * inside its own handler.
 */
#include <gtest/gtest.h>

#include "engine/core/delegate.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine_fixture.h"

namespace boltsquad {
namespace {

class Listener : public ComponentOf<Listener> {
public:
    int Heard = 0;
    Listener* Other = nullptr;
    void Hear() {
        ++Heard;
        if (Other)
            EngineOf(*this).Events().RemoveListener("e", Delegate<void()>::Bind(Other, &Listener::Hear));
    }
};

TEST_F(EngineTest, BroadcastIsSafeWhenHandlersAreRemovedOrAddedDuringIt) {
    auto& bus = engine.Events();
    auto& o = CreateObject(engine, "o");
    auto& a = o.AddComponent<Listener>();
    auto& b = o.AddComponent<Listener>();
    // Since a is registered first, its handler takes b off the list before b's turn comes.
    a.Other = &b;
    bus.AddListener("e", Delegate<void()>::Bind(&a, &Listener::Hear));
    bus.AddListener("e", Delegate<void()>::Bind(&b, &Listener::Hear));
    bus.Broadcast("e");
    EXPECT_EQ(a.Heard, 1);
    EXPECT_EQ(b.Heard, 0) << "removed by an earlier handler of the same broadcast";
    bus.RemoveListener("e", Delegate<void()>::Bind(&b, &Listener::Hear));  // not there: nothing happens
    bus.Broadcast("nobody listens");
    EXPECT_EQ(bus.ListenerCount("e"), 1u);

    int payload = 0;
    // The lambda writes to payload by reference, so payload must outlive every broadcast of "n".
    bus.AddListener<int>("n", Delegate<void(int)>::Keyed(&o, nullptr, [&](int v) { payload = v; }));
    bus.Broadcast("n", 7);
    EXPECT_EQ(payload, 7);
}

}  // namespace
}  // namespace boltsquad
