/*
 * Turns the state of bound controls into a phase, a value and started, performed and canceled
 * callbacks. An asset owns maps, a map owns its actions and the list of bindings, and an action
 * refers to its bindings by index. Resolve builds slots from the bindings that pass the asset's
 * filters, and Evaluate reads those slots and moves the phase. Handlers may disable, rebind or
 * destroy the action that is calling them, so Notify checks a handle and _generation after the
 * call, and callers stop touching the action when it returns false. Changes to bindings, mask or
 * devices go through Rebind, which cancels what is in progress before new slots are built.
 */
#include "engine/input/input_action.h"

#include <algorithm>

#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_system.h"

namespace boltsquad {

// ---- Notifications

InputActionNotification::~InputActionNotification() {
    // A notification running while its action is destroyed skips the handlers it has not called.
    for (auto& entry : _entries) entry->Removed = true;
}

// An empty handler is dropped here, so Invoke needs no check before a call. A handler added while
// Invoke runs is not in its snapshot and is first called by the next notification.
void InputActionNotification::AddListener(Handler handler) {
    if (!handler) return;
    _entries.push_back(std::make_shared<Entry>(Entry{std::move(handler)}));
}

// Searches from the back: with A, B, A registered, removing A leaves A, B. A handler that is not
// registered is ignored.
void InputActionNotification::RemoveListener(const Handler& handler) {
    for (auto e = _entries.rbegin(); e != _entries.rend(); ++e) {
        if ((*e)->Call.SameAs(handler)) {
            (*e)->Removed = true;
            // The base of a reverse iterator lies one past its element, hence the step forward:
            // for the last of three entries, e.base() is index 3 and next(e).base() is index 2,
            // the entry itself.
            _entries.erase(std::next(e).base());
            return;
        }
    }
}

void InputActionNotification::Invoke(const InputActionCallbackContext& context) const {
    // Entries are shared, so one removed (or whose action is destroyed) during the call is skipped.
    const auto snapshot = _entries;
    // The loop reads only the local snapshot, no member, so a handler may destroy this
    // notification while it runs. The snapshot's shared pointers also keep a removed entry's
    // delegate alive until its own call returns.
    for (const auto& entry : snapshot)
        if (!entry->Removed) entry->Call(context);
}

// ---- The action

InputAction::InputAction(InputActionMap& map, InputActionSettings settings)
    : _map(&map), _settings(std::move(settings)) {}

// The system is reached through the map and its asset, so both must still be alive when an enabled
// action is destroyed.
InputAction::~InputAction() {
    if (_enabled)
        if (InputActionSystem* system = System()) system->Disabled(*this);
}

InputActionSystem* InputAction::System() const { return _map->Asset().System(); }

// Returns copies, in the order of _bindingIndices. FindBinding's result is a position in this same
// list.
std::vector<InputBinding> InputAction::Bindings() const {
    std::vector<InputBinding> out;
    for (int i : _bindingIndices) out.push_back(_map->_bindings[static_cast<std::size_t>(i)]);
    return out;
}

// Compares frame numbers rather than the phase, so it stays true for the rest of the frame even
// when the action has already gone back to waiting.
bool InputAction::WasPerformedThisFrame() const {
    const InputActionSystem* system = System();
    return system && _performedFrame == system->Frame();
}

// Does nothing when already enabled or when there is no system, so the action then stays disabled.
// Slots from an earlier enable are reused unless Rebind has marked them stale.
void InputAction::Enable() {
    InputActionSystem* system = System();
    if (_enabled || !system) return;
    if (!_resolved) Resolve();
    _enabled = true;
    // A handler that disables and re-enables its own action leaves it enabled again; the new
    // generation is what tells the interrupted evaluation to stop.
    ++_generation;
    _phase = InputActionPhase::Waiting;
    _driver = -1;
    _value = glm::vec2(0);
    // Needs the slots that Resolve built, and reads the controls now to find which are already
    // held.
    ResetSlots();
    system->Enabled(*this);
}

// The flag, the generation and the system are updated before any handler runs, so a handler of the
// cancel already sees the action as disabled and may enable it again.
void InputAction::Disable() {
    if (!_enabled) return;
    _enabled = false;
    ++_generation;
    if (InputActionSystem* system = System()) system->Disabled(*this);
    Handle<InputAction> self(this);
    EndInProgress(true);
    // The cancel handlers may have destroyed the action or enabled it again. The handle is tested
    // first because _enabled must not be read from a destroyed action.
    if (self && !_enabled) _phase = InputActionPhase::Disabled;
}

// Acts only on a started or performed action; in other phases it returns without a notification.
// The state is cleared before the handlers run, so they receive a zero value.
void InputAction::EndInProgress(bool notify) {
    if (_phase != InputActionPhase::Started && _phase != InputActionPhase::Performed) return;
    const Slot* driver = _driver >= 0 && _driver < static_cast<int>(_slots.size())
                             ? &_slots[static_cast<std::size_t>(_driver)]
                             : nullptr;
    // Copied out of the slot, since a handler may cause the slots to be rebuilt while the path is
    // still in use.
    const std::string path = driver ? driver->Path : std::string();
    const InputInteraction::Kind kind = driver ? driver->Interaction.What : InputInteraction::Kind::Default;
    _phase = InputActionPhase::Canceled;
    _driver = -1;
    _value = glm::vec2(0);
    if (notify && !Notify(InputActionPhase::Canceled, Canceled, path, kind)) return;
    if (_phase == InputActionPhase::Canceled)
        _phase = _enabled ? InputActionPhase::Waiting : InputActionPhase::Disabled;
}

// A disabled action is only marked, and resolves at its next Enable. An enabled one is canceled,
// resolved and reset at once, so a control held across the change must be released first unless
// the action has the initial state check.
void InputAction::Rebind() {
    _resolved = false;
    if (!_enabled) return;
    const int generation = _generation;
    Handle<InputAction> self(this);
    EndInProgress(true);
    // A handler that disabled, re-enabled or destroyed the action has already dealt with it.
    if (!self || _generation != generation || !_enabled) return;
    Resolve();
    ResetSlots();
}

namespace {
// The binding's own interactions replace the action's; they are not combined. Text that does not
// parse gives the default interaction.
InputInteraction InteractionOf(std::string_view bindingText, std::string_view actionText) {
    std::string error;
    auto parsed = InputInteraction::Parse(bindingText.empty() ? actionText : bindingText, error);
    return parsed ? *parsed : InputInteraction{};
}
}  // namespace

// Rebuilds the slots from nothing. Bindings that are filtered out, or whose control the system
// cannot resolve, get no slot, so an action may be enabled with no slots at all.
void InputAction::Resolve() {
    const auto partDirection = [](std::string_view name) -> std::optional<Slot::Direction> {
        constexpr std::pair<std::string_view, Slot::Direction> parts[] = {{"up", Slot::Direction::Up},
                                                                          {"down", Slot::Direction::Down},
                                                                          {"left", Slot::Direction::Left},
                                                                          {"right", Slot::Direction::Right}};
        for (auto [part, direction] : parts)
            if (SameName(name, part)) return direction;
        return std::nullopt;
    };
    _slots.clear();
    // Raised as soon as the slots are cleared, so an evaluation that called the handler leading
    // here does not go on with references into the old slots.
    ++_generation;
    InputActionSystem* system = System();
    if (!system) return;
    const InputActionAsset& asset = _map->Asset();
    const auto& bindings = _map->_bindings;
    for (int index : _bindingIndices) {
        const InputBinding& binding = bindings[static_cast<std::size_t>(index)];
        if (binding.IsPartOfComposite) continue;  // read with its composite
        Slot slot;
        slot.Binding = index;
        slot.Path = binding.Path;
        slot.Interaction = InteractionOf(binding.Interactions, _settings.Interactions);
        if (binding.IsComposite) {
            if (!SameName(binding.Path, "2DVector")) continue;
            slot.Composite = true;
            // Parts are the unbroken run of part bindings after the head: with a head at 2 and
            // parts at 3 to 6, the walk ends at 7 or at the end of the list. The mask and devices
            // are tested for each part, so a composite can work with some of its parts.
            for (std::size_t p = static_cast<std::size_t>(index) + 1;
                 p < bindings.size() && bindings[p].IsPartOfComposite; ++p) {
                auto direction = partDirection(bindings[p].Name);
                if (!direction || !asset.UsesBinding(*_map, static_cast<int>(p))) continue;
                if (auto control = system->Resolve(bindings[p].Path, Name()))
                    slot.Parts.push_back({*direction, std::move(*control)});
            }
            if (slot.Parts.empty()) continue;
        } else {
            if (!asset.UsesBinding(*_map, index)) continue;
            auto control = system->Resolve(binding.Path, Name());
            if (!control) continue;
            slot.Control = std::move(*control);
        }
        _slots.push_back(std::move(slot));
    }
    // One slot with another interaction puts the whole action on the per-slot path in Evaluate.
    _continuous = _settings.Type == InputActionType::Value &&
                  std::all_of(_slots.begin(), _slots.end(), [](const Slot& s) {
                      return s.Interaction.What == InputInteraction::Kind::Default;
                  });
    _resolved = true;
}

// The system must exist; callers check it or hold no slots without it. A plain control fills x
// only. For a composite, opposite directions cancel: left and right both at 1 give x = 0.
glm::vec2 InputAction::ReadSlot(const Slot& slot) const {
    const InputActionSystem& system = *System();
    if (!slot.Composite) return {system.Read(slot.Control), 0};
    float towards[4] = {0, 0, 0, 0};  // up, down, left, right; two keys for one way do not add up
    for (const auto& part : slot.Parts) {
        float& t = towards[static_cast<int>(part.Towards)];
        t = std::max(t, system.Read(part.Control));
    }
    glm::vec2 v(towards[3] - towards[2], towards[0] - towards[1]);
    // A diagonal has length 1, like a straight move.
    const float length = glm::length(v);
    // Up and right at 1 give (1, 1) with length about 1.41, scaled to about (0.71, 0.71). Shorter
    // vectors are kept, so partial input is not stretched.
    return length > 1 ? v / length : v;
}

// Clears the interaction state of each slot. With the initial state check a held control is left
// unblocked and not held, so the next evaluation treats it as a fresh press; without it the slot
// is blocked until release.
void InputAction::ResetSlots() {
    bool actuated = false;
    for (Slot& slot : _slots) {
        const bool held = glm::length(ReadSlot(slot)) > 0;
        slot.Held = false;
        slot.Expired = false;
        slot.Value = glm::vec2(0);
        slot.Blocked = held && !_settings.InitialStateCheck;
        actuated = actuated || held;
    }
    // A continuous action merges its slots into one value, so it waits for all of them to read
    // zero instead of using the Blocked flags.
    _awaitZero = _continuous && actuated && !_settings.InitialStateCheck;
}

// Returns true only if the action still exists and its generation is unchanged. After false the
// caller must not touch any member, because the action may be gone.
bool InputAction::Notify(InputActionPhase phase, const InputActionNotification& notification,
                         const std::string& path, InputInteraction::Kind interaction) {
    InputActionCallbackContext context;
    context.Action = this;
    context.Phase = phase;
    context.ControlPath = path;
    context.Interaction = interaction;
    const InputActionSystem* system = System();
    context.Time = system ? system->Now() : 0;
    context.StartTime = _startTime;
    context.Value = _value;
    const int generation = _generation;
    Handle<InputAction> self(this);
    notification.Invoke(context);
    // The handle comes first: _generation may be read only while the action is alive.
    return self && _generation == generation;
}

// Carries out one transition for one slot. Transitions from a slot that is not the driver return
// true without effect, so the evaluation goes on to the other slots.
bool InputAction::Apply(int index, Transition transition) {
    const Slot& slot = _slots[static_cast<std::size_t>(index)];
    // Path, kind and value are copied before any handler runs, as a handler may rebuild _slots and
    // leave the reference dangling.
    const std::string path = slot.Path;
    const InputInteraction::Kind kind = slot.Interaction.What;
    const glm::vec2 value = slot.Value;
    switch (transition) {
        case Transition::Start:
            if (_phase != InputActionPhase::Waiting) return true;  // another binding drives it
            _driver = index;
            _startTime = System()->Now();
            _phase = InputActionPhase::Started;
            _value = value;
            return Notify(InputActionPhase::Started, Started, path, kind);
        case Transition::PerformAndStay:
        case Transition::PerformAndWait:
            if (_driver != index) return true;
            _phase = InputActionPhase::Performed;
            // This is the value read this frame, so a performance caused by a release carries
            // zero.
            _value = value;
            ++_performedCount;
            // The count and the frame are set before the notification, so handlers that poll the
            // action already see this performance.
            _performedFrame = System()->Frame();
            if (!Notify(InputActionPhase::Performed, Performed, path, kind)) return false;
            // Ends the interaction without a canceled notification: the phase goes from performed
            // straight to waiting, and another slot may start the action.
            if (transition == Transition::PerformAndWait) {
                _phase = InputActionPhase::Waiting;
                _driver = -1;
                _value = glm::vec2(0);
            }
            return true;
        case Transition::Cancel:
            if (_driver != index) return true;
            _phase = InputActionPhase::Canceled;
            // Zero when a release caused the cancel, but still the held value when a tap ran out
            // of time.
            _value = value;
            if (!Notify(InputActionPhase::Canceled, Canceled, path, kind)) return false;
            _phase = InputActionPhase::Waiting;
            _driver = -1;
            _value = glm::vec2(0);
            return true;
    }
    return true;
}

// Each slot compares its control with Held to find presses and releases, collects at most two
// transitions, then applies them in order. A default press gives Start and PerformAndStay in one
// frame, and its release gives Cancel.
void InputAction::Evaluate() {
    if (!System()) return;
    if (_continuous) {
        EvaluateContinuous();
        return;
    }
    using Kind = InputInteraction::Kind;
    const double now = System()->Now();
    // Handlers may change the slots; Apply says so and the frame's evaluation stops there.
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        slot.Value = ReadSlot(slot);
        const bool actuated = glm::length(slot.Value) > 0;
        // Keeps polled reads current while the driver is held; a change of value alone sends no
        // notification here.
        if (static_cast<int>(i) == _driver) _value = slot.Value;
        // The frame that sees the release only lifts the block. A later press is the first one to
        // count.
        if (slot.Blocked) {
            slot.Blocked = actuated;
            continue;
        }
        const Kind kind = slot.Interaction.What;
        const PressBehavior behavior = slot.Interaction.Behavior;
        Transition transitions[2];
        int count = 0;
        if (actuated && !slot.Held) {
            // Set even when another slot drives the action and the Start is ignored. When that
            // driver ends, this slot does not take over; it must be released and pressed again.
            slot.Held = true;
            slot.PressedAt = now;
            slot.Expired = false;
            transitions[count++] = Transition::Start;
            const bool performsOnPress =
                kind == Kind::Default || (kind == Kind::Press && behavior != PressBehavior::ReleaseOnly);
            if (performsOnPress) transitions[count++] = Transition::PerformAndStay;
        } else if (!actuated && slot.Held) {
            slot.Held = false;
            // A tap held too long was canceled already, or is now if its time ran out since the last frame.
            const bool late = kind == Kind::Tap && now - slot.PressedAt > slot.Interaction.TapTime;
            // A press that is neither PressOnly nor ReleaseOnly has performed on the way down and
            // performs again here, so one press counts twice.
            const bool cancels = kind == Kind::Default || late ||
                                 (kind == Kind::Press && behavior == PressBehavior::PressOnly);
            if (!slot.Expired)
                transitions[count++] = cancels ? Transition::Cancel : Transition::PerformAndWait;
        } else if (actuated && kind == Kind::Tap && !slot.Expired &&
                   now - slot.PressedAt > slot.Interaction.TapTime) {
            // Makes the cancel happen once: later frames skip this branch, and the eventual
            // release adds no transition.
            slot.Expired = true;
            transitions[count++] = Transition::Cancel;
        }
        // Stops at once on false, since the slots, or the action itself, may no longer exist.
        for (int t = 0; t < count; ++t)
            if (!Apply(static_cast<int>(i), transitions[t])) return;
    }
}

