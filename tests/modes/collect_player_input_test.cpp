/*
 * Checks the input wrapper built from an embedded JSON asset: its actions, bindings and schemes,
 * what real key, mouse and touch sequences perform, and what is left after disposal. Events are
 * scripted by frame number and played by stepping the engine, while a receiver notes each
 * notification with its phase and frame. Some tests compare the wrapper with literal tables,
 * others compare a broken asset with a good one. Handlers are attached and actions enabled before
 * the steps that should reach them.
 */
#include "modes/collect_player_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_action_system.h"
#include "engine/input/input_script.h"

namespace boltsquad {
namespace {

using nlohmann::json;
using Context = InputAction::CallbackContext;

// A power of two is exact in binary, so adding up frame times brings no rounding error, and 64
// frames are exactly one second.
constexpr float Dt = 1.0f / 64.0f;

// Records every notification it receives as "Action Phase@frame", e.g. "OnMouseDown P1".
class Receiver : public IMainActions {
public:
    explicit Receiver(Engine& engine) : _engine(&engine) {}
    std::vector<std::string> Seen;

    void OnMove(const Context& c) override { Record("Move", c); }
    void OnPlayerInteract(const Context& c) override { Record("PlayerInteract", c); }
    void OnClickOrTap(const Context& c) override { Record("ClickOrTap", c); }
    void OnOnMouseDown(const Context& c) override { Record("OnMouseDown", c); }
    void OnOnMouseUp(const Context& c) override { Record("OnMouseUp", c); }

    // Keeps the order of arrival, so the callers compare the sequence and the frames as well as
    // the set of actions.
    std::vector<std::string> Performed() const {
        std::vector<std::string> out;
        for (auto& s : Seen)
            if (s.find(" P@") != std::string::npos) out.push_back(s);
        return out;
    }

private:
    void Record(const char* action, const Context& c) {
        // A context that is neither started nor performed is noted as cancelled.
        const char* phase = c.Started() ? "S" : c.Performed() ? "P" : "C";
        Seen.push_back(std::string(action) + " " + phase + "@" + std::to_string(_engine->Time().FrameCount));
    }
    Engine* _engine;
};

// The members are built in the order they are declared: the log comes first so that it also
// catches lines from building the engine, and the script reference comes last because it points
// into the engine.
class PlayerInputTest : public ::testing::Test {
protected:
    PlayerInputTest() : script(engine.System<ScriptedInput>()) {}
    // Scripts take absolute frame numbers, so a test that has already stepped adds its offsets to
    // this.
    std::int64_t Frame() { return engine.Time().FrameCount; }

    LogCapture log;  // the desktop's line about the sensor
    Engine engine;
    ScriptedInput& script;
};

// One expected binding. The order of the rows matters, because they are compared with the asset's
// bindings by index.
struct BindingRow {
    const char* Name;
    const char* Path;
    const char* Interactions;
    const char* Groups;
    const char* Action;
    bool IsComposite, IsPartOfComposite;
};

TEST_F(PlayerInputTest, TheAssetHasTheMapsFiveActionsFourteenBindingsAndTwoSchemesInOrder) {
    PlayerInput input(engine);
    ASSERT_TRUE(input.asset());
    EXPECT_EQ(input.asset()->Name(), "PlayerInput");
    ASSERT_EQ(input.asset()->ActionMaps().size(), 1u);
    EXPECT_EQ(input.Main().Get()->Name(), "Main");
    EXPECT_EQ(input.Main().Get()->Id(), "86f9e3bc-51a0-4c2f-8e45-5b28e44f8ba0");

    struct ActionRow {
        const char* Name;
        InputActionType Type;
        const char* Expected;
        const char* Interactions;
        bool InitialCheck;
    };
    // Move alone is a Value action and alone checks its initial state; the other four are buttons.
    const ActionRow actions[] = {
        {"Move", InputActionType::Value, "Vector2", "", true},
        {"PlayerInteract", InputActionType::Button, "Button", "", false},
        {"ClickOrTap", InputActionType::Button, "Button", "", false},
        {"OnMouseDown", InputActionType::Button, "Button", "Press", false},
        {"OnMouseUp", InputActionType::Button, "Button", "Press(behavior=1)", false},
    };
    // Iterating over the wrapper must give the actions in the order of the views below, which the
    // loop checks by pointer.
    const std::vector<InputAction*> all(input.begin(), input.end());
    ASSERT_EQ(all.size(), 5u);
    const InputAction* views[] = {input.Main().Move(), input.Main().PlayerInteract(),
                                  input.Main().ClickOrTap(), input.Main().OnMouseDown(),
                                  input.Main().OnMouseUp()};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(actions[i].Name);
        EXPECT_EQ(all[i], views[i]);
        EXPECT_EQ(all[i]->Name(), actions[i].Name);
        EXPECT_EQ(all[i]->Type(), actions[i].Type);
        EXPECT_EQ(all[i]->ExpectedControlType(), actions[i].Expected);
        EXPECT_EQ(all[i]->Interactions(), actions[i].Interactions);
        EXPECT_EQ(all[i]->InitialStateCheck(), actions[i].InitialCheck);
        EXPECT_EQ(all[i]->Processors(), "");
        // The same action must be reached by membership, by its id and by the path of map and
        // action, such as "Main/Move".
        EXPECT_TRUE(input.Contains(all[i]));
        EXPECT_EQ(input.FindAction(all[i]->Id()), all[i]);
        EXPECT_EQ(input.FindAction(std::string("Main/") + actions[i].Name), all[i]);
    }

