#pragma once
// The collecting mode's named inputs: one input-action asset, carried as its JSON text, with the
// single map "Main" of five actions (Move, PlayerInteract, ClickOrTap, OnMouseDown, OnMouseUp)
// and the control schemes "KeyboardMouse" (desktop) and "Mobile" (phones).
//
// A plain object, not a component: its owner (the mode's character controller) makes it with its
// engine, enables it while it is enabled itself, and disposes of it when it goes. An asset text
// that the facility refuses, or one that lacks the map or one of its actions, leaves the five
// actions in place but unbound (Move reads (0, 0), nothing fires), after one log line.
//
//   PlayerInput input(engine);
//   input.Main().SetCallbacks(this);  // this: an IMainActions
//   input.Enable();
//   glm::vec2 move = input.Main().Move()->ReadValue<glm::vec2>();
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input_action.h"
#include "engine/input/input_action_asset.h"

namespace boltsquad {

class Engine;

// Receives every notification (started, performed and canceled) of the map Main's actions.
class IMainActions {
public:
    virtual ~IMainActions() = default;
    virtual void OnMove(const InputAction::CallbackContext& context) = 0;
    virtual void OnPlayerInteract(const InputAction::CallbackContext& context) = 0;
    virtual void OnClickOrTap(const InputAction::CallbackContext& context) = 0;
    virtual void OnOnMouseDown(const InputAction::CallbackContext& context) = 0;
    virtual void OnOnMouseUp(const InputAction::CallbackContext& context) = 0;
};

class PlayerInput {
public:
    // The asset's JSON text.
    static std::string_view AssetText();

    explicit PlayerInput(Engine& engine);
    // With another asset text (a designer's edit, a test's damaged copy).
    PlayerInput(Engine& engine, std::string_view assetText);
    ~PlayerInput();
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    // Destroys the asset; its actions end without notifications. A second call does nothing.
    // Afterwards the actions read as null and the collection reads as empty.
    void Dispose();

    InputActionAsset* asset() const { return _asset.get(); }
    std::optional<InputBinding> bindingMask() const;
    void SetBindingMask(std::optional<InputBinding> mask);
    std::optional<std::vector<std::string>> devices() const;
    void SetDevices(std::optional<std::vector<std::string>> devices);
    std::vector<InputControlScheme> controlSchemes() const;
    std::vector<InputBinding> bindings() const;
    bool Contains(const InputAction* action) const;
    // Every action of the asset, in order.
    std::vector<InputAction*>::const_iterator begin() const { return _actions.begin(); }
    std::vector<InputAction*>::const_iterator end() const { return _actions.end(); }
    void Enable();
    void Disable();
    // By name, "Map/Action" or id; null when there is none, or std::invalid_argument naming it
    // when `throwIfNotFound`.
    InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const;
    // The first binding that passes `bindingMask`: its index among its action's bindings, with the
    // action in `action`; -1 and null when none does.
    int FindBinding(const InputBinding& bindingMask, InputAction*& action) const;

    // A light view of the map Main.
    class MainActions {
    public:
        explicit MainActions(PlayerInput& wrapper) : m_Wrapper(&wrapper) {}
        InputAction* Move() const { return m_Wrapper->_move; }
        InputAction* PlayerInteract() const { return m_Wrapper->_playerInteract; }
        InputAction* ClickOrTap() const { return m_Wrapper->_clickOrTap; }
        InputAction* OnMouseDown() const { return m_Wrapper->_onMouseDown; }
        InputAction* OnMouseUp() const { return m_Wrapper->_onMouseUp; }
        InputActionMap* Get() const { return m_Wrapper->_main; }
        void Enable();
        void Disable();
        bool enabled() const;
        operator InputActionMap*() const { return Get(); }
        // Moves the handlers of every action's three notifications from the receiver registered
        // before (if any) to `instance` (if not none).
        void SetCallbacks(IMainActions* instance);

    private:
        PlayerInput* m_Wrapper;
    };
    MainActions Main() { return MainActions(*this); }

    // The control schemes named "KeyboardMouse" and "Mobile", looked up by name on first use;
    // null when the asset has none of that name.
    const InputControlScheme* KeyboardMouseScheme();
    const InputControlScheme* MobileScheme();
    // How often a scheme's index was looked up by name.
    int SchemeLookups() const { return _schemeLookups; }

    // {"move": [x, y], "performed": [names]}: Move's value now, and each action performed since the
    // previous call, once per performance, in the asset's order of actions.
    nlohmann::json DescribeSinceLastCall();

private:
    // The asset of the same map, actions and schemes without bindings.
    void BuildUnbound(Engine& engine);
    const InputControlScheme* Scheme(int& index, std::string_view name);

    std::unique_ptr<InputActionAsset> _asset;
    InputActionMap* _main = nullptr;
    InputAction* _move = nullptr;
    InputAction* _playerInteract = nullptr;
    InputAction* _clickOrTap = nullptr;
    InputAction* _onMouseDown = nullptr;
    InputAction* _onMouseUp = nullptr;
    std::vector<InputAction*> _actions;
    std::vector<std::int64_t> _reportedPerformances;  // per action, as of the last description
    IMainActions* _mainActionsCallbackInterface = nullptr;
    int m_KeyboardMouseSchemeIndex = -1;
    int m_MobileSchemeIndex = -1;
    int _schemeLookups = 0;
};

}  // namespace boltsquad