// Merges all slots into one value, the longest vector, so slots can take over from each other
// without a cancel. Readings of 0.3 and 0.7 give 0.7; when the second drops to zero the action
// performs again with 0.3.
void InputAction::EvaluateContinuous() {
    int best = -1;
    glm::vec2 value(0);
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        slot.Value = ReadSlot(slot);
        // Strictly greater, so the earlier slot wins a tie and a slot at zero is never chosen.
        if (glm::length(slot.Value) > glm::length(value)) {
            value = slot.Value;
            best = static_cast<int>(i);
        }
    }
    const bool actuated = best >= 0;
    // Input held since the reset is ignored until one evaluation finds all slots at zero; input
    // after that starts the action normally.
    if (_awaitZero) {
        if (actuated) return;
        _awaitZero = false;
    }
    const auto slotPath = [&](int i) {
        return i >= 0 ? _slots[static_cast<std::size_t>(i)].Path : std::string();
    };
    const InputInteraction::Kind kind = InputInteraction::Kind::Default;
    if (actuated) {
        const bool waiting = _phase == InputActionPhase::Waiting;
        // An unchanged value performs nothing, but the driver may still move to another slot with
        // the same value, so that a later cancel names the right path.
        if (!waiting && value == _value) {
            _driver = best;
            return;
        }
        _driver = best;
        _value = value;
        // The first actuated frame sends started and then performed. Later changes send performed
        // only.
        if (waiting) {
            _startTime = System()->Now();
            _phase = InputActionPhase::Started;
            if (!Notify(InputActionPhase::Started, Started, slotPath(best), kind)) return;
        }
        _phase = InputActionPhase::Performed;
        ++_performedCount;
        _performedFrame = System()->Frame();
        // The result can be ignored because nothing touches the action after this call.
        Notify(InputActionPhase::Performed, Performed, slotPath(best), kind);
    } else if (_phase == InputActionPhase::Started || _phase == InputActionPhase::Performed) {
        // All slots read zero now, so the path comes from the last driver, which is why _driver is
        // kept until the handlers have run.
        const std::string path = slotPath(_driver);
        _phase = InputActionPhase::Canceled;
        _value = glm::vec2(0);
        if (!Notify(InputActionPhase::Canceled, Canceled, path, kind)) return;
        _phase = InputActionPhase::Waiting;
        _driver = -1;
    }
}

