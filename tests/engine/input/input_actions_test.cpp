/*
 * Checks the path from an asset's JSON text to the notifications that game code receives. Small
 * builders put together the JSON, InputActionAsset::FromJson turns it into actions, and scripted
 * devices press controls at given frames while the engine steps. Bindings pick the controls,
 * interactions decide which phase a press or release leads to, and a Recorder writes down phase
 * and frame, so that a whole sequence can be compared as one short string. Actions stay silent
 * until enabled. The rest covers masks and device lists, refused assets, controls a machine lacks
 * and handlers that change things while they run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_system.h"
#include "engine/input/input_script.h"

namespace boltsquad {
namespace {

using nlohmann::json;
using Context = InputAction::CallbackContext;

// A power of two, so that tap times fall between frames and never on one.
constexpr float Dt = 1.0f / 64.0f;

// ---- Building asset texts

json Action(std::string name, std::string type = "Button", std::string interactions = "",
            bool initialCheck = false) {
    // An asset with a member missing is refused, so even those that stay empty are written out.
    // The empty id is filled in later by AssetJson, and "Value" actions expect a Vector2 where
    // others expect a Button.
    return {{"name", name},
            {"type", type},
            {"id", ""},
            {"expectedControlType", type == "Value" ? "Vector2" : "Button"},
            {"processors", ""},
            {"interactions", interactions},
            {"initialStateCheck", initialCheck}};
}

json Binding(std::string path, std::string action, std::string interactions = "", std::string groups = "") {
    return {{"name", ""},
            {"id", ""},
            {"path", path},
            {"interactions", interactions},
            {"processors", ""},
            {"groups", groups},
            {"action", action},
            {"isComposite", false},
            {"isPartOfComposite", false}};
}

// For a composite the path holds the kind, here 2DVector, and not a control. It reads nothing by
// itself: the parts that follow it in the list supply the keys.
json Composite(std::string action) {
    json b = Binding("2DVector", action);
    b["name"] = "WASD";
    b["isComposite"] = true;
    return b;
}

// The name says which direction the key drives, and one direction may have several parts. A part
// belongs to the composite before it, so its place in the list matters.
json Part(std::string name, std::string path, std::string action, std::string groups = "") {
    json b = Binding(path, action, "", groups);
    b["name"] = name;
    b["isPartOfComposite"] = true;
    return b;
}

json Scheme(std::string name, std::vector<std::string> devices) {
    json list = json::array();
    for (auto& d : devices) list.push_back({{"devicePath", d}, {"isOptional", false}, {"isOR", false}});
    return {{"name", name}, {"bindingGroup", name}, {"devices", list}};
}

// An asset of one map "Main"; every empty "id" gets a GUID of its own.
json AssetJson(json actions, json bindings, json schemes = json::array()) {
    json asset = {{"name", "Test"},
                  {"maps", {{{"name", "Main"}, {"id", ""}, {"actions", actions}, {"bindings", bindings}}}},
                  {"controlSchemes", schemes}};
    // Ids are handed out in the order map, actions, bindings. With two actions the map gets 1, the
    // actions 2 and 3 and the first binding 4. The test of malformed assets quotes such a number
    // in an expected message, so changing the order breaks it.
    int next = 1;
    auto fill = [&](json& item) {
        if (item["id"] == "") {
            char id[40];
            std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", next++);
            item["id"] = id;
        }
    };
    for (json& map : asset["maps"]) {
        fill(map);
        for (json& a : map["actions"]) fill(a);
        for (json& b : map["bindings"]) fill(b);
    }
    return asset;
}

// ---- Watching notifications

// Records each notification as its phase's letter and the frame: "S1 P1 C4".
struct Recorder {
    explicit Recorder(Engine* of = nullptr) : Of(of) {}
    Engine* Of;
    std::vector<std::string> Seen;
    std::vector<std::string> Controls;

    void On(const Context& c) {
        const char letter = c.Started() ? 'S' : c.Performed() ? 'P' : c.Canceled() ? 'C' : '?';
        // Within a step FrameCount is the frame being run, from 0. Between steps it is already the
        // next one, so something done after StepFrames(11) is recorded as 11.
        Seen.push_back(letter + std::to_string(Of->Time().FrameCount));
        Controls.push_back(c.ControlPath);
    }
    // Handlers made from the same recorder are equal, which is what lets -= find one added
    // earlier. They are bound to this object, so a recorder has to stay in place while an action
    // may still call it.
    InputActionNotification::Handler Handler() {
        return InputActionNotification::Handler::Bind(this, &Recorder::On);
    }
    void Attach(InputAction& action) {
        action.Started += Handler();
        action.Performed += Handler();
        action.Canceled += Handler();
    }
    std::string Text() const {
        std::string out;
        for (auto& s : Seen) out += (out.empty() ? "" : " ") + s;
        return out;
    }
};

class InputActionsTest : public ::testing::Test {
protected:
    InputActionsTest() : script(engine.System<ScriptedInput>()) { recorder.Of = &engine; }

    std::unique_ptr<InputActionAsset> Make(const json& text) {
        auto asset = InputActionAsset::FromJson(engine, text.dump());
        // ASSERT_TRUE cannot be used in a function that returns a value, so a refusal is reported
        // here and the null is still returned.
        EXPECT_TRUE(asset) << text.dump(2);
        return asset;
    }
    // Called between steps, this is the frame the next Step will run, so a script entry at Frame()
    // takes effect in that step.
    std::int64_t Frame() { return engine.Time().FrameCount; }

    Engine engine;
    ScriptedInput& script;
    Recorder recorder;
};

json WasdMove() {
    return AssetJson({Action("Move", "Value", "", true)},
                     {Composite("Move"), Part("up", "<Keyboard>/w", "Move"),
                      Part("down", "<Keyboard>/s", "Move"), Part("left", "<Keyboard>/a", "Move"),
                      Part("right", "<Keyboard>/d", "Move"), Part("up", "<Keyboard>/upArrow", "Move")});
}

struct MoveCase {
    std::vector<std::string> Keys;
    glm::vec2 Expected;
};

// Opposite keys cancel before the length is limited: A, S and D together leave straight down at
// full length, (0, -1).
TEST_F(InputActionsTest, TheTwoDVectorCompositeReadsItsPartsAsOneMove) {
    auto asset = Make(WasdMove());
    InputAction& move = *asset->FindAction("Move");
    move.Enable();
    const float diagonal = std::sqrt(0.5f);
    const MoveCase cases[] = {
        {{}, {0, 0}},
        {{"W"}, {0, 1}},
        {{"S"}, {0, -1}},
        {{"A"}, {-1, 0}},
        {{"D"}, {1, 0}},
        {{"W", "D"}, {diagonal, diagonal}},  // a diagonal is no faster than a straight move
        {{"S", "A"}, {-diagonal, -diagonal}},
        {{"W", "S"}, {0, 0}},
        {{"W", "Up"}, {0, 1}},  // two keys for one way do not add up
        {{"A", "S", "D"}, {0, -1}},
    };
    auto& input = engine.System<InputSystem>();
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Keys));
        input.ReleaseAll();
        engine.Step(Dt);
        for (auto& key : c.Keys) script.KeyDown(Frame(), key);
        engine.Step(Dt);
        const glm::vec2 value = move.ReadValue<glm::vec2>();
        EXPECT_NEAR(value.x, c.Expected.x, 1e-6f);
        EXPECT_NEAR(value.y, c.Expected.y, 1e-6f);
        // The phase follows the value and not the keys: with W and S both down the vector is zero,
        // and the action waits.
        EXPECT_EQ(move.Phase(),
                  c.Expected == glm::vec2(0) ? InputActionPhase::Waiting : InputActionPhase::Performed);
    }
}

TEST_F(InputActionsTest, AValueActionPerformsOnEveryChangeAndIsCanceledAtZero) {
    auto asset = Make(WasdMove());
    InputAction& move = *asset->FindAction("Move");
    recorder.Attach(move);
    move.Enable();
    script.KeyDown(1, "W").KeyDown(3, "D").KeyUp(5, "W").KeyUp(7, "D");
    script.KeyDown(9, "A");
    engine.StepFrames(11, Dt);
    // The value goes up, diagonal, right, zero, left. Only leaving zero starts the action, so
    // frames 3 and 5 bring a performance without a start, and frame 7, with no key left, brings
    // the cancel.
    EXPECT_EQ(recorder.Text(), "S1 P1 P3 P5 C7 S9 P9");
    EXPECT_EQ(move.ReadValue<glm::vec2>(), glm::vec2(-1, 0));
    // Disabling an action in progress cancels it.
    move.Disable();
    // Frames 0 to 10 have run, so the count stands at 11. The cancel comes from Disable itself,
    // with no step in between.
    EXPECT_EQ(recorder.Seen.back(), "C11");
    EXPECT_EQ(move.Phase(), InputActionPhase::Disabled);
    EXPECT_EQ(move.ReadValue<glm::vec2>(), glm::vec2(0));
}

struct InteractionCase {
    const char* Interactions;
    int HeldFrames;  // pressed at frame 1, released this many frames later
    const char* Expected;
};

// Without an interaction a button acts like Press with behavior 0, performing at the press and
// canceling at the release. Behavior 1 performs at the release and 2 at both, and neither sends a
// cancel here. A tap is judged by time: 12 frames of 1/64 s are 0.1875 s and pass, 13 are 0.203 s
// and do not, while with duration=0.5 even 30 frames, 0.469 s, pass.
TEST(InputActions, InteractionsTurnPressesAndReleasesIntoPhases) {
    const InteractionCase cases[] = {
        {"", 3, "S1 P1 C4"},
        {"Press", 3, "S1 P1 C4"},
        {"Press(behavior=0)", 3, "S1 P1 C4"},
        {"Press(behavior=1)", 3, "S1 P4"},
        {"Press(behavior=2)", 3, "S1 P1 P4"},
        {"Tap", 3, "S1 P4"},
        {"Tap", 12, "S1 P13"},  // 0.1875 s: still a tap
        {"Tap", 13, "S1 C14"},  // 0.203 s: too long, and seen only at the release
        {"Tap", 30, "S1 C14"},  // canceled as the time runs out; the release adds nothing
        {"Tap(duration=0.5)", 30, "S1 P31"},
    };
    for (const InteractionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Interactions << " held " << c.HeldFrames);
        Engine engine;
        auto& script = engine.System<ScriptedInput>();
        Recorder recorder(&engine);
        auto asset = InputActionAsset::FromJson(
            engine,
            AssetJson({Action("Fire")}, {Binding("<Keyboard>/space", "Fire", c.Interactions)}).dump());
        ASSERT_TRUE(asset);
        InputAction& fire = *asset->FindAction("Fire");
        recorder.Attach(fire);
        fire.Enable();
        script.KeyDown(1, "Space").KeyUp(1 + c.HeldFrames, "Space");
        // The release falls in frame 1 + HeldFrames, and the run goes on for three more frames, in
        // which a late or doubled notification would show.
        engine.StepFrames(c.HeldFrames + 5, Dt);
        EXPECT_EQ(recorder.Text(), c.Expected);
        EXPECT_EQ(fire.Phase(), InputActionPhase::Waiting);
    }
}

struct EnableCase {
    const char* Type;
    bool InitialCheck;
    const char* Expected;  // a key held since frame 0, the action enabled before frame 2
};

// Frames 0 and 1 run with E down and the action disabled, and it is enabled just before frame 2.
// With the check it takes up the held key at once; without it the key counts as not pressed until
// it has been let go. The type makes no difference to this.
TEST(InputActions, AControlHeldWhenEnabledCountsOnlyWithTheInitialStateCheck) {
    const EnableCase cases[] = {
        {"Button", false, "S5 P5"},  // waits for the release at 3 and the next press at 5
        {"Button", true, "S2 P2 C3 S5 P5"},
        {"Value", true, "S2 P2 C3 S5 P5"},
        {"Value", false, "S5 P5"},
    };
    for (const EnableCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Type << (c.InitialCheck ? " checked" : " unchecked"));
        Engine engine;
        auto& script = engine.System<ScriptedInput>();
        Recorder recorder(&engine);
        auto asset = InputActionAsset::FromJson(
            engine,
            AssetJson({Action("Act", c.Type, "", c.InitialCheck)}, {Binding("<Keyboard>/e", "Act")}).dump());
        ASSERT_TRUE(asset);
        InputAction& act = *asset->FindAction("Act");
        recorder.Attach(act);
        script.KeyDown(0, "E").KeyUp(3, "E").KeyDown(5, "E");
        engine.StepFrames(2, Dt);
        act.Enable();
        engine.StepFrames(5, Dt);
        EXPECT_EQ(recorder.Text(), c.Expected);
    }
}

TEST_F(InputActionsTest, TheBindingThatStartedAnActionAloneMovesIt) {
    auto asset = Make(AssetJson({Action("Fire")},
                                {Binding("<Keyboard>/space", "Fire"), Binding("<Keyboard>/enter", "Fire")}));
    InputAction& fire = *asset->FindAction("Fire");
    recorder.Attach(fire);
    fire.Enable();
    // Enter goes down while Space holds the action, and is let go after Space.
    script.KeyDown(1, "Space").KeyDown(2, "Return").KeyUp(3, "Space").KeyUp(5, "Return");
    engine.StepFrames(7, Dt);
    // The action follows Space alone: Enter is still down in frames 3 and 4, but neither keeps it
    // going nor starts it anew. The script's key "Return" is the one the path calls enter.
    EXPECT_EQ(recorder.Text(), "S1 P1 C3");
    EXPECT_EQ(recorder.Controls.front(), "<Keyboard>/space");
}

// Reads an action in its frame steps, as game code polls one.
class Poller : public ComponentOf<Poller> {
public:
    InputAction* Watched = nullptr;
    std::vector<std::int64_t> Frames;  // in which it was performed
    void OnFrame() override {
        if (Watched->WasPerformedThisFrame()) Frames.push_back(Object().Store().Owner()->Time().FrameCount);
    }
};

// Press with behavior 2 performs at the press in frame 2 and at the release in frame 5. The frames
// between, with the key still down, do not count for a poll.
TEST_F(InputActionsTest, PollersSeeAPerformanceInItsFrameOnly) {
    auto asset = Make(
        AssetJson({Action("Fire", "Button", "Press(behavior=2)")}, {Binding("<Keyboard>/space", "Fire")}));
    InputAction& fire = *asset->FindAction("Fire");
    fire.Enable();
    Poller& poller = CreateObject(engine, "poller").AddComponent<Poller>();
    poller.Watched = &fire;
    script.KeyDown(2, "Space").KeyUp(5, "Space");
    engine.StepFrames(8, Dt);
    // The poller lists the very frames of the key changes, so actions have to be evaluated before
    // components run their frame.
    EXPECT_EQ(poller.Frames, (std::vector<std::int64_t>{2, 5}));
    EXPECT_EQ(fire.PerformedCount(), 2);
}

// ---- Mouse and touch

json PointerAsset() {
    // Both actions can be reached by mouse and by touch. The group of each binding is the name of
    // one scheme, so that a mask by group cuts the asset down to one kind of device.
    return AssetJson(
        {Action("Press"), Action("TapAction", "Button", "Tap")},
        {Binding("<Mouse>/leftButton", "Press", "", "KeyboardMouse"),
         Binding("<Touchscreen>/touch0/press", "Press", "", "Mobile"),
         Binding("<Touchscreen>/touch0/tap", "TapAction", "", "Mobile"),
         Binding("<Mouse>/leftButton", "TapAction", "", "KeyboardMouse")},
        {Scheme("KeyboardMouse", {"<Keyboard>", "<Mouse>"}), Scheme("Mobile", {"<Touchscreen>"})});
}

struct PointerCase {
    const char* Name;
    std::function<void(ScriptedInput&)> Play;
    std::vector<std::string> Controls;  // of every notification of both actions, in order
};

// The number of entries tells the actions apart: Press sends start, perform and cancel, so three,
// and TapAction sends start and perform, so two. A click gives the mouse five times, and a touch
// gives three presses and then two taps, because the tap control acts only once the touch is over.
TEST(InputActions, ATouchReachesOnlyTheTouchscreenBindingsAndAClickOnlyTheMouseOnes) {
    const std::string mouse = "<Mouse>/leftButton", press = "<Touchscreen>/touch0/press",
                      tap = "<Touchscreen>/touch0/tap";
    const PointerCase cases[] = {
        {"a click",
         [](ScriptedInput& s) {
             s.Tap(1, {10, 10});
         },
         {mouse, mouse, mouse, mouse, mouse}},
        {"a tap",
         [](ScriptedInput& s) {
             s.TouchTap(1, {10, 10});
         },
         {press, press, press, tap, tap}},
        // Held 0.5 s: no tap; the touch's press still counts.
        {"a long touch",
         [](ScriptedInput& s) {
             s.TouchBegin(1, 3, {10, 10}).TouchEnd(33, 3);
         },
         {press, press, press}},
        {"a click after a tap",
         [](ScriptedInput& s) {
             s.TouchTap(1, {10, 10}).Tap(10, {20, 20});
         },
         {press, press, press, tap, tap, mouse, mouse, mouse, mouse, mouse}},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine engine;
        Recorder recorder(&engine);
        auto asset = InputActionAsset::FromJson(engine, PointerAsset().dump());
        ASSERT_TRUE(asset);
        recorder.Attach(*asset->FindAction("Press"));
        recorder.Attach(*asset->FindAction("TapAction"));
        asset->Enable();
        c.Play(engine.System<ScriptedInput>());
        engine.StepFrames(40, Dt);
        EXPECT_EQ(recorder.Controls, c.Controls) << recorder.Text();
    }
}

// ---- Schemes, masks and devices

struct MaskCase {
    const char* Name;
    std::optional<InputBinding> Mask;
    std::optional<std::vector<std::string>> Devices;
    std::vector<std::string> Controls;  // that started the action
};

TEST(InputActions, TheBindingMaskAndTheDeviceListChooseTheBindings) {
    const std::string mouse = "<Mouse>/leftButton", touch = "<Touchscreen>/touch0/press";
    // Fields left empty in a mask do not narrow it, so this one goes by the path alone.
    InputBinding byPath;
    byPath.Path = "<touchscreen>/TOUCH0/press";  // paths compare without case
    const MaskCase cases[] = {
        {"no mask", std::nullopt, std::nullopt, {mouse, touch}},
        {"the desktop's group", InputBinding::MaskByGroup("KeyboardMouse"), std::nullopt, {mouse}},
        {"the phone's group", InputBinding::MaskByGroup("Mobile"), std::nullopt, {touch}},
        {"either group", InputBinding::MaskByGroup("Mobile;KeyboardMouse"), std::nullopt, {mouse, touch}},
        {"a path", byPath, std::nullopt, {touch}},
        {"the mouse only", std::nullopt, std::vector<std::string>{"<Mouse>"}, {mouse}},
        {"no listed device", std::nullopt, std::vector<std::string>{"<Gamepad>"}, {}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine engine;
        auto asset = InputActionAsset::FromJson(engine, PointerAsset().dump());
        ASSERT_TRUE(asset);
        InputAction& action = *asset->FindAction("Press");
        std::vector<std::string> started;
        action.Started += InputActionNotification::Handler::Keyed(
            &started, nullptr, [&](const Context& context) { started.push_back(context.ControlPath); });
        // Mask and devices are set on the asset while the action is still disabled, so it is
        // enabled with the reduced bindings already in force.
        asset->SetBindingMask(c.Mask);
        asset->SetDevices(c.Devices);
        action.Enable();
        engine.System<ScriptedInput>().Tap(1, {5, 5}).TouchTap(4, {5, 5});
        engine.StepFrames(8, Dt);
        EXPECT_EQ(started, c.Controls);
    }
}

TEST_F(InputActionsTest, AMaskChangedDuringAPressCancelsIt) {
    auto asset = Make(PointerAsset());
    InputAction& action = *asset->FindAction("Press");
    recorder.Attach(action);
    action.Enable();
    script.Press(1, {5, 5});
    engine.StepFrames(3, Dt);
    // The change comes between frames 2 and 3 and takes away the binding that holds the action. It
    // is canceled then, not at the release in frame 4, which adds nothing.
    asset->SetBindingMask(InputBinding::MaskByGroup("Mobile"));
    script.Release(4);
    engine.StepFrames(3, Dt);
    EXPECT_EQ(recorder.Text(), "S1 P1 C3");
    EXPECT_EQ(action.Phase(), InputActionPhase::Waiting);
}

// Lookups ignore case and take a bare name, a map and name joined by a slash, or an id. What is
// not found gives a null pointer or -1.
TEST_F(InputActionsTest, ActionsMapsSchemesAndBindingsAreFoundByNameOrId) {
    json text = PointerAsset();
    text["maps"][0]["actions"][1]["id"] = "AbCdEf01-2345-4678-9abc-def012345678";
    auto asset = Make(text);
    InputAction* press = asset->FindAction("Press");
    ASSERT_TRUE(press);
    EXPECT_EQ(asset->FindAction("main/PRESS"), press);
    EXPECT_EQ(asset->FindAction(press->Id()), press);
    EXPECT_EQ(asset->FindAction("abcdef01-2345-4678-9ABC-DEF012345678")->Name(), "TapAction");
    EXPECT_EQ(asset->FindAction("Main/Jump"), nullptr);
    EXPECT_EQ(asset->FindAction("Other/Press"), nullptr);
    EXPECT_EQ(asset->FindActionMap(asset->ActionMaps()[0]->Id()), asset->ActionMaps()[0]);
    EXPECT_TRUE(asset->Contains(press));
    EXPECT_FALSE(asset->Contains(nullptr));

    EXPECT_EQ(asset->FindControlSchemeIndex("mobile"), 1);
    EXPECT_EQ(asset->FindControlSchemeIndex("Gamepad"), -1);
    EXPECT_EQ(asset->ControlSchemes()[0].Devices[1].DevicePath, "<Mouse>");

    InputAction* found = nullptr;
    // The index counts within the action's own bindings. Of Press's two, the mouse is 0 and the
    // touchscreen 1. The mouse binding of TapAction is the fourth in the map but the second of its
    // action, hence 1 again below.
    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Mobile"), found), 1);
    EXPECT_EQ(found, press);
    InputBinding tapMask;
    tapMask.Path = "<Mouse>/leftButton";
    // The path alone fits a binding of Press as well, so the action's name is needed to single out
    // TapAction's.
    tapMask.Action = "TapAction";
    EXPECT_EQ(asset->FindBinding(tapMask, found), 1);
    EXPECT_EQ(found->Name(), "TapAction");
    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Gamepad"), found), -1);
    EXPECT_EQ(found, nullptr);
}

// ---- Refused assets

struct MalformedCase {
    const char* Name;
    std::function<void(json&)> Break;
    const char* Message;
};

TEST_F(InputActionsTest, AMalformedAssetIsRefusedWithOneMessageNamingTheMember) {
    // The messages name places in this asset: actions 0 and 1 are Move and Fire, and bindings 0, 1
    // and 2 are the composite, its part and the space key. Adding to it or changing its order can
    // shift the expected indexes and ids.
    const json good = AssetJson(
        {Action("Move", "Value", "", true), Action("Fire", "Button", "Press")},
        {Composite("Move"), Part("up", "<Keyboard>/w", "Move"), Binding("<Keyboard>/space", "Fire")},
        {Scheme("KeyboardMouse", {"<Keyboard>"})});
    // The explicit reference type matters: without it the lambda would return a copy, and the
    // breaks would be made there.
    auto map = [](json& j) -> json& { return j["maps"][0]; };
    // Each row breaks one thing and gives a part of the message. Erasing the composite moves its
    // part up to index 0, which is why that row names bindings[0]. The id used twice is that of
    // Move, the second one handed out after the map's.
    const MalformedCase cases[] = {
        {"no maps", [](json& j) { j.erase("maps"); }, "refused: maps is missing"},
        {"no schemes", [](json& j) { j.erase("controlSchemes"); }, "refused: controlSchemes is missing"},
        {"a map's id missing", [&](json& j) { map(j).erase("id"); }, "maps[0].id is missing"},
        {"an action's type missing", [&](json& j) { map(j)["actions"][1].erase("type"); },
         "maps[0].actions[1].type is missing"},
        {"a binding's groups missing", [&](json& j) { map(j)["bindings"][2].erase("groups"); },
         "maps[0].bindings[2].groups is missing"},
        {"a scheme device's flag missing",
         [](json& j) { j["controlSchemes"][0]["devices"][0].erase("isOR"); },
         "controlSchemes[0].devices[0].isOR is missing"},
        {"a number for a path", [&](json& j) { map(j)["bindings"][2]["path"] = 5; },
         "maps[0].bindings[2].path must be a text"},
        {"a text for a flag", [&](json& j) { map(j)["actions"][0]["initialStateCheck"] = "yes"; },
         "maps[0].actions[0].initialStateCheck must be true or false"},
        {"an object for the actions", [&](json& j) { map(j)["actions"] = json::object(); },
         "maps[0].actions must be a list"},
        {"a list for a binding", [&](json& j) { map(j)["bindings"][0] = json::array(); },
         "maps[0].bindings[0] must be an object"},
        {"an id used twice", [&](json& j) { map(j)["bindings"][1]["id"] = map(j)["actions"][0]["id"]; },
         "maps[0].bindings[1].id \"00000000-0000-4000-8000-000000000002\" is used twice (first by "
         "maps[0].actions[0].id)"},
        {"an id that is no GUID", [&](json& j) { map(j)["actions"][1]["id"] = "fire"; },
         "maps[0].actions[1].id \"fire\" is not a GUID"},
        {"a binding naming an action the map lacks",
         [&](json& j) { map(j)["bindings"][2]["action"] = "Jump"; },
         "maps[0].bindings[2].action names \"Jump\", which map \"Main\" lacks"},
        {"an action's name used twice", [&](json& j) { map(j)["actions"][1]["name"] = "move"; },
         "maps[0].actions[1].name \"move\" is used twice"},
        {"an unknown action type", [&](json& j) { map(j)["actions"][1]["type"] = "PassThrough"; },
         "maps[0].actions[1].type \"PassThrough\""},
        {"an unknown interaction", [&](json& j) { map(j)["bindings"][2]["interactions"] = "Hold"; },
         "maps[0].bindings[2].interactions names the interaction \"Hold\""},
        {"a press behaviour out of range",
         [&](json& j) { map(j)["actions"][1]["interactions"] = "Press(behavior=3)"; },
         "maps[0].actions[1].interactions Press's parameter \"behavior=3\" must be 0, 1 or 2"},
        {"processors", [&](json& j) { map(j)["bindings"][2]["processors"] = "invert"; },
         "maps[0].bindings[2].processors \"invert\""},
        {"a part without a composite", [&](json& j) { map(j)["bindings"].erase(0); },
         "maps[0].bindings[0].isPartOfComposite is true, but no composite comes before it"},
        {"an unknown composite", [&](json& j) { map(j)["bindings"][0]["path"] = "1DAxis"; },
         "maps[0].bindings[0].path \"1DAxis\" is not a composite kind"},
        {"an unknown part", [&](json& j) { map(j)["bindings"][1]["name"] = "forward"; },
         "maps[0].bindings[1].name \"forward\" is not a part of a 2DVector"},
        {"a scheme's name used twice", [](json& j) { j["controlSchemes"].push_back(j["controlSchemes"][0]); },
         "controlSchemes[1].name \"KeyboardMouse\" is used twice"},
    };
    // The unbroken asset has to load, or the refusals below would prove nothing about the change
    // made in each row.
    ASSERT_TRUE(Make(good));
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        json text = good;
        c.Break(text);
        LogCapture log;
        std::string error;
        EXPECT_EQ(InputActionAsset::FromJson(engine, text.dump(), &error), nullptr);
        // A broken asset gives one warning, with the same text as the error. LogCapture is new in
        // each row, so earlier lines are not counted.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].Level, LogLevel::Warning);
        EXPECT_EQ(log.Lines()[0].Text, error);
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    }
    LogCapture log;
    EXPECT_EQ(InputActionAsset::FromJson(engine, "{\"name\": \"Test\", "), nullptr);
    EXPECT_TRUE(log.Contains("input actions refused: the text is not JSON"));
    EXPECT_EQ(InputActionAsset::FromJson(engine, "[]"), nullptr);
    EXPECT_TRUE(log.Contains("the text must be an object"));
}

// A lacking control is reported once per path and engine, not per action, asset or enabling: here
// two assets with two actions each are enabled twice, and "<Sensor>" still gives one line.
TEST_F(InputActionsTest, ABindingToAControlTheMachineLacksReportsOnceAndStaysSilent) {
    const json text = AssetJson({Action("Move", "Value", "", true), Action("Tilt", "Value", "", true)},
                                {Binding("<Sensor>", "Move"), Binding("<Sensor>", "Tilt"),
                                 Binding("<Keyboard>/noSuchKey", "Move"), Binding("<Keyboard>/w", "Move")});
    LogCapture log;
    auto first = Make(text);
    auto second = Make(text);
    for (int round = 0; round < 2; ++round) {
        first->Enable();
        second->Enable();
        engine.StepFrames(3, Dt);
        first->Disable();
        second->Disable();
    }
    EXPECT_EQ(log.Count("\"<Sensor>\""), 1) << "one line for the path, whatever the actions and assets";
    EXPECT_EQ(log.Count("\"<Keyboard>/noSuchKey\""), 1);
    // The two lines are the sensor and the unknown key, so the binding to W was accepted without a
    // word.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(
        log.Contains("input binding \"<Sensor>\" of action \"Move\" names a control this machine lacks"));

    // The bindings the machine has still work.
    InputAction& move = *first->FindAction("Move");
    move.Enable();
    script.KeyDown(Frame(), "W");
    engine.Step(Dt);
    EXPECT_EQ(move.ReadValue<float>(), 1);

    // A machine with a sensor device but no such control is no different.
    Engine phone;
    phone.System<InputActionSystem>().SetDevicesPresent({"<Touchscreen>", "<Sensor>"});
    auto onPhone = InputActionAsset::FromJson(phone, text.dump());
    onPhone->Enable();
    // No step has run here, so the report comes from Enable. The count goes from 1 to 2 because
    // another engine keeps its own record of what it has reported.
    EXPECT_EQ(log.Count("\"<Sensor>\""), 2);
    EXPECT_EQ(log.Count("\"<Keyboard>/w\""), 1) << "the phone has no keyboard";
}

// ---- Handlers

TEST_F(InputActionsTest, HandlersAreAddedAndRemovedByIdentity) {
    auto asset = Make(AssetJson({Action("Fire")}, {Binding("<Keyboard>/space", "Fire")}));
    InputAction& fire = *asset->FindAction("Fire");
    Recorder other(&engine);
    fire.Performed += recorder.Handler();
    fire.Performed += recorder.Handler();
    fire.Performed += other.Handler();
    // Adding the same handler twice gives two entries, and one removal takes away one of them, so
    // recorder still hears each performance once.
    fire.Performed -= recorder.Handler();
    EXPECT_EQ(fire.Performed.Count(), 2);
    fire.Performed -= Recorder(&engine).Handler();  // another object: not there
    EXPECT_EQ(fire.Performed.Count(), 2);
    fire.Enable();
    script.KeyTap(1, "Space");
    engine.StepFrames(3, Dt);
    EXPECT_EQ(recorder.Text(), "P1");
    EXPECT_EQ(other.Text(), "P1");
}

TEST_F(InputActionsTest, HandlersMayRemoveOthersDisableTheirActionOrDestroyItsAsset) {
    auto asset = Make(AssetJson({Action("Fire"), Action("Jump")},
                                {Binding("<Keyboard>/space", "Fire"), Binding("<Keyboard>/space", "Jump")}));
    InputAction& fire = *asset->FindAction("Fire");
    Recorder later(&engine);
    int calls = 0;
    // The first handler removes the second, which is skipped; the next press disables the action.
    fire.Performed += InputActionNotification::Handler::Keyed(&calls, nullptr, [&](const Context&) {
        // The removal has to count for the dispatch already under way: later was next in line and
        // must not be called. On the second call the handler disables the action that is calling
        // it.
        if (++calls == 1) fire.Performed -= later.Handler();
        else fire.Disable();
    });
    fire.Performed += later.Handler();
    fire.Enable();
    script.KeyTap(1, "Space").KeyTap(3, "Space");
    engine.StepFrames(5, Dt);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(later.Seen.empty());
    EXPECT_FALSE(fire.Enabled());

    // A handler that destroys the asset ends the frame's evaluation of its actions safely.
    InputAction& jump = *asset->FindAction("Jump");
    // The asset owns the action, so reset destroys it together with the notification that is being
    // sent. From then on jump refers to nothing, and neither the test nor the sender may use it
    // once this handler has run.
    jump.Started +=
        InputActionNotification::Handler::Keyed(&asset, nullptr, [&](const Context&) { asset.reset(); });
    jump.Started += later.Handler();
    jump.Enable();
    script.KeyTap(Frame(), "Space");
    engine.StepFrames(3, Dt);
    EXPECT_FALSE(asset);
    EXPECT_TRUE(later.Seen.empty());
    // The destroyed asset takes its enabled action out of the system as well, and Fire was
    // disabled before, so none is left.
    EXPECT_EQ(engine.System<InputActionSystem>().EnabledActionCount(), 0);
}

// The key goes to one engine, but both are stepped, so theirs had its chance to act and stayed
// waiting. The count of 1 shows that the second engine knows its own action and not the first
// one's.
TEST_F(InputActionsTest, EachEngineEvaluatesItsOwnActions) {
    Engine other;
    const json text = AssetJson({Action("Fire")}, {Binding("<Keyboard>/space", "Fire")});
    auto mine = InputActionAsset::FromJson(engine, text.dump());
    auto theirs = InputActionAsset::FromJson(other, text.dump());
    mine->Enable();
    theirs->Enable();
    engine.System<InputSystem>().KeyDown("Space");
    engine.Step(Dt);
    other.Step(Dt);
    EXPECT_EQ(mine->FindAction("Fire")->Phase(), InputActionPhase::Performed);
    EXPECT_EQ(theirs->FindAction("Fire")->Phase(), InputActionPhase::Waiting);
    EXPECT_EQ(other.System<InputActionSystem>().EnabledActionCount(), 1);
}

}  // namespace
}  // namespace boltsquad