    // The WASD row is the composite itself and has no group. Its four parts follow it directly and
    // carry the group, so moving a row would break that link.
    const BindingRow rows[] = {
        {"", "<Sensor>", "", "Mobile", "Move", false, false},
        {"WASD", "2DVector", "", "", "Move", true, false},
        {"up", "<Keyboard>/w", "", "KeyboardMouse", "Move", false, true},
        {"down", "<Keyboard>/s", "", "KeyboardMouse", "Move", false, true},
        {"left", "<Keyboard>/a", "", "KeyboardMouse", "Move", false, true},
        {"right", "<Keyboard>/d", "", "KeyboardMouse", "Move", false, true},
        {"", "<Keyboard>/space", "Press(behavior=1)", "KeyboardMouse", "PlayerInteract", false, false},
        {"", "<Touchscreen>/touch0/tap", "Tap", "Mobile", "PlayerInteract", false, false},
        {"", "<Mouse>/leftButton", "Press(behavior=2)", "KeyboardMouse", "PlayerInteract", false, false},
        {"", "<Keyboard>/space", "Press(behavior=1)", "KeyboardMouse", "ClickOrTap", false, false},
        {"", "<Touchscreen>/touch0/tap", "Tap", "Mobile", "ClickOrTap", false, false},
        {"", "<Mouse>/leftButton", "Tap", "KeyboardMouse", "ClickOrTap", false, false},
        {"", "<Mouse>/leftButton", "Press", "KeyboardMouse", "OnMouseDown", false, false},
        {"", "<Mouse>/leftButton", "Press(behavior=1)", "KeyboardMouse", "OnMouseUp", false, false},
    };
    const std::vector<InputBinding> bindings = input.bindings();
    ASSERT_EQ(bindings.size(), 14u);
    // Ids are gathered from the map, the actions and the bindings: 1 + 5 + 14 = 20, so a set
    // smaller than that means that two of them share an id.
    std::set<std::string> ids{input.Main().Get()->Id()};
    for (const InputAction* a : all) ids.insert(a->Id());
    for (std::size_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i + 1);
        const BindingRow& r = rows[i];
        const InputBinding& b = bindings[i];
        EXPECT_EQ(b.Name, r.Name);
        EXPECT_EQ(b.Path, r.Path);
        EXPECT_EQ(b.Interactions, r.Interactions);
        EXPECT_EQ(b.Processors, "");
        EXPECT_EQ(b.Groups, r.Groups);
        EXPECT_EQ(b.Action, r.Action);
        EXPECT_EQ(b.IsComposite, r.IsComposite);
        EXPECT_EQ(b.IsPartOfComposite, r.IsPartOfComposite);
        ids.insert(b.Id);
    }
    EXPECT_EQ(ids.size(), 20u) << "every id unique";  // the facility refuses ids that are not GUIDs