// ---- The map

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : _asset(&asset), _name(std::move(name)), _id(std::move(id)) {}

// The first match in order of addition wins, by name or by id. Actions without an id are not
// compared by id, so an empty search text cannot match them that way.
InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
    for (InputAction* action : _actions)
        if (SameName(action->Name(), nameOrId) || (!action->Id().empty() && SameName(action->Id(), nameOrId)))
            return action;
    return nullptr;
}

void InputActionMap::Enable() {
    for (InputAction* action : _actions) action->Enable();
}

void InputActionMap::Disable() {
    for (InputAction* action : _actions) action->Disable();
}

// True as soon as one action is enabled; a map without actions is not enabled.
bool InputActionMap::Enabled() const {
    return std::any_of(_actions.begin(), _actions.end(), [](const InputAction* a) { return a->Enabled(); });
}

// Actions live on the heap, so the returned reference and the pointers in _actions stay valid when
// the vectors grow.
InputAction& InputActionMap::AddAction(InputActionSettings settings) {
    _owned.push_back(std::unique_ptr<InputAction>(new InputAction(*this, std::move(settings))));
    _actions.push_back(_owned.back().get());
    return *_actions.back();
}

// Returns false and stores nothing when the action is not found or a part has no composite head
// before it. Actions must therefore be added before their bindings, and a head before its parts.
bool InputActionMap::AddBinding(InputBinding binding) {
    InputAction* target = nullptr;
    if (binding.IsPartOfComposite) {
        // A part belongs to the composite head before it (other parts may stand between).
        auto head = std::find_if(_bindings.rbegin(), _bindings.rend(),
                                 [](const InputBinding& b) { return !b.IsPartOfComposite; });
        if (head == _bindings.rend() || !head->IsComposite) return false;
        target = FindAction(head->Action);
    } else {
        target = FindAction(binding.Action);
    }
    if (!target) return false;
    _bindings.push_back(std::move(binding));
    // Actions keep indices, not pointers, since _bindings may move when it grows. The indices rely
    // on bindings keeping their positions.
    target->_bindingIndices.push_back(static_cast<int>(_bindings.size()) - 1);
    // An enabled action takes up the binding at once, and an interaction in progress is canceled
    // by it.
    target->Rebind();
    return true;
}

