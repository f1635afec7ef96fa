#pragma once
// The game's event keys. The key of an event on the bus is the value's name exactly; the
// numbers are never used as keys. Each key carries one payload type, the same for every
// sender and every listener, and the helpers below check it at compile time:
//
//   ListenEvent<EventsName::loaded>(EngineOf(*this), Delegate<void(MainModel*)>::Bind(this, &Score::Load));
//   BroadcastEvent<BattleStartEvent>(EngineOf(*this));
//
// Payloads: "onArea1" carries the point hit (glm::vec3); "loaded" carries MainModel*, the
// record owned by SaveLoadSystem (its Model), so every listener sees and edits the one record.
// The pointer is valid while the SaveLoadSystem lives; a listener that keeps the record for
// later reads SaveLoadSystem's Model again rather than keeping the pointer. Every other key
// carries nothing.
#include <cstdint>
#include <string>
#include <type_traits>

#include <glm/vec3.hpp>

#include "core/enum_names.h"
#include "engine/core/delegate.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"

namespace boltsquad {

class MainModel;

enum class EventsName : std::int32_t {
    timeOver = 0,
    addScore = 1,
    gridPointsCreated = 2,
    placeableOnBeginDrag = 3,
    placeableOnEndDrag = 4,
    stage2 = 5,
    onArea1 = 6,
    failed = 7,
    win = 8,
    lose = 9,
    firstScoreDonate = 10,
    loaded = 11,
    fighterBought = 12,
    fighterPlaced = 13,
    fightersMerged = 14,
};

// The game's words for the keys whose given names hide what they announce.
// "stage2": the start button was pressed and the battle begins.
inline constexpr EventsName BattleStartEvent = EventsName::stage2;
// "onArea1": the player touched the battle ground; the payload is the point to steer the squad to.
inline constexpr EventsName SteerEvent = EventsName::onArea1;
// "firstScoreDonate": coins of a cleared stage reached the squad (at most once in 10 s).
inline constexpr EventsName CoinsDonatedEvent = EventsName::firstScoreDonate;

// The squad's building, as the tutorial follows it (each carries nothing):
//   "fighterBought"   the get-fighters button bought a fighter (the main screen);
//   "fighterPlaced"   a dragged fighter was dropped on a free cell, or back on its own (the
//                     placement controller);
//   "fightersMerged"  two fighters merged into one (MergeBots).

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::EventsName, {boltsquad::EventsName::timeOver, "timeOver"},
                     {boltsquad::EventsName::addScore, "addScore"},
                     {boltsquad::EventsName::gridPointsCreated, "gridPointsCreated"},
                     {boltsquad::EventsName::placeableOnBeginDrag, "placeableOnBeginDrag"},
                     {boltsquad::EventsName::placeableOnEndDrag, "placeableOnEndDrag"},
                     {boltsquad::EventsName::stage2, "stage2"}, {boltsquad::EventsName::onArea1, "onArea1"},
                     {boltsquad::EventsName::failed, "failed"}, {boltsquad::EventsName::win, "win"},
                     {boltsquad::EventsName::lose, "lose"},
                     {boltsquad::EventsName::firstScoreDonate, "firstScoreDonate"},
                     {boltsquad::EventsName::loaded, "loaded"},
                     {boltsquad::EventsName::fighterBought, "fighterBought"},
                     {boltsquad::EventsName::fighterPlaced, "fighterPlaced"},
                     {boltsquad::EventsName::fightersMerged, "fightersMerged"});

namespace boltsquad {

// The payload type of each key; void for the keys that carry nothing.
template <EventsName E>
struct EventPayload {
    using Type = void;
};
template <>
struct EventPayload<EventsName::onArea1> {
    using Type = glm::vec3;
};
template <>
struct EventPayload<EventsName::loaded> {
    using Type = MainModel*;
};

namespace detail {
template <class P>
struct EventHandlerOf {
    using Type = Delegate<void(P)>;
};
template <>
struct EventHandlerOf<void> {
    using Type = Delegate<void()>;
};
}  // namespace detail

template <EventsName E>
using EventHandler = typename detail::EventHandlerOf<typename EventPayload<E>::Type>::Type;

// The bus key of a value: its name.
inline std::string EventKey(EventsName name) { return EnumName(name); }

// The game's events go over its engine's bus.
template <EventsName E>
void ListenEvent(Engine& engine, const EventHandler<E>& handler) {
    engine.Events().AddListener(EventKey(E), handler);
}

// Removes the handler registered with the same function on the same object; nothing when absent.
template <EventsName E>
void StopListeningEvent(Engine& engine, const EventHandler<E>& handler) {
    engine.Events().RemoveListener(EventKey(E), handler);
}

template <EventsName E>
requires std::is_void_v<typename EventPayload<E>::Type>
void BroadcastEvent(Engine& engine) { engine.Events().Broadcast(EventKey(E)); }

template <EventsName E>
requires(!std::is_void_v<typename EventPayload<E>::Type>) void BroadcastEvent(
    Engine& engine, const typename EventPayload<E>::Type& payload) {
    engine.Events().Broadcast<typename EventPayload<E>::Type>(EventKey(E), payload);
}

}  // namespace boltsquad
