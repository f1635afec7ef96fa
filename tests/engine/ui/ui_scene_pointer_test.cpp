#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60.0f;
const glm::vec2 Middle(270, 480);  // the headless screen's centre, on the box
const glm::vec2 Aside(20, 20);     // over nothing

// Takes presses and releases on its object, and records them as "tag.event".
class PressTaker : public ComponentOf<PressTaker>, public PointerEventReceiver {
public:
    PressTaker(std::string tag, std::vector<std::string>* log) : Tag(std::move(tag)), Log(log) {}
    std::string Tag;
    std::vector<std::string>* Log;
    std::uint32_t ReceivedPointerEvents() const override {
        return PointerDownEvent | PointerUpEvent | PointerClickEvent;
    }
    void OnPointerDown(const PointerEventData&) override { Log->push_back(Tag + ".down"); }
    void OnPointerUp(const PointerEventData&) override { Log->push_back(Tag + ".up"); }
    void OnPointerClick(const PointerEventData&) override { Log->push_back(Tag + ".click"); }
};

// A component that says nothing about pointer events: on a widget it would take them all.
class Silent : public ComponentOf<Silent> {
public:
    int Downs = 0;
    void OnPointerDown(const PointerEventData&) override { ++Downs; }
};

// A camera 10 units in front of a unit box at the origin; what the scene and frame code saw.
class ScenePointerTest : public ::testing::Test {
protected:
    ScenePointerTest() : input(engine.System<InputSystem>()) {
        SceneObject& eye = CreateObject(engine, "Camera");
        eye.SetPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
        box = &CreateObject(engine, "Box");
        box->AddComponent<BoxCollider>();
        box->AddComponent<PressTaker>("box", &log);
    }
    void Press(glm::vec2 at) {
        input.SetPointer(at);
        input.PressPrimary();
        engine.Step(Dt);
        sawDownInScene.push_back(Input::PrimaryDownInScene(engine));
    }
    void Release(glm::vec2 at) {
        input.SetPointer(at);
        input.ReleasePrimary();
        engine.Step(Dt);
    }

    Engine engine;
    InputSystem& input;
    Camera* camera = nullptr;
    SceneObject* box = nullptr;
    std::vector<std::string> log;
    std::vector<bool> sawDownInScene;
};

struct RouteCase {
    const char* Name;
    bool Pointer;  // the camera carries a ScenePointer
    glm::vec2 ReleaseAt;
    std::vector<std::string> Expected;
};

// The route is opt-in; the release goes to the object that took the press wherever it happens,
// and a click only follows a release over that object.
TEST_F(ScenePointerTest, AnObjectUnderThePointerTakesPressAndReleaseOnlyWhereTheCameraAsks) {
    const RouteCase cases[] = {
        {"no scene pointer", false, Middle, {}},
        {"released on it", true, Middle, {"box.down", "box.up", "box.click"}},
        {"released aside", true, Aside, {"box.down", "box.up"}},
    };
    for (const RouteCase& c : cases) {
        ScenePointer* pointer = camera->GetComponent<ScenePointer>();
        if (c.Pointer && !pointer) camera->Object().AddComponent<ScenePointer>();
        if (!c.Pointer && pointer) pointer->SetEnabled(false);
        log.clear();
        Press(Middle);
        Release(c.ReleaseAt);
        EXPECT_EQ(log, c.Expected) << c.Name;
    }
    // The scene-facing reads stay the scene's: the route takes nothing from them.
    EXPECT_EQ(sawDownInScene, (std::vector<bool>{true, true, true}));
}

TEST_F(ScenePointerTest, AWidgetOverTheObjectKeepsThePressForTheInterface) {
    camera->Object().AddComponent<ScenePointer>();
    Canvas& canvas = CreateObject(engine, "Canvas").AddComponent<Canvas>();
    SceneObject& cover = CreateObject(engine, "Cover", &canvas.Object());
    cover.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    cover.AddComponent<Image>();
    Press(Middle);
    Release(Middle);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(sawDownInScene, (std::vector<bool>{false}));
    EXPECT_EQ(engine.System<ScenePointerSystem>().ObjectUnderPointer(), nullptr);
}

// Components that do not say which events they take are passed over, so the press goes up to
// the parent that asks for it; the nearest collider on the pointer's layers is the one pressed.
TEST_F(ScenePointerTest, OnlyDeclaredReceiversTakeEventsFromTheNearestColliderOnTheMaskedLayers) {
    ScenePointer& pointer = camera->Object().AddComponent<ScenePointer>();
    SceneObject& front = CreateObject(engine, "Front", box);
    front.SetLocalPosition({0, 0, -3});
    front.SetLayer(5);
    front.AddComponent<BoxCollider>();
    Silent& silent = front.AddComponent<Silent>();
    Press(Middle);
    Release(Middle);
    EXPECT_EQ(silent.Downs, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"box.down", "box.up", "box.click"}));
    EXPECT_EQ(engine.System<ScenePointerSystem>().ObjectUnderPointer(), &front);

    pointer.LayerMask = LayerMask({0});
    Press(Middle);
    EXPECT_EQ(engine.System<ScenePointerSystem>().ObjectUnderPointer(), box);
}

}  // namespace
}  // namespace boltsquad