// ---- The asset

InputActionAsset::InputActionAsset(Engine& engine, std::string name)
    : _system(engine.System<InputActionSystem>()), _name(std::move(name)) {}

InputActionAsset::~InputActionAsset() = default;

std::vector<InputBinding> InputActionAsset::Bindings() const {
    std::vector<InputBinding> out;
    for (const InputActionMap* map : _maps)
        out.insert(out.end(), map->Bindings().begin(), map->Bindings().end());
    return out;
}

std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> out;
    for (const InputActionMap* map : _maps)
        out.insert(out.end(), map->Actions().begin(), map->Actions().end());
    return out;
}

bool InputActionAsset::Contains(const InputAction* action) const {
    return action && std::any_of(_maps.begin(), _maps.end(), [&](const InputActionMap* map) {
               return std::find(map->Actions().begin(), map->Actions().end(), action) != map->Actions().end();
           });
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId) const {
    for (InputActionMap* map : _maps)
        if (SameName(map->Name(), nameOrId) || (!map->Id().empty() && SameName(map->Id(), nameOrId)))
            return map;
    return nullptr;
}

// Text with a slash is split at the first one: "Player/Move" looks for Move in the map Player
// only, and an unknown map gives null. Without a slash, the first map that has a match wins.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId) const {
    if (const std::size_t slash = nameOrId.find('/'); slash != std::string_view::npos) {
        const InputActionMap* map = FindActionMap(nameOrId.substr(0, slash));
        return map ? map->FindAction(nameOrId.substr(slash + 1)) : nullptr;
    }
    for (const InputActionMap* map : _maps)
        if (InputAction* action = map->FindAction(nameOrId)) return action;
    return nullptr;
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _schemes.size(); ++i)
        if (SameName(_schemes[i].Name, name)) return static_cast<int>(i);
    return -1;
}

