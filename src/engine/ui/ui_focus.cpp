/*
 * Moves a focus among buttons and registered stops by keys, pad and stick, and presses what it
 * stands on. At frame begin it reads the asked direction, gathers the reachable candidates,
 * settles where the focus stands and notes a press; the pointer-event step then delivers that
 * press. The focus is either a widget or a stop, never both, and each change goes through Clear()
 * so that a stop hears it was left. Candidates are rebuilt for each frame that needs them, and
 * pointers into that list do not outlive the frame.
 */
#include "engine/ui/ui_focus.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"

namespace boltsquad {

glm::vec2 Toward(FocusDirection d) {
    switch (d) {
        case FocusDirection::Up: return {0, 1};
        case FocusDirection::Down: return {0, -1};
        case FocusDirection::Left: return {-1, 0};
        case FocusDirection::Right: return {1, 0};
    }
    return {0, 0};
}

namespace {

bool Horizontal(FocusDirection d) { return d == FocusDirection::Left || d == FocusDirection::Right; }

bool Within(const SceneObject* object, const SceneObject& ancestor) {
    for (const SceneObject* o = object; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

// How far a step from `from` in `toward` has to go to reach `area`; none when the area does not
// lie that way. The gap across the direction counts double, so a step keeps to its line.
std::optional<float> StepCost(glm::vec2 from, glm::vec2 toward, const Rect2D& area) {
    // The centre must lie more than one unit ahead, so areas level with the starting point are not
    // reached by a sideways step.
    if (glm::dot(area.Center() - from, toward) <= 1) return std::nullopt;
    const glm::vec2 nearest = glm::clamp(from, area.Min, area.Max);
    const glm::vec2 gap = nearest - from;
    const float along = std::max(0.0f, glm::dot(gap, toward));
    const float across = std::abs(glm::dot(gap, glm::vec2(-toward.y, toward.x)));
    // From (0, 0) going right, an area from (10, 5) to (20, 15) has its nearest point at (10, 5):
    // 10 along and 5 across cost 20. One straight ahead at distance 18 would win.
    return along + 2 * across;
}

// Top to bottom, then left to right; centres within half the shorter height count as one row.
bool ReadsBefore(const Rect2D& a, const Rect2D& b) {
    // Heights 40 and 60 give a tolerance of 20, so centres at y 100 and 85 share a row and the
    // left one comes first.
    const float row = 0.5f * std::min(a.Height(), b.Height());
    if (std::abs(a.Center().y - b.Center().y) > row) return a.Center().y > b.Center().y;
    return a.Center().x < b.Center().x;
}

}  // namespace

FocusSystem::FocusSystem(Engine& engine)
    : _engine(engine), _input(&engine.System<InputSystem>()), _events(&engine.System<EventSystem>()) {}

void FocusSystem::AddStop(Component& owner, FocusStop& stop) {
    // Adding a stop again replaces its entry, and if it held the focus, the focus is cleared too.
    RemoveStop(stop);
    _stops.push_back({Handle<Component>(&owner), &stop});
}

void FocusSystem::RemoveStop(FocusStop& stop) {
    std::erase_if(_stops, [&](const StopEntry& e) { return e.Stop == &stop; });
    // Stops are kept as plain pointers, so both the focus and a waiting press have to let go of
    // this one here.
    if (_stop == &stop) Clear();
    if (_pressStop == &stop) _pressStop = nullptr;
}

void FocusSystem::TakeDirections(const Component& owner, bool horizontal, bool vertical) {
    // The owner's earlier claim goes first, along with those of owners that are gone; passing
    // false for both directions therefore just withdraws the claim.
    std::erase_if(_takers, [&](const Taker& t) { return t.Owner.Get() == &owner || !t.Owner; });
    if (horizontal || vertical)
        _takers.push_back({Handle<Component>(const_cast<Component*>(&owner)), horizontal, vertical});
}

bool FocusSystem::DirectionsTaken(bool horizontal) const {
    for (const Taker& t : _takers) {
        const Component* owner = t.Owner.Get();
        if (owner && owner->IsActiveAndEnabled() && (horizontal ? t.Horizontal : t.Vertical)) return true;
    }
    return false;
}

std::vector<FocusSystem::Candidate> FocusSystem::Candidates() const {
    std::vector<Candidate> all;
    if (!_events->Enabled) return all;
    for (PointerTarget* target : _events->Targets()) {
        auto* button = dynamic_cast<Button*>(target);
        if (!button || !button->Interactable || !button->IsActiveAndEnabled() || button->IsDestroyPending())
            continue;
        const UiRect* rect = button->Rect();
        const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
        if (!canvas || !canvas->IsScreenSpace() || !canvas->IsActiveAndEnabled()) continue;
        const Rect2D area = rect->ScreenRect();
        // An empty area contains no point, so the hit test below could not find it.
        if (area.Width() <= 0 || area.Height() <= 0) continue;
        // Reachable: the pointer at its middle would land on it, not on something above it.
        if (!Within(_events->HitTest(area.Center()), button->Object())) continue;
        all.push_back({&button->Object(), nullptr, area, button->FocusPriority});
    }
    // Stops have priority 0 and no widget, so Default() passes over them; moving, tabbing or a
    // direct Focus() call brings the focus there.
    for (const StopEntry& entry : _stops) {
        const Component* owner = entry.Owner.Get();
        if (!owner || !owner->IsActiveAndEnabled()) continue;
        if (std::optional<Rect2D> area = entry.Stop->FocusArea())
            all.push_back({nullptr, entry.Stop, *area, 0});
    }
    return all;
}

std::optional<FocusSystem::Candidate> FocusSystem::Current(const std::vector<Candidate>& all) const {
    for (const Candidate& c : all) {
        if (c.Widget && c.Widget == _widget.Get()) return c;
        // The stop's pointer counts only while its owner's handle is alive.
        if (c.Stop && c.Stop == _stop && _stopOwner) return c;
    }
    return std::nullopt;
}

const FocusSystem::Candidate* FocusSystem::Default(const std::vector<Candidate>& all) const {
    const Candidate* best = nullptr;
    for (const Candidate& c : all) {
        if (!c.Widget || c.Priority <= 0) continue;
        // Equal priorities go to the button that reads first, which keeps the choice independent
        // of the targets' unordered list.
        if (!best || c.Priority > best->Priority ||
            (c.Priority == best->Priority && ReadsBefore(c.Area, best->Area)))
            best = &c;
    }
    return best;
}

void FocusSystem::Clear() {
    // The stop is told before the fields are reset, and only while its owner still exists.
    if (_stop && _stopOwner) _stop->FocusLeave();
    _widget.Reset();
    _stop = nullptr;
    _stopOwner.Reset();
}

void FocusSystem::Take(const Candidate& c, glm::vec2 from) {
    if (c.Widget) {
        Focus(*c.Widget);
    } else if (c.Stop) {
        Focus(*c.Stop, from);
    }
}

void FocusSystem::Focus(SceneObject& widget) {
    if (_widget.Get() == &widget) return;
    Clear();
    _widget = &widget;
}

void FocusSystem::Focus(FocusStop& stop, glm::vec2 from) {
    // Focusing the same stop again must not send it another leave and enter.
    if (_stop == &stop && _stopOwner) return;
    Clear();
    // Only a registered stop with a living owner takes the focus; for any other the focus is left
    // empty. The fields are set before FocusEnter(), so the stop already holds the focus when it
    // is called.
    for (const StopEntry& e : _stops)
        if (e.Stop == &stop && e.Owner) {
            _stop = &stop;
            _stopOwner = e.Owner;
            stop.FocusEnter(from);
            return;
        }
}

std::optional<FocusDirection> FocusSystem::DirectionAsked() {
    struct Source {
        FocusDirection Direction;
        const char* Key;
        PadButton Pad;
    };
    // A held direction's enum value indexes this table further down, so the rows have to follow
    // the enum's order.
    static constexpr Source Sources[] = {{FocusDirection::Up, "Up", PadButton::Up},
                                         {FocusDirection::Down, "Down", PadButton::Down},
                                         {FocusDirection::Left, "Left", PadButton::Left},
                                         {FocusDirection::Right, "Right", PadButton::Right}};
    const glm::vec2 stick = _input->PadStick();
    auto stickLeans = [&](FocusDirection d) {
        const float along = glm::dot(stick, Toward(d));
        const float across = std::abs(glm::dot(stick, glm::vec2(-Toward(d).y, Toward(d).x)));
        return along >= StickThreshold && along >= across;
    };
    auto taken = [&](FocusDirection d) { return DirectionsTaken(Horizontal(d)); };
    // Unscaled time keeps the repeat at its pace whatever the game's time scale is.
    const double now = Time::UnscaledNow(_engine);

    // A fresh press wins; otherwise the direction still held repeats.
    for (const Source& s : Sources) {
        if (taken(s.Direction)) continue;
        // Keys and pad buttons report their own press edge. The stick has none, so leaning counts
        // as fresh only when that direction is not already the held one.
        const bool fresh = _input->GetKeyDown(s.Key) || _input->GetPadButtonDown(s.Pad) ||
                           (stickLeans(s.Direction) && _held != s.Direction);
        if (fresh) {
            _held = s.Direction;
            _repeatAt = now + RepeatDelay;
            return s.Direction;
        }
    }
    if (!_held) return std::nullopt;
    const Source& s = Sources[static_cast<int>(*_held)];
    // A direction claimed by a taker stops repeating at once, just as a released one does.
    if (taken(s.Direction) ||
        !(_input->GetKey(s.Key) || _input->GetPadButton(s.Pad) || stickLeans(s.Direction))) {
        _held.reset();
        return std::nullopt;
    }
    // A little slack so that fixed frames end an exact interval on its last frame.
    if (now + 1e-6 < _repeatAt) return std::nullopt;
    _repeatAt += RepeatInterval;
    // After a long frame the missed steps are dropped, not made up: with an interval of 0.1, a
    // repeat due at 5.0 and now at 5.35, the sum 5.1 is already past, so the next comes at 5.45.
    if (_repeatAt < now) _repeatAt = now + RepeatInterval;
    return s.Direction;
}

void FocusSystem::Move(FocusDirection direction, const std::vector<Candidate>& all) {
    const std::optional<Candidate> current = Current(all);
    glm::vec2 from{0};
    if (current && current->Stop) {
        // The stop is asked first and may use up the step within itself; only when it declines
        // does the focus look for another candidate, measured from the stop's own point.
        if (current->Stop->FocusStep(direction)) return;
        from = current->Stop->FocusPoint();
    } else if (current) {
        from = current->Area.Center();
    }
    const Candidate* best = nullptr;
    float bestCost = 0;
    for (const Candidate& c : all) {
        if (current && c.Widget == current->Widget && c.Stop == current->Stop) continue;
        const std::optional<float> cost = StepCost(from, Toward(direction), c.Area);
        // On equal costs the earlier candidate stays, and buttons are listed before stops.
        if (cost && (!best || *cost < bestCost)) {
            best = &c;
            bestCost = *cost;
        }
    }
    if (best) Take(*best, from);
}

void FocusSystem::Tab(bool backwards, const std::vector<Candidate>& all) {
    if (all.empty()) return;
    std::vector<const Candidate*> order;
    for (const Candidate& c : all) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(),
                     [](const Candidate* a, const Candidate* b) { return ReadsBefore(a->Area, b->Area); });
    const std::optional<Candidate> current = Current(all);
    std::size_t at = 0;
    bool found = false;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (current && order[i]->Widget == current->Widget && order[i]->Stop == current->Stop) {
            at = i;
            found = true;
        }
    const std::size_t n = order.size();
    // Wraps at both ends: with four candidates, backwards from 0 gives (0 + 3) % 4 = 3, and
    // forwards from 3 gives 0. Without a current one, it starts at the first, or at the last when
    // going backwards.
    const std::size_t next = !found ? (backwards ? n - 1 : 0) : backwards ? (at + n - 1) % n : (at + 1) % n;
    Take(*order[next], current ? current->Area.Center() : order[next]->Area.Center());
}

void FocusSystem::OnFrameBegin() {
    _pressPending = false;
    if (_input->PadConnectedThisFrame()) _shown = true;
    if (_input->PadDisconnectedThisFrame()) _shown = false;
    // A press of the pointer from outside the game: the player has picked up the mouse.
    if (_input->GetButtonDown(0) && _input->PrimaryOrigin() == InputOrigin::Outside) _shown = false;

    // Asked even while the focus is hidden, so the held direction and its repeat time stay up to
    // date.
    const std::optional<FocusDirection> direction = DirectionAsked();
    const bool tab = _input->GetKeyDown("Tab");
    const bool press =
        _input->GetKeyDown("Return") || _input->GetKeyDown("Space") || _input->GetPadButtonDown(PadButton::A);
    // While hidden and with no key pressed, the hit tests in Candidates() are spared.
    if (!_shown && !direction && !tab && !press) return;

    const std::vector<Candidate> all = Candidates();
    std::vector<Handle<SceneObject>> seen;
    const Candidate* appeared = nullptr;
    for (const Candidate& c : all) {
        if (!c.Widget || c.Priority <= 0) continue;
        seen.emplace_back(c.Widget);
        // New means absent from the previous gathering, so a button that stays on screen pulls the
        // focus only once and the player can move away from it.
        const bool before = std::any_of(_seen.begin(), _seen.end(),
                                        [&](const Handle<SceneObject>& h) { return h.Get() == c.Widget; });
        if (!before && (!appeared || c.Priority > appeared->Priority)) appeared = &c;
    }
    _seen = std::move(seen);

    const std::optional<Candidate> current = Current(all);
    bool pressNow = press;
    // The order of these cases matters: showing the focus comes first, then finding a lost one,
    // then a more important newcomer, and only then the player's step. A first arrow key thus
    // reveals a standing focus without moving it.
    if (!_shown) {
        // The first key shows where the focus stands; a press goes to the most sensible button, and
        // with none on the screen it only shows the ring.
        _shown = true;
        const Candidate* best = Default(all);
        if (press) {
            if (best) Take(*best, best->Area.Center());
            else pressNow = false;
        } else if (!current) {
            // With no button above priority 0, Tab() without a current candidate picks the first
            // in reading order.
            if (best) Take(*best, best->Area.Center());
            else if (!all.empty()) Tab(false, all);
        }
    } else if (!current) {
        if (const Candidate* best = Default(all)) Take(*best, best->Area.Center());
        else Clear();
    } else if (appeared && appeared->Priority > current->Priority) {
        // With the focus on priority 2, a new button of 5 takes it and this frame's step is
        // dropped, while a new one of 1 changes nothing.
        Take(*appeared, appeared->Area.Center());
    } else if (direction) {
        Move(*direction, all);
    } else if (tab) {
        Tab(_input->GetKey("LeftShift") || _input->GetKey("RightShift"), all);
    }
    // Noted after the focus has settled, so a press in the same frame lands on the place just
    // chosen.
    if (pressNow) {
        _pressPending = true;
        _pressWidget = _widget;
        _pressStop = _stopOwner ? _stop : nullptr;
    }
}

void FocusSystem::OnPointerEvents() {
    if (!_pressPending) return;
    _pressPending = false;
    // The widget noted at frame begin gets the click even if the focus has moved since, unless it
    // is gone. A stop must still hold the focus, as its pointer alone does not show that it lives.
    if (SceneObject* widget = _pressWidget.Get()) _events->Click(*widget);
    else if (_pressStop && _stop == _pressStop && _stopOwner) _pressStop->FocusPress();
    _pressWidget.Reset();
    _pressStop = nullptr;
}

}  // namespace boltsquad