    const std::vector<InputControlScheme> schemes = input.controlSchemes();
    ASSERT_EQ(schemes.size(), 2u);
    EXPECT_EQ(schemes[0], (InputControlScheme{"KeyboardMouse",
                                              "KeyboardMouse",
                                              {{"<Keyboard>", false, false}, {"<Mouse>", false, false}}}));
    EXPECT_EQ(schemes[1], (InputControlScheme{"Mobile",
                                              "Mobile",
                                              {{"<AndroidJoystick>", false, false},
                                               {"<GravitySensor>", false, false},
                                               {"<Touchscreen>", false, false}}}));
}

struct MoveCase {
    const char* Key;
    glm::vec2 Expected;
};

TEST_F(PlayerInputTest, WithTheKeyboardSchemeWSADMove) {
    PlayerInput input(engine);
    // The mask shuts out the sensor binding of Move, which belongs to the Mobile group, so the
    // value read below comes from the keys.
    input.SetBindingMask(InputBinding::MaskByGroup(input.KeyboardMouseScheme()->BindingGroup));
    input.Enable();
    const MoveCase cases[] = {{"W", {0, 1}}, {"S", {0, -1}}, {"A", {-1, 0}}, {"D", {1, 0}}};
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.Key);
        // The release is three frames ahead: the first two steps read the key while it is held,
        // and three more carry the script past the release. Each case starts from the current
        // frame, so the cases follow each other on one engine.
        script.KeyDown(Frame(), c.Key).KeyUp(Frame() + 3, c.Key);
        engine.StepFrames(2, Dt);
        EXPECT_EQ(input.Main().Move()->ReadValue<glm::vec2>(), c.Expected);
        engine.StepFrames(3, Dt);
        EXPECT_EQ(input.Main().Move()->ReadValue<glm::vec2>(), glm::vec2(0));
    }
}

// Play writes the events into the script of a new engine, so its frame numbers count from that
// engine's start.
struct PressCase {
    const char* Name;
    std::function<void(ScriptedInput&)> Play;
    std::vector<std::string> Performed;
};

TEST(PlayerInput, WhatTheMouseTheSpaceKeyAndATapPerform) {
    // The expected lists follow from the interactions in the asset. Space uses Press(behavior=1)
    // for both of its actions, so PlayerInteract and ClickOrTap perform at the release in frame 4
    // and nothing performs at the press.
    const PressCase cases[] = {
        // Pressed at frame 1, released at 4.
        {"a click",
         [](ScriptedInput& s) {
             // PlayerInteract has Press(behavior=2) on the mouse button and performs twice, at 1
             // and at 4. OnMouseDown performs at the press, while OnMouseUp and the Tap of
             // ClickOrTap wait for the release.
             s.Press(1, {100, 100}).Release(4);
         },
         {"PlayerInteract P@1", "OnMouseDown P@1", "PlayerInteract P@4", "ClickOrTap P@4", "OnMouseUp P@4"}},
        // Held a second: too long for a tap.
        {"a long press",
         [](ScriptedInput& s) {
             // From frame 1 to frame 65 are 64 frames of 1/64 s, one full second, so ClickOrTap
             // drops out of the list and the other mouse actions stay.
             s.Press(1, {100, 100}).Release(65);
         },
         {"PlayerInteract P@1", "OnMouseDown P@1", "PlayerInteract P@65", "OnMouseUp P@65"}},
        {"the space key",
         [](ScriptedInput& s) { s.KeyDown(1, "Space").KeyUp(4, "Space"); },
         {"PlayerInteract P@4", "ClickOrTap P@4"}},
        // The touch's tap control is up in the frame the touch ends, and its Tap performs a frame later.
        {"a tap",
         [](ScriptedInput& s) {
             s.TouchTap(1, {100, 100});
         },
         {"PlayerInteract P@3", "ClickOrTap P@3"}},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LogCapture log;
        // Each case gets its own engine, because the scripts and the expected lists both use
        // frames counted from the start.
        Engine engine;
        PlayerInput input(engine);
        Receiver receiver(engine);
        input.Main().SetCallbacks(&receiver);
        input.Enable();
        c.Play(engine.System<ScriptedInput>());
        // The latest event lies at frame 65, so 80 steps leave room for anything that performs
        // after it.
        engine.StepFrames(80, Dt);
        EXPECT_EQ(receiver.Performed(), c.Performed) << testing::PrintToString(receiver.Seen);
    }
}

