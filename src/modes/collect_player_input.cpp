/*
 * Builds the input asset from its JSON text, checks that the map and its actions are there, and
 * falls back to an asset without bindings when they are not. Either way the constructor ends by
 * caching pointers into the asset, and one rule follows: while _asset is set those pointers are
 * valid, and after Dispose both are null. Methods that use the asset test it first and give an
 * empty answer without it. SetCallbacks routes the actions' notifications to one receiver, while
 * DescribeSinceLastCall polls their counts.
 */
#include "modes/collect_player_input.h"

#include <stdexcept>

#include "engine/core/log.h"

namespace boltsquad {

namespace {
// The map's id, and what an unbound stand-in keeps of the asset when its text is refused. The
// tests hold these to the text.
constexpr const char* MainMapId = "86f9e3bc-51a0-4c2f-8e45-5b28e44f8ba0";

struct ActionRow {
    const char* Name;
    InputActionType Type;
    const char* Id;
    const char* ExpectedControlType;
    const char* Interactions;
    bool InitialStateCheck;
};
// Used twice: the constructor checks a parsed asset for each of these names, and BuildUnbound
// makes its actions from the whole rows. An action added to the text needs a row here, or its
// absence goes unnoticed.
constexpr ActionRow MainActionRows[] = {
    {"Move", InputActionType::Value, "32d2c5cf-1f2b-48b5-9d52-85960566328a", "Vector2", "", true},
    {"PlayerInteract", InputActionType::Button, "d375b1bd-26e2-426c-af69-e6f40a0485bd", "Button", "", false},
    {"ClickOrTap", InputActionType::Button, "19a6b361-6f70-4ac5-8244-c817d5ee62be", "Button", "", false},
    {"OnMouseDown", InputActionType::Button, "a0936939-9e59-4eac-b86d-1a3c116be7e5", "Button", "Press",
     false},
    {"OnMouseUp", InputActionType::Button, "83f85e53-01d7-4eea-973d-07bd49ff2631", "Button",
     "Press(behavior=1)", false},
};

// The delimiter json is needed because "Press(behavior=1)" holds a bracket followed by a quote,
// which would end a plain raw string. Several actions share a control: the space key is bound to
// PlayerInteract and ClickOrTap, and the left mouse button to four actions, so one press can be
// reported under more than one name.
constexpr std::string_view Asset = R"json({
    "name": "PlayerInput",
    "maps": [
        {
            "name": "Main",
            "id": "86f9e3bc-51a0-4c2f-8e45-5b28e44f8ba0",
            "actions": [
                {"name": "Move", "type": "Value", "id": "32d2c5cf-1f2b-48b5-9d52-85960566328a",
                 "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true},
                {"name": "PlayerInteract", "type": "Button", "id": "d375b1bd-26e2-426c-af69-e6f40a0485bd",
                 "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
                {"name": "ClickOrTap", "type": "Button", "id": "19a6b361-6f70-4ac5-8244-c817d5ee62be",
                 "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
                {"name": "OnMouseDown", "type": "Button", "id": "a0936939-9e59-4eac-b86d-1a3c116be7e5",
                 "expectedControlType": "Button", "processors": "", "interactions": "Press",
                 "initialStateCheck": false},
                {"name": "OnMouseUp", "type": "Button", "id": "83f85e53-01d7-4eea-973d-07bd49ff2631",
                 "expectedControlType": "Button", "processors": "", "interactions": "Press(behavior=1)",
                 "initialStateCheck": false}
            ],
            "bindings": [
                {"name": "", "id": "d8d32dbe-8943-4d9c-ac7e-00f42be1682d", "path": "<Sensor>", "interactions": "",
                 "processors": "", "groups": "Mobile", "action": "Move", "isComposite": false,
                 "isPartOfComposite": false},
                {"name": "WASD", "id": "d7b4695b-dd40-429a-8e4c-727a78f84150", "path": "2DVector", "interactions": "",
                 "processors": "", "groups": "", "action": "Move", "isComposite": true, "isPartOfComposite": false},
                {"name": "up", "id": "6ca6b12c-5338-4fd7-8f18-fe42ebaff5b3", "path": "<Keyboard>/w",
                 "interactions": "", "processors": "", "groups": "KeyboardMouse", "action": "Move",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "down", "id": "053052f8-a668-49bd-b140-e59ede0789f9", "path": "<Keyboard>/s",
                 "interactions": "", "processors": "", "groups": "KeyboardMouse", "action": "Move",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "left", "id": "8cbbbe1b-079b-43f1-b342-7be4aae15282", "path": "<Keyboard>/a",
                 "interactions": "", "processors": "", "groups": "KeyboardMouse", "action": "Move",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "right", "id": "5b49df2e-28f8-4fd9-99dc-473a162f3b42", "path": "<Keyboard>/d",
                 "interactions": "", "processors": "", "groups": "KeyboardMouse", "action": "Move",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "", "id": "9dc0d60a-33d9-414c-8ea8-706daac4353e", "path": "<Keyboard>/space",
                 "interactions": "Press(behavior=1)", "processors": "", "groups": "KeyboardMouse",
                 "action": "PlayerInteract", "isComposite": false, "isPartOfComposite": false},
                {"name": "", "id": "b16c7d4a-f43f-4ae4-8f9f-66f16effe9ed", "path": "<Touchscreen>/touch0/tap",
                 "interactions": "Tap", "processors": "", "groups": "Mobile", "action": "PlayerInteract",
                 "isComposite": false, "isPartOfComposite": false},
                {"name": "", "id": "041d47d2-f1c0-4b13-88c3-12aa95cdaf6a", "path": "<Mouse>/leftButton",
                 "interactions": "Press(behavior=2)", "processors": "", "groups": "KeyboardMouse",
                 "action": "PlayerInteract", "isComposite": false, "isPartOfComposite": false},
                {"name": "", "id": "72db95a4-5a90-4838-a15b-47cf05908799", "path": "<Keyboard>/space",
                 "interactions": "Press(behavior=1)", "processors": "", "groups": "KeyboardMouse",
                 "action": "ClickOrTap", "isComposite": false, "isPartOfComposite": false},
                {"name": "", "id": "d6f9ecf3-b70f-4e1b-833a-fccdf3b19391", "path": "<Touchscreen>/touch0/tap",
                 "interactions": "Tap", "processors": "", "groups": "Mobile", "action": "ClickOrTap",
                 "isComposite": false, "isPartOfComposite": false},
                {"name": "", "id": "25909b9d-3764-4a36-8a3e-2bc961872dbf", "path": "<Mouse>/leftButton",
                 "interactions": "Tap", "processors": "", "groups": "KeyboardMouse", "action": "ClickOrTap",
                 "isComposite": false, "isPartOfComposite": false},
                {"name": "", "id": "f700c135-9ef9-4830-8e37-f0aeb890b502", "path": "<Mouse>/leftButton",
                 "interactions": "Press", "processors": "", "groups": "KeyboardMouse", "action": "OnMouseDown",
                 "isComposite": false, "isPartOfComposite": false},
                {"name": "", "id": "67bdbe87-c162-474f-b0fc-13364d72978d", "path": "<Mouse>/leftButton",
                 "interactions": "Press(behavior=1)", "processors": "", "groups": "KeyboardMouse",
                 "action": "OnMouseUp", "isComposite": false, "isPartOfComposite": false}
            ]
        }
    ],
    "controlSchemes": [
        {
            "name": "KeyboardMouse",
            "bindingGroup": "KeyboardMouse",
            "devices": [
                {"devicePath": "<Keyboard>", "isOptional": false, "isOR": false},
                {"devicePath": "<Mouse>", "isOptional": false, "isOR": false}
            ]
        },
        {
            "name": "Mobile",
            "bindingGroup": "Mobile",
            "devices": [
                {"devicePath": "<AndroidJoystick>", "isOptional": false, "isOR": false},
                {"devicePath": "<GravitySensor>", "isOptional": false, "isOR": false},
                {"devicePath": "<Touchscreen>", "isOptional": false, "isOR": false}
            ]
        }
    ]
})json";

// Used for the fallback asset only, as a parsed one brings its own schemes. A scheme changed in
// the text has to be changed here as well.
std::vector<InputControlScheme> MainSchemes() {
    return {{"KeyboardMouse", "KeyboardMouse", {{"<Keyboard>", false, false}, {"<Mouse>", false, false}}},
            {"Mobile",
             "Mobile",
             {{"<AndroidJoystick>", false, false},
              {"<GravitySensor>", false, false},
              {"<Touchscreen>", false, false}}}};
}

using Handler = InputActionNotification::Handler;
using Receiver = void (IMainActions::*)(const InputAction::CallbackContext&);
}  // namespace

std::string_view PlayerInput::AssetText() { return Asset; }

PlayerInput::PlayerInput(Engine& engine) : PlayerInput(engine, Asset) {}

PlayerInput::PlayerInput(Engine& engine, std::string_view assetText) {
    // Null when the text is refused; the checks are then skipped and the fallback is built below.
    _asset = InputActionAsset::FromJson(engine, assetText);
    if (_asset) {
        _main = _asset->FindActionMap("Main");
        // Names only the first thing that is missing. An absent map fills it at once, and the test
        // of missing.empty() in the loop then keeps the null _main from being used.
        std::string missing = _main ? "" : "the map \"Main\"";
        for (const ActionRow& row : MainActionRows)
            if (missing.empty() && !_main->FindAction(row.Name))
                missing = "the action \"Main/" + std::string(row.Name) + "\"";
        if (!missing.empty()) {
            Log::Warning("input actions \"" + _asset->Name() + "\" lack " + missing +
                         "; the actions stay unbound");
            // Leaves _main pointing at a destroyed map until it is looked up again below.
            _asset.reset();
        }
    }
    // A refused text has been reported by the facility already.
    if (!_asset) BuildUnbound(engine);
    // Looked up afresh because the asset may have been replaced since the check. The results need
    // no null test: a parsed asset has passed the check, and the fallback was built from the same
    // five names.
    _main = _asset->FindActionMap("Main");
    _move = _main->FindAction("Move");
    _playerInteract = _main->FindAction("PlayerInteract");
    _clickOrTap = _main->FindAction("ClickOrTap");
    _onMouseDown = _main->FindAction("OnMouseDown");
    _onMouseUp = _main->FindAction("OnMouseUp");
    _actions = _asset->Actions();
    // One count per action, at the same index as in _actions. Starting at 0 makes the first
    // description include whatever has been performed by then.
    _reportedPerformances.assign(_actions.size(), 0);
}

// Takes names, ids and schemes from the tables above, so that a lookup finds them as it would in
// the parsed asset.
void PlayerInput::BuildUnbound(Engine& engine) {
    _asset = std::make_unique<InputActionAsset>(engine, "PlayerInput");
    InputActionMap& map = _asset->AddActionMap("Main", MainMapId);
    for (const ActionRow& row : MainActionRows)
        map.AddAction({row.Name, row.Type, row.Id, row.ExpectedControlType, "", row.Interactions,
                       row.InitialStateCheck});
    // The temporary vector lives until the loop ends, so its elements can be moved out.
    for (auto& scheme : MainSchemes()) _asset->AddControlScheme(std::move(scheme));
}

// Covers an owner that never called Dispose; after an earlier call it finds no asset and returns.
PlayerInput::~PlayerInput() { Dispose(); }

// The cached pointers are cleared before the asset they point into is destroyed, so code that runs
// during the destruction finds null here. The receiver is forgotten without taking its handlers
// off, as they go with the actions.
void PlayerInput::Dispose() {
    if (!_asset) return;
    _mainActionsCallbackInterface = nullptr;
    _main = nullptr;
    _move = _playerInteract = _clickOrTap = _onMouseDown = _onMouseUp = nullptr;
    _actions.clear();
    _reportedPerformances.clear();
    _asset.reset();
}

std::optional<InputBinding> PlayerInput::bindingMask() const {
    return _asset ? _asset->BindingMask() : std::nullopt;
}

// A mask set after Dispose is dropped, not kept for later.
void PlayerInput::SetBindingMask(std::optional<InputBinding> mask) {
    if (_asset) _asset->SetBindingMask(std::move(mask));
}

std::optional<std::vector<std::string>> PlayerInput::devices() const {
    return _asset ? _asset->Devices() : std::nullopt;
}

void PlayerInput::SetDevices(std::optional<std::vector<std::string>> devices) {
    if (_asset) _asset->SetDevices(std::move(devices));
}

std::vector<InputControlScheme> PlayerInput::controlSchemes() const {
    return _asset ? _asset->ControlSchemes() : std::vector<InputControlScheme>{};
}

std::vector<InputBinding> PlayerInput::bindings() const {
    return _asset ? _asset->Bindings() : std::vector<InputBinding>{};
}

bool PlayerInput::Contains(const InputAction* action) const { return _asset && _asset->Contains(action); }

void PlayerInput::Enable() {
    if (_asset) _asset->Enable();
}

void PlayerInput::Disable() {
    if (_asset) _asset->Disable();
}

// After Dispose the search finds nothing, so throwIfNotFound then throws even for a valid name.
InputAction* PlayerInput::FindAction(std::string_view actionNameOrId, bool throwIfNotFound) const {
    InputAction* action = _asset ? _asset->FindAction(actionNameOrId) : nullptr;
    if (!action && throwIfNotFound)
        throw std::invalid_argument("no input action \"" + std::string(actionNameOrId) + "\" in PlayerInput");
    return action;
}

int PlayerInput::FindBinding(const InputBinding& bindingMask, InputAction*& action) const {
    // Cleared first, so that the caller is not left with an old pointer when the asset is gone and
    // the search is skipped.
    action = nullptr;
    return _asset ? _asset->FindBinding(bindingMask, action) : -1;
}

// The index is a member of the calling getter's own and serves as its cache, where -1 means not
// looked up yet. The first KeyboardMouseScheme call searches and counts one lookup; the next uses
// the stored index. A search that gives -1 is not remembered, so it runs and counts again.
const InputControlScheme* PlayerInput::Scheme(int& index, std::string_view name) {
    // Tested before the cache, since an index stored earlier outlasts Dispose.
    if (!_asset) return nullptr;
    if (index == -1) {
        ++_schemeLookups;
        index = _asset->FindControlSchemeIndex(name);
    }
    return index >= 0 ? &_asset->ControlSchemes()[static_cast<std::size_t>(index)] : nullptr;
}

const InputControlScheme* PlayerInput::KeyboardMouseScheme() {
    return Scheme(m_KeyboardMouseSchemeIndex, "KeyboardMouse");
}

const InputControlScheme* PlayerInput::MobileScheme() { return Scheme(m_MobileSchemeIndex, "Mobile"); }

// Compares each action's running count with the one reported last: 2 reported and 5 now add the
// name three times. The names come grouped by action, not in the order of the events. The call
// moves the reported counts on, so two callers would each see only a part. After Dispose it gives
// (0, 0) and no names.
nlohmann::json PlayerInput::DescribeSinceLastCall() {
    const glm::vec2 move = _move ? _move->ReadValue<glm::vec2>() : glm::vec2(0);
    nlohmann::json performed = nlohmann::json::array();
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        const std::int64_t count = _actions[i]->PerformedCount();
        for (std::int64_t n = _reportedPerformances[i]; n < count; ++n)
            performed.push_back(_actions[i]->Name());
        _reportedPerformances[i] = count;
    }
    return {{"move", {move.x, move.y}}, {"performed", std::move(performed)}};
}

void PlayerInput::MainActions::Enable() {
    if (InputActionMap* map = Get()) map->Enable();
}

void PlayerInput::MainActions::Disable() {
    if (InputActionMap* map = Get()) map->Disable();
}

bool PlayerInput::MainActions::enabled() const { return Get() && Get()->Enabled(); }

// Keeps at most one receiver wired, with three handlers on each of the five actions. The old
// handlers come off before the new ones go on, so registering the same receiver twice does not
// notify it twice. A receiver that dies before the input must first be taken off with
// SetCallbacks(nullptr), since the handlers hold a plain pointer to it.
void PlayerInput::MainActions::SetCallbacks(IMainActions* instance) {
    const std::pair<InputAction*, Receiver> wiring[] = {
        {Move(), &IMainActions::OnMove},
        {PlayerInteract(), &IMainActions::OnPlayerInteract},
        {ClickOrTap(), &IMainActions::OnClickOrTap},
        {OnMouseDown(), &IMainActions::OnOnMouseDown},
        {OnMouseUp(), &IMainActions::OnOnMouseUp},
    };
    if (IMainActions* previous = m_Wrapper->_mainActionsCallbackInterface) {
        for (auto [action, receiver] : wiring) {
            if (!action) continue;
            // Binding the same receiver and method again gives a handler equal to the one added
            // earlier, which is how the removal finds it.
            const Handler handler = Handler::Bind(previous, receiver);
            action->Started -= handler;
            action->Performed -= handler;
            action->Canceled -= handler;
        }
    }
    m_Wrapper->_mainActionsCallbackInterface = instance;
    if (!instance) return;
    for (auto [action, receiver] : wiring) {
        // The actions are null after Dispose, and nothing is wired then.
        if (!action) continue;
        const Handler handler = Handler::Bind(instance, receiver);
        action->Started += handler;
        action->Performed += handler;
        action->Canceled += handler;
    }
}

}  // namespace boltsquad
