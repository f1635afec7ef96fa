#pragma once
// An input action: a named input (a move, a button) that its bindings drive, with a value and a
// phase, and the started, performed and canceled notifications.
//
// An enabled action is evaluated once a frame by its engine's InputActionSystem, at frame begin
// after the frame's input is in place, so its handlers run before physics and the components'
// frame steps. One binding at a time drives an action: the first to start it while it waits.
// The others' transitions are ignored until the action waits again, so a key held while the
// mouse button goes down does not end the key's press. A Value action without interactions is
// the exception: its value is the largest of its bindings' values each frame.
//
// Phases: Disabled while the action is off; Waiting; Started when a binding's interaction began;
// Performed when it completed (a Value action performs on every change of its value); Canceled
// for the notification of an interaction that ended without completing, after which the action
// waits. Disabling an action in progress cancels it; destroying one ends it silently, since its
// handlers' owners may be going too.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/delegate.h"
#include "engine/core/handle.h"
#include "engine/input/input_binding.h"

namespace boltsquad {

class InputAction;
class InputActionMap;
class InputActionSystem;

enum class InputActionType { Value, Button };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// What a handler of one notification is told.
struct InputActionCallbackContext {
    InputAction* Action = nullptr;
    InputActionPhase Phase = InputActionPhase::Waiting;
    std::string ControlPath;  // the driving binding's path ("2DVector" for a composite)
    InputInteraction::Kind Interaction = InputInteraction::Kind::Default;
    double Time = 0;       // unscaled seconds of the engine
    double StartTime = 0;  // when the interaction started
    glm::vec2 Value{0};    // a button reads (1, 0) while pressed

    bool Started() const { return Phase == InputActionPhase::Started; }
    bool Performed() const { return Phase == InputActionPhase::Performed; }
    bool Canceled() const { return Phase == InputActionPhase::Canceled; }
    double Duration() const { return Time - StartTime; }
    // float (the magnitude: a button's 0 or 1, a vector's length) or glm::vec2.
    template <class T>
    T ReadValue() const {
        if constexpr (std::is_same_v<T, glm::vec2>) return Value;
        else {
            static_assert(std::is_same_v<T, float>, "an input value reads as float or glm::vec2");
            return glm::length(Value);
        }
    }
    bool ReadValueAsButton() const { return ReadValue<float>() >= 0.5f; }
};

// Handlers of one notification, added and removed by identity as the event bus's are: adding
// appends (the same handler may stand twice), removing takes out the most recent occurrence, and
// a notification calls the handlers present when it began that have not been removed since.
class InputActionNotification {
public:
    using Handler = Delegate<void(const InputActionCallbackContext&)>;
    InputActionNotification() = default;
    ~InputActionNotification();
    InputActionNotification(const InputActionNotification&) = delete;
    InputActionNotification& operator=(const InputActionNotification&) = delete;
    void AddListener(Handler handler);
    void RemoveListener(const Handler& handler);
    InputActionNotification& operator+=(Handler handler) {
        AddListener(std::move(handler));
        return *this;
    }
    InputActionNotification& operator-=(const Handler& handler) {
        RemoveListener(handler);
        return *this;
    }
    int Count() const { return static_cast<int>(_entries.size()); }
    void Invoke(const InputActionCallbackContext& context) const;

private:
    struct Entry {
        Handler Call;
        bool Removed = false;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
};

struct InputActionSettings {
    std::string Name;
    InputActionType Type = InputActionType::Button;
    std::string Id;
    std::string ExpectedControlType;  // "Vector2", "Button", "Axis" or empty
    std::string Processors;
    std::string Interactions;  // used by the action's bindings that name none
    bool InitialStateCheck = false;
};

class InputAction : public HandleTarget {
public:
    using CallbackContext = InputActionCallbackContext;
    ~InputAction() override;
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return _settings.Name; }
    const std::string& Id() const { return _settings.Id; }
    InputActionType Type() const { return _settings.Type; }
    const std::string& ExpectedControlType() const { return _settings.ExpectedControlType; }
    const std::string& Processors() const { return _settings.Processors; }
    const std::string& Interactions() const { return _settings.Interactions; }
    bool InitialStateCheck() const { return _settings.InitialStateCheck; }
    InputActionMap& ActionMap() const { return *_map; }
    // The map's bindings that drive this action (composite heads with their parts), in order.
    std::vector<InputBinding> Bindings() const;

    InputActionNotification Started;
    InputActionNotification Performed;
    InputActionNotification Canceled;

    // Enabling resolves the bindings that pass the asset's mask and devices; a control held at
    // that moment counts only for an action with the initial state check, others wait for its
    // release.
    void Enable();
    void Disable();
    bool Enabled() const { return _enabled; }
    InputActionPhase Phase() const { return _phase; }
    // The driving binding's value while the action is in progress, else zero.
    template <class T>
    T ReadValue() const {
        InputActionCallbackContext c;
        c.Value = _value;
        return c.ReadValue<T>();
    }
    bool WasPerformedThisFrame() const;
    // Performances since the action was made, for readers that poll.
    std::int64_t PerformedCount() const { return _performedCount; }

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend class InputActionSystem;

    // One live binding: a plain control, or a composite of parts.
    struct Slot {
        int Binding = -1;  // index in the map's bindings (a composite's head)
        std::string Path;
        InputInteraction Interaction;
        bool Composite = false;
        InputControl Control;
        enum class Direction { Up, Down, Left, Right };
        struct Part {
            Direction Towards;
            InputControl Control;
        };
        std::vector<Part> Parts;
        // Interaction state
        bool Held = false;
        bool Blocked = false;  // held when the action was enabled: waits for its release
        bool Expired = false;  // a tap held too long
        double PressedAt = 0;
        glm::vec2 Value{0};
    };
    enum class Transition { Start, PerformAndStay, PerformAndWait, Cancel };

    InputAction(InputActionMap& map, InputActionSettings settings);
    InputActionSystem* System() const;
    // Builds the slots from the map's bindings that pass the asset's mask and devices.
    void Resolve();
    // Called when the map's bindings or the asset's mask or devices change.
    void Rebind();
    void ResetSlots();
    // One frame: reads the slots' controls and moves the phase.
    void Evaluate();
    void EvaluateContinuous();
    glm::vec2 ReadSlot(const Slot& slot) const;
    // False when a handler disabled or destroyed the action or changed its bindings.
    bool Apply(int slot, Transition transition);
    bool Notify(InputActionPhase phase, const InputActionNotification& notification, const std::string& path,
                InputInteraction::Kind interaction);
    // Ends an action in progress; with `notify` its handlers hear the cancel.
    void EndInProgress(bool notify);

    InputActionMap* _map;
    InputActionSettings _settings;
    std::vector<int> _bindingIndices;
    std::vector<Slot> _slots;
    bool _resolved = false;
    bool _continuous = false;  // a Value action without interactions
    bool _awaitZero = false;   // a continuous action enabled while actuated, without the initial check
    int _generation = 0;       // grows with every Resolve
    bool _enabled = false;
    InputActionPhase _phase = InputActionPhase::Disabled;
    int _driver = -1;
    glm::vec2 _value{0};
    double _startTime = 0;
    std::int64_t _performedCount = 0;
    std::int64_t _performedFrame = -1;
};

}  // namespace boltsquad