TEST_F(PlayerInputTest, SetCallbacksMovesTheHandlersAndNoneLeavesNothingAttached) {
    PlayerInput input(engine);
    Receiver first(engine), second(engine);
    // Gives one handler count per notification: five actions with Started, Performed and Canceled
    // make the 15 numbers compared below.
    auto counts = [&] {
        std::vector<int> out;
        for (InputAction* a : input)
            for (auto* n : {&a->Started, &a->Performed, &a->Canceled}) out.push_back(n->Count());
        return out;
    };
    input.Main().SetCallbacks(&first);
    EXPECT_EQ(counts(), std::vector<int>(15, 1));
    // The counts stay at 1 and do not grow to 2, so setting new callbacks first takes the old ones
    // off.
    input.Main().SetCallbacks(&second);
    EXPECT_EQ(counts(), std::vector<int>(15, 1));
    input.Enable();
    script.Tap(1, {10, 10});
    engine.StepFrames(4, Dt);
    EXPECT_TRUE(first.Seen.empty());
    EXPECT_FALSE(second.Seen.empty());

    input.Main().SetCallbacks(nullptr);
    EXPECT_EQ(counts(), std::vector<int>(15, 0));
    // Clears what the first tap left behind, so the list shows only what arrives after the
    // handlers were detached.
    second.Seen.clear();
    // The engine has already stepped, so this tap is placed at the current frame; frame 1 is past.
    script.Tap(Frame(), {10, 10});
    engine.StepFrames(4, Dt);
    EXPECT_TRUE(second.Seen.empty());
}

// Getting the same scheme again returns the same pointer without another lookup. KeyboardMouse is
// asked for twice and costs one, Mobile is asked for twice and costs one, which makes two in the
// end.
TEST_F(PlayerInputTest, ASchemesIndexIsLookedUpOnce) {
    PlayerInput input(engine);
    EXPECT_EQ(input.SchemeLookups(), 0);
    const InputControlScheme* keyboard = input.KeyboardMouseScheme();
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->Name, "KeyboardMouse");
    EXPECT_EQ(input.KeyboardMouseScheme(), keyboard);
    EXPECT_EQ(input.SchemeLookups(), 1);
    EXPECT_EQ(input.MobileScheme()->BindingGroup, "Mobile");
    EXPECT_EQ(input.MobileScheme()->Devices.size(), 3u);
    EXPECT_EQ(input.SchemeLookups(), 2);
}

TEST_F(PlayerInputTest, TheMainViewEnablesAndFindsThroughTheAsset) {
    PlayerInput input(engine);
    EXPECT_FALSE(input.Main().enabled());
    input.Main().Enable();
    EXPECT_TRUE(input.Main().enabled());
    // The view converts to a plain map pointer, and it is the very map the asset holds under that
    // name.
    InputActionMap* map = input.Main();
    EXPECT_EQ(map, input.asset()->FindActionMap("Main"));
    InputAction* found = nullptr;
    // The result is the index among the bindings of the found action. The first Mobile binding of
    // the asset is the sensor, number 0 of Move.
    EXPECT_EQ(input.FindBinding(InputBinding::MaskByGroup("Mobile"), found), 0);
    EXPECT_EQ(found, input.Main().Move());
    // Both fields are needed, because the left button is also bound to PlayerInteract, OnMouseDown
    // and OnMouseUp. Within ClickOrTap the order is space 0, touch 1, mouse 2.
    InputBinding tap;
    tap.Path = "<Mouse>/leftButton";
    tap.Action = "ClickOrTap";
    EXPECT_EQ(input.FindBinding(tap, found), 2) << "the third of ClickOrTap's bindings";
    // An unknown name gives null, unless the second argument asks for an exception.
    EXPECT_EQ(input.FindAction("Jump"), nullptr);
    EXPECT_THROW(input.FindAction("Jump", true), std::invalid_argument);
    input.SetDevices(std::vector<std::string>{"<Keyboard>"});
    EXPECT_EQ(input.devices()->size(), 1u);
    // Limiting the devices leaves the binding mask unset; the two are separate filters.
    EXPECT_FALSE(input.bindingMask());
    input.Disable();
    EXPECT_FALSE(input.Main().enabled());
}