// Returns the position within the action's own bindings, not the map's: if the action holds map
// indices 2, 3 and 4 and binding 3 matches, the result is 1. Without a match it returns -1 and
// sets action to null.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    action = nullptr;
    for (const InputActionMap* map : _maps) {
        for (std::size_t i = 0; i < map->Bindings().size(); ++i) {
            if (!map->Bindings()[i].Matches(mask)) continue;
            for (InputAction* a : map->Actions()) {
                const auto& indices = a->_bindingIndices;
                auto at = std::find(indices.begin(), indices.end(), static_cast<int>(i));
                if (at != indices.end()) {
                    action = a;
                    return static_cast<int>(at - indices.begin());
                }
            }
        }
    }
    return -1;
}

void InputActionAsset::Enable() {
    for (InputActionMap* map : _maps) map->Enable();
}

void InputActionAsset::Disable() {
    for (InputActionMap* map : _maps) map->Disable();
}

void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
    _bindingMask = std::move(mask);
    RebindAll();
}

void InputActionAsset::SetDevices(std::optional<std::vector<std::string>> devices) {
    _devices = std::move(devices);
    RebindAll();
}

// Rebinding can run cancel handlers that destroy other actions, so the list is taken first as
// handles and each one is tested before use.
void InputActionAsset::RebindAll() {
    std::vector<Handle<InputAction>> actions;
    for (InputAction* action : Actions()) actions.emplace_back(action);
    for (auto& action : actions)
        if (action) action->Rebind();
}

