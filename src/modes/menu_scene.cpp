/*
 * Builds the menu as one object tree and reports its state for a dump. The canvas carries a
 * backdrop, two headings and a group of buttons; each button is handed to the director, which
 * places them and opens the scene of the one clicked. The director therefore has to exist before
 * the first button, and its layout runs after the last. The dump finds the director again through
 * its single instance.
 */
#include "modes/menu_scene.h"

#include <string>

#include "engine/core/delegate.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "modes/menu_director.h"
#include "modes/scene_exit.h"
#include "modes/side_scenes.h"
#include "screens/button_look.h"

namespace boltsquad {

namespace {

constexpr const char* RootName = "Menu";

const Colour Backdrop(0.09f, 0.11f, 0.16f, 1);
const Colour Dim(0.80f, 0.84f, 0.92f, 1);
// The squad game's button wears the game's own orange; the side scenes take the next colours in turn.
const Colour GameColour(0.98f, 0.62f, 0.12f, 1);
const Colour SceneColours[] = {{0.24f, 0.52f, 0.90f, 1},
                               {0.22f, 0.62f, 0.40f, 1},
                               {0.58f, 0.38f, 0.86f, 1},
                               {0.80f, 0.34f, 0.30f, 1},
                               {0.20f, 0.60f, 0.66f, 1}};

Text& AddLabel(SceneObject& parent, const std::string& name, const std::string& value, int size,
               glm::vec2 anchor, glm::vec2 position, glm::vec2 box, Colour colour) {
    SceneObject& object = CreateObject(name, &parent);
    object.AddComponent<UiRect>().Place(anchor, position, box);
    Text& text = object.AddComponent<Text>(value, size);
    text.Alignment = UiAlignment::MiddleCenter;
    text.SetColour(colour);
    // Keeps the text out of pointer hits, so that a press on a button's title goes to the button.
    text.RaycastTarget = false;
    return text;
}

void AddModeButton(SceneObject& group, MenuDirector& director, const char* name, const char* title,
                   const char* caption, Colour colour, SceneName opens) {
    SceneObject& button = CreateObject(name, &group);
    UiRect& rect = button.AddComponent<UiRect>();
    button.AddComponent<Image>("Panel").SetColour(colour);
    // The click reaches the director through a handle, so a click after the director is gone does
    // nothing.
    Handle<MenuDirector> handle(&director);
    Button& press = button.AddComponent<Button>();
    // Both captures are copies, because the listener outlives this call.
    press.OnClick().AddListener(Delegate<void()>::Keyed(&button, &director, [handle, opens] {
        if (MenuDirector* menu = handle.Get()) menu->Open(opens);
    }));
    // The keyboard's and the controller's first press plays the squad game, as Escape does here.
    if (opens == SceneName::Game) press.FocusPriority = 1;
    button.AddComponent<ButtonLook>(colour);
    // 900 - 40 = 860 units wide, which keeps the text off the button's sides; the offsets 36 and
    // -54 put the title above the middle and the caption below.
    const glm::vec2 box{MenuDirector::ButtonSize.x - 40, 80};
    AddLabel(button, std::string(name) + "Title", title, 74, {0.5f, 0.5f}, {0, 36}, box, Colour(1));
    AddLabel(button, std::string(name) + "Caption", caption, 38, {0.5f, 0.5f}, {0, -54}, box, Dim);
    // The order of these calls is the order in the grid, row by row, and in the dump.
    director.AddButton(rect, opens);
}

}  // namespace

void BuildMenuScene(Engine& engine) {
    SceneObject& root = engine.Scene().Create(RootName, nullptr);
    SceneObject& cameraObject = CreateObject("Main Camera", &root);
    cameraObject.SetPosition({0, 10, 0});
    cameraObject.AddComponent<Camera>().BackgroundColour = Backdrop;

    SceneObject& canvasObject = CreateObject("MenuCanvas", &root);
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.ScaleMode = CanvasScaleMode::ScaleWithShorterSide;
    SceneObject& backdrop = CreateObject("MenuBackdrop", &canvasObject);
    backdrop.AddComponent<UiRect>().Stretch();
    backdrop.AddComponent<Image>().SetColour(Backdrop);
    backdrop.GetComponent<Image>()->RaycastTarget = false;

    AddLabel(canvasObject, "MenuTitle", "BOLTSQUAD", 120, {0.5f, 1}, {0, -110}, {1000, 150}, Colour(1));
    AddLabel(canvasObject, "MenuSubtitle", "Choose a mode", 48, {0.5f, 1}, {0, -225}, {1000, 70}, Dim);

    MenuDirector& director = CreateObject("MenuDirector", &root).AddComponent<MenuDirector>();
    SceneObject& group = CreateObject("MenuButtons", &canvasObject);
    director.SetGroup(group.AddComponent<UiRect>());
    director.SetCanvas(canvas);
    AddModeButton(group, director, PlayGameButtonName, "Squad battle",
                  "Build a squad, merge, fight the waves", GameColour, SceneName::Game);
    // Advances only for scenes that get a button, so a skipped one uses up no colour; a sixth
    // button wraps round to the first colour (5 % 5 = 0).
    std::size_t colour = 0;
    for (const SideScene& scene : SideScenes())
        if (scene.Button)
            AddModeButton(group, director, scene.Button, scene.Title, scene.Caption,
                          SceneColours[colour++ % std::size(SceneColours)], scene.Scene);
    // Needs the group and canvas set above, or it returns without placing anything. Later layouts
    // come only when the canvas size changes, so a button added after this would stay unplaced
    // until then.
    director.Layout();

    // Escape plays the squad game, as the first button does.
    AddSceneExit(root, SceneName::Game, {.BackButton = false});
}

void RegisterMenuScene() { Engine::RegisterScene(MenuSceneIndex, MenuSceneName, BuildMenuScene); }

nlohmann::ordered_json MenuDump(Engine& engine) {
    const MenuDirector* director = MenuDirector::Instance(engine);
    // A menu already marked for destruction counts as not loaded.
    if (!director || director->Object().IsDestroyPending()) return nullptr;
    nlohmann::ordered_json section;
    section["buttons"] = director->ButtonNames();
    section["columns"] = director->Columns();
    return section;
}

}  // namespace boltsquad