TEST_F(PlayerInputTest, OnTheDesktopTheSensorMoveReportsOnceAndStaysSilent) {
    PlayerInput input(engine);
    input.Enable();
    // A second input with the same sensor binding must not add a second line to the log.
    PlayerInput another(engine);
    another.Enable();
    engine.StepFrames(3, Dt);
    EXPECT_EQ(log.Count("<Sensor>"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(input.Main().Move()->Phase(), InputActionPhase::Waiting);
}

// Break damages a parsed copy of the good asset, and Message is a part of the one log line this
// must cause.
struct MalformedCase {
    const char* Name;
    std::function<void(json&)> Break;
    const char* Message;
};

TEST_F(PlayerInputTest, AMalformedAssetLeavesTheFiveActionsUnbound) {
    // Returns a reference, so the edits made through it reach the document itself and not a copy.
    auto bindings = [](json& j) -> json& { return j["maps"][0]["bindings"]; };
    // The indices are zero-based places in the binding table: 3 is the down key, 6 and 9 are space
    // for PlayerInteract and ClickOrTap, and 13 is OnMouseUp.
    const MalformedCase cases[] = {
        {"a missing member", [](json& j) { j.erase("controlSchemes"); }, "controlSchemes is missing"},
        {"a wrong type", [&](json& j) { bindings(j)[3]["isPartOfComposite"] = 1; },
         "maps[0].bindings[3].isPartOfComposite must be true or false"},
        {"a duplicate id", [&](json& j) { bindings(j)[9]["id"] = bindings(j)[6]["id"]; },
         "maps[0].bindings[9].id \"9dc0d60a-33d9-414c-8ea8-706daac4353e\" is used twice"},
        {"an action the map lacks", [&](json& j) { bindings(j)[13]["action"] = "OnMouseHeld"; },
         "maps[0].bindings[13].action names \"OnMouseHeld\", which map \"Main\" lacks"},
        {"a map without an action",
         [&](json& j) {
             // The binding goes together with its action. Left in, it would name an action the map
             // lacks and bring up the message of the case before.
             j["maps"][0]["actions"].erase(4);
             bindings(j).erase(13);
         },
         "input actions \"PlayerInput\" lack the action \"Main/OnMouseUp\"; the actions stay unbound"},
        {"no map Main", [](json& j) { j["maps"][0]["name"] = "Other"; }, "lack the map \"Main\""},
    };
    // Built from the intact asset outside the loop, it gives the expected ids, types and schemes
    // for each broken one.
    PlayerInput good(engine);
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        json text = json::parse(PlayerInput::AssetText());
        c.Break(text);
        log.Clear();
        PlayerInput input(engine, text.dump());
        // One fault gives one line, so a single broken member does not set off a row of follow-up
        // messages.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].Text.find(c.Message), std::string::npos) << log.Lines()[0].Text;

        ASSERT_TRUE(input.asset());
        EXPECT_EQ(input.Main().Get()->Id(), good.Main().Get()->Id());
        const std::vector<InputAction*> actions(input.begin(), input.end()),
            expected(good.begin(), good.end());
        ASSERT_EQ(actions.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(actions[i]->Name(), expected[i]->Name());
            EXPECT_EQ(actions[i]->Id(), expected[i]->Id());
            EXPECT_EQ(actions[i]->Type(), expected[i]->Type());
            EXPECT_EQ(actions[i]->Interactions(), expected[i]->Interactions());
            EXPECT_EQ(actions[i]->InitialStateCheck(), expected[i]->InitialStateCheck());
        }
        // A rejected asset loses its bindings but still has the usual schemes, even in the case
        // where controlSchemes was erased.
        EXPECT_TRUE(input.bindings().empty());
        EXPECT_EQ(input.controlSchemes(), good.controlSchemes());

        Receiver receiver(engine);
        // The receiver is attached and the actions are enabled as for a good asset, so the silence
        // below comes from the lack of bindings.
        input.Main().SetCallbacks(&receiver);
        input.Enable();
        script.KeyDown(Frame(), "W").Tap(Frame() + 1, {10, 10}).KeyUp(Frame() + 3, "W");
        // These two steps read Move while W is down; the three after them cover the tap and the
        // release.
        engine.StepFrames(2, Dt);
        EXPECT_EQ(input.Main().Move()->ReadValue<glm::vec2>(), glm::vec2(0));
        engine.StepFrames(3, Dt);
        EXPECT_TRUE(receiver.Seen.empty());
    }
}

// Covers disposal in the middle of an action. W goes down and stays down, so Move is active when
// the wrapper is disposed.
TEST_F(PlayerInputTest, DisposeTwiceDoesNothingAndLeavesNothingBehind) {
    auto input = std::make_unique<PlayerInput>(engine);
    Receiver receiver(engine);
    input->Main().SetCallbacks(&receiver);
    input->Enable();
    script.KeyDown(1, "W");
    engine.StepFrames(3, Dt);
    ASSERT_FALSE(receiver.Seen.empty());
    // Emptied so that any notification sent by the disposal itself would be seen.
    receiver.Seen.clear();

    input->Dispose();
    input->Dispose();
    EXPECT_TRUE(receiver.Seen.empty()) << "ending the actions calls no handler";
    // From here on the getters give null, false or an empty range, so a caller can still ask a
    // disposed wrapper.
    EXPECT_EQ(input->asset(), nullptr);
    EXPECT_EQ(input->Main().Move(), nullptr);
    EXPECT_EQ(input->Main().Get(), nullptr);
    EXPECT_FALSE(input->Main().enabled());
    EXPECT_TRUE(input->begin() == input->end());
    EXPECT_TRUE(input->bindings().empty());
    EXPECT_EQ(input->KeyboardMouseScheme(), nullptr);
    EXPECT_EQ(engine.System<InputActionSystem>().EnabledActionCount(), 0);
    // Enabling and attaching after disposal must have no effect, and the steps below would show a
    // handler that was still reached.
    input->Enable();
    input->Main().SetCallbacks(&receiver);
    // W is still held, yet the move reads zero, because the action that would report it is gone.
    EXPECT_EQ(input->DescribeSinceLastCall(), json::parse(R"({"move": [0, 0], "performed": []})"));
    EXPECT_THROW(input->FindAction("Move", true), std::invalid_argument);
    engine.StepFrames(3, Dt);
    // Destroyed by hand here, while the receiver still exists and can show a late call.
    input.reset();  // and the destructor's own dispose after it
    EXPECT_TRUE(receiver.Seen.empty());
}

TEST_F(PlayerInputTest, TheDescriptionHasTheMoveAndWhatWasPerformedSinceTheLastCall) {
    PlayerInput input(engine);
    input.Enable();
    EXPECT_EQ(input.DescribeSinceLastCall(), json::parse(R"({"move": [0, 0], "performed": []})"));
    script.KeyDown(1, "D").Tap(2, {50, 50});
    engine.StepFrames(5, Dt);
    // The names come in the order of the asset's actions, repeated for each time they performed.
    // PlayerInteract stands twice, for the press and the release of the mouse button.
    EXPECT_EQ(input.DescribeSinceLastCall(),
              json::parse(R"({"move": [1, 0], "performed": ["Move", "PlayerInteract", "PlayerInteract",
                              "ClickOrTap", "OnMouseDown", "OnMouseUp"]})"));
    // D is still down, so the move stays at [1, 0], while the list is empty because the call above
    // used it up.
    engine.StepFrames(2, Dt);
    EXPECT_EQ(input.DescribeSinceLastCall(), json::parse(R"({"move": [1, 0], "performed": []})"));
}

}  // namespace
}  // namespace boltsquad