InputActionMap& InputActionAsset::AddActionMap(std::string name, std::string id) {
    _owned.push_back(
        std::unique_ptr<InputActionMap>(new InputActionMap(*this, std::move(name), std::move(id))));
    _maps.push_back(_owned.back().get());
    return *_maps.back();
}

void InputActionAsset::AddControlScheme(InputControlScheme scheme) { _schemes.push_back(std::move(scheme)); }

// A composite head counts as used when at least one of its parts is; its own path is not tested.
// Other bindings must pass both the mask and the device list.
bool InputActionAsset::UsesBinding(const InputActionMap& map, int index) const {
    const auto& bindings = map.Bindings();
    const InputBinding& binding = bindings[static_cast<std::size_t>(index)];
    if (binding.IsComposite) {
        for (std::size_t p = static_cast<std::size_t>(index) + 1;
             p < bindings.size() && bindings[p].IsPartOfComposite; ++p)
            if (UsesBinding(map, static_cast<int>(p))) return true;
        return false;
    }
    if (_bindingMask && !binding.Matches(*_bindingMask)) return false;
    // No list means no filter, while an empty list rejects every binding that reaches this test.
    if (_devices) {
        const std::string device = ControlPath::Parse(binding.Path).Device;
        const bool listed = std::any_of(_devices->begin(), _devices->end(), [&](const std::string& d) {
            return SameName(DeviceLayoutName(d), device);
        });
        if (!listed) return false;
    }
    return true;
}

}  // namespace boltsquad
