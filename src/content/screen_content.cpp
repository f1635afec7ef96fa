#include "content/screen_content.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/screen_canvas.h"
#include "content/tutorial_content.h"
#include "core/prefs_manager.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/ui.h"
#include "progress/scene_name.h"
#include "screens/button_look.h"
#include "screens/buttons_handler.h"
#include "screens/danger_display.h"
#include "screens/game_pause.h"
#include "screens/lose_window.h"
#include "screens/pointer_button.h"
#include "screens/resource_loader.h"
#include "screens/settings_panel.h"
#include "screens/sound_director.h"
#include "screens/stage_banner.h"
#include "screens/ui_manager.h"
#include "screens/win_window.h"
#include "squad/next_grid.h"

namespace boltsquad {

namespace {

const Colour White(1, 1, 1, 1);
const Colour Gold(1.0f, 0.84f, 0.25f, 1);
const Colour Grey(0.72f, 0.76f, 0.84f, 1);

// How a button comes to life: its role, whether it pulses to draw the eye, its click animation
// (a bounce by default), and how sensible a press of it is for the keyboard's focus (ui_focus.h).
struct ButtonLife {
    PointerKey Key = PointerKey::Tap;
    bool Pulse = false;
    ButtonAnimationState Click = ButtonAnimationState::rescalingDownUp;
    int Focus = 0;
};

// The focus's order of sense: a result window's button above all, then the settings' close, then
// get fighters (while it can buy, UIManager) and start; the pause panel's resume stands
// above the settings' close, which hides it when the settings open over the panel.
constexpr int WindowButtonFocus = 10;
constexpr int ResumeButtonFocus = 6;
constexpr int CloseButtonFocus = 5;
constexpr int StartButtonFocus = 2;

// A button with its label filling it. The engine's button gives it its look and takes the
// pointer; its PointerButton takes the click and reports it to the dispatcher, which runs
// `onClick` when it accepts the click.
SceneObject& AddButton(SceneObject& parent, const char* name, const std::string& label, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, Colour colour, Delegate<void()> onClick,
                       ButtonLife life = {}) {
    SceneObject& button = CreateObject(name, &parent);
    button.AddComponent<UiRect>().Place(anchor, position, size);
    button.AddComponent<Image>().SetColour(colour);
    button.AddComponent<Button>().FocusPriority = life.Focus;
    button.AddComponent<ButtonLook>(colour);
    PointerButton& pointer = button.AddComponent<PointerButton>(life.Key);
    pointer._animationState = life.Click;
    // A click bounces a little deeper than the pulse breathes, and quicker.
    pointer._scaleRange = {0.9f, 1.1f};
    pointer._animationSpeed = 60;
    if (life.Pulse) pointer._infiniteAnimationState = ButtonInfiniteAnimationState::rescaling;
    pointer.OnAccepted().AddListener(std::move(onClick));
    SceneObject& text = CreateObject(std::string(name) + "Text", &button);
    text.AddComponent<UiRect>().Stretch();
    text.AddComponent<Text>(label, 60).Alignment = UiAlignment::MiddleCenter;
    return button;
}

// The dispatcher of the buttons' clicks, with the burst that the sound toggles show.
void BuildButtonsHandler(SceneObject& scene) {
    SceneObject& object = CreateObject("ButtonsHandler", &scene);
    ButtonsHandler& handler = object.AddComponent<ButtonsHandler>();
    SceneObject& burstObject = CreateObject("ButtonsBurst", &object);
    ParticleEffect& burst = burstObject.AddComponent<ParticleEffect>();
    burst.PlayOnAwake = false;
    burst.Looping = false;
    burst.Duration = 0.5f;
    burst.EmissionRate = 0;
    burst.Bursts = {{0, 14}};
    burst.StartLifetime = 0.45f;
    burst.StartSpeed = 2.5f;
    burst.StartSize = 0.12f;
    burst.StartColour = Colour(1.0f, 0.9f, 0.4f, 1);
    burst.ShapeAngle = 180;
    burst.GravityModifier = 0.3f;
    burst.OverInterface = true;
    burst.Stop(true, true);  // it started as it was added; it plays only for a toggle
    handler.SetParticleSystem(&burst);
}

// The strip behind the top bar, on a canvas under the money's, so the money stays on top of it.
void BuildTopBarBackdrop(SceneObject& scene) {
    SceneObject& canvas = CreateObject("TopBarCanvas", &scene);
    AddScreenCanvas(canvas, 0);
    SceneObject& strip = CreateObject("TopBar", &canvas);
    UiRect& rect = strip.AddComponent<UiRect>();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, 160});
    Image& image = strip.AddComponent<Image>();
    image.SetColour(Colour(0.06f, 0.08f, 0.14f, 0.55f));
    image.RaycastTarget = false;
}

// Top left: the level while building, the stage counter in its place during the battle. Right
// of the middle: the fighter counter. The money stands at the top right, with a coin beside it.
void BuildTopBar(SceneObject& canvas, UIManager& ui) {
    Text& level = AddText(canvas, "LevelText", "LEVEL 1", 60, {0, 1}, {48, -40}, {420, 80},
                          UiAlignment::MiddleLeft, White, {0, 1});
    ui.SetLevelLabel(&level.Object());

    Text& stage = AddText(canvas, "StageText", "STAGE 1/1", 60, {0, 1}, {48, -40}, {460, 80},
                          UiAlignment::MiddleLeft, Gold, {0, 1});
    stage.Object().SetActive(false);
    ui.SetStageText(&stage);
    ui.SetStagesLabel(&stage.Object());

    SceneObject& counter = CreateObject("FightersCounter", &canvas);
    counter.AddComponent<UiRect>().Place({0.5f, 1}, {90, -30}, {220, 110}, {0.5f, 1});
    SceneObject& icon = CreateObject("FightersIcon", &counter);
    icon.AddComponent<UiRect>().Place({0, 0.5f}, {40, 0}, {64, 64});
    Image& disc = icon.AddComponent<Image>("Disc");
    disc.SetColour(Colour(0.35f, 0.75f, 1.0f, 1));
    disc.RaycastTarget = false;
    // The leader's head and shoulders on the disc once its picture is loaded (ResourceLoader,
    // below).
    SceneObject& portrait = CreateObject("FightersPortrait", &icon);
    portrait.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, 6}, {84, 84});
    portrait.AddComponent<Image>("Glow").RaycastTarget = false;
    Text& count = AddText(counter, "FightersText", FormatBotsCount(ui.BotsCount()), 64, {0, 0.5f}, {90, 0},
                          {130, 90}, UiAlignment::MiddleLeft, White, {0, 0.5f});
    ui.SetBotsCountText(&count);

    SceneObject& coin = CreateObject("MoneyCoin", &canvas);
    coin.AddComponent<UiRect>().Place({1, 1}, {-40, -48}, {64, 64}, {1, 1});
    Image& coinImage = coin.AddComponent<Image>("Coin");
    coinImage.SetColour(Gold);
    coinImage.RaycastTarget = false;
}

// The stage banner, above the middle of the screen, over the enemies' ground: large, gold.
void BuildStageBanner(SceneObject& canvas, UIManager& ui) {
    SceneObject& holder = CreateObject("StageBanner", &canvas);
    holder.AddComponent<UiRect>().Stretch();
    StageBanner& banner = holder.AddComponent<StageBanner>();
    Text& text = AddText(holder, "StageBannerText", "", 150, {0.5f, 0.66f}, {0, 0}, {1000, 200},
                         UiAlignment::MiddleCenter, Gold);
    banner.SetText(&text);
    ui.SetBanner(&banner);
}

// The danger: the leader's health as a wide bar at the bottom middle in battle (where the
// building buttons stood), and the red flash over the whole screen when a fighter is lost.
void BuildDanger(SceneObject& canvas) {
    SceneObject& holder = CreateObject("Danger", &canvas);
    holder.AddComponent<UiRect>().Stretch();
    DangerDisplay& danger = holder.AddComponent<DangerDisplay>();
    SceneObject& flashObject = CreateObject("DangerFlash", &holder);
    flashObject.AddComponent<UiRect>().Stretch();
    Image& flash = flashObject.AddComponent<Image>();
    flash.RaycastTarget = false;
    flashObject.SetActive(false);
    SceneObject& bar = CreateObject("LeaderBar", &holder);
    bar.AddComponent<UiRect>().Place({0.5f, 0}, {0, 70}, {800, 70}, {0.5f, 0});
    Image& back = bar.AddComponent<Image>();
    back.SetColour(Colour(0.05f, 0.07f, 0.12f, 0.85f));
    back.RaycastTarget = false;
    SceneObject& fillObject = CreateObject("LeaderBarFill", &bar);
    fillObject.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, 0}, {784, 54});
    Image& fill = fillObject.AddComponent<Image>();
    fill.Type = ImageType::Filled;
    fill.RaycastTarget = false;
    Text& label = AddText(bar, "LeaderBarText", "LEADER", 44, {0.5f, 0.5f}, {0, 0}, {780, 60},
                          UiAlignment::MiddleCenter, White);
    label.RaycastTarget = false;
    bar.SetActive(false);
    danger.SetBar(&bar, &fill);
    danger.SetFlash(&flash);
}

// Bottom: the start button above the get-fighters button; both go when the battle starts.
void BuildBuildingButtons(SceneObject& canvas, UIManager& ui) {
    SceneObject& buy =
        AddButton(canvas, "GetFightersButton", "GET FIGHTER  " + std::to_string(UIManager::FighterPrice),
                  {0.5f, 0}, {0, 140}, {520, 170}, Colour(0.98f, 0.62f, 0.12f, 1),
                  Delegate<void()>::Bind(&ui, &UIManager::CreateRandomBot));
    ui.SetGetFightersButton(&buy);
    ui.SetBuyLabel(buy.GetComponentInChildren<Text>());
    // Why a click could not buy, for a moment above the button.
    Text& hint = AddText(canvas, "BuyHintText", "", 52, {0.5f, 0}, {0, 450}, {900, 80},
                         UiAlignment::MiddleCenter, Colour(1.0f, 0.45f, 0.40f, 1));
    hint.RaycastTarget = false;
    ui.SetBuyHintText(&hint);
    SceneObject& start =
        AddButton(canvas, "StartButton", "START", {0.5f, 0}, {0, 330}, {520, 150},
                  Colour(0.30f, 0.78f, 0.32f, 1), Delegate<void()>::Bind(&ui, &UIManager::OnStart),
                  {PointerKey::Tap, /*Pulse=*/true, ButtonAnimationState::rescalingDownUp, StartButtonFocus});
    ui.SetStartButton(&start);
}

struct WindowLook {
    const char* Name;  // "Win" or "Lose": the objects' prefix
    const char* Title;
    Colour TitleColour;
    Colour PortraitTint;     // the leader's picture under the title: as it is on a win, dimmed on a loss
    const char* ButtonName;  // the widget scripted play clicks
    const char* ButtonLabel;
    Colour ButtonColour;
};

// A result window: its component on an object that stays active (its delayed step lives there),
// the window itself under it, hidden until the result comes: a dimmed backdrop that takes every
// press, and a panel in the middle with the title, the level, the reward and one button.
template <class Window>
Window& BuildResultWindow(SceneObject& canvas, UIManager& ui, const WindowLook& look,
                          void (Window::*onClick)()) {
    SceneObject& holder = CreateObject(std::string(look.Name) + "Window", &canvas);
    holder.AddComponent<UiRect>().Stretch();
    Window& window = holder.AddComponent<Window>();

    SceneObject& root = CreateObject(std::string(look.Name) + "Root", &holder);
    root.AddComponent<UiRect>().Stretch();
    SceneObject& backdrop = CreateObject(std::string(look.Name) + "Backdrop", &root);
    backdrop.AddComponent<UiRect>().Stretch();
    backdrop.AddComponent<Image>().SetColour(Colour(0, 0, 0, 0.6f));

    SceneObject& panel = CreateObject(std::string(look.Name) + "Panel", &root);
    panel.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, 40}, {860, 960});
    panel.AddComponent<Image>("Panel").SetColour(Colour(0.11f, 0.15f, 0.25f, 0.97f));
    Text& title = AddText(panel, (std::string(look.Name) + "Title").c_str(), look.Title, 110, {0.5f, 1},
                          {0, -45}, {800, 140}, UiAlignment::MiddleCenter, look.TitleColour, {0.5f, 1});
    // The leader's picture (ResourceLoader, below); a soft glow in its place until it comes.
    SceneObject& portrait = CreateObject(std::string(look.Name) + "Portrait", &panel);
    portrait.AddComponent<UiRect>().Place({0.5f, 1}, {0, -305}, {230, 230});
    Image& portraitImage = portrait.AddComponent<Image>("Glow");
    portraitImage.SetColour(look.PortraitTint);
    portraitImage.RaycastTarget = false;
    Text& level = AddText(panel, (std::string(look.Name) + "LevelText").c_str(), "LEVEL 1", 72, {0.5f, 1},
                          {0, -415}, {800, 90}, UiAlignment::MiddleCenter, White, {0.5f, 1});
    AddText(panel, (std::string(look.Name) + "RewardCaption").c_str(), "REWARD", 44, {0.5f, 0.5f}, {0, -70},
            {800, 60}, UiAlignment::MiddleCenter, Grey);
    SceneObject& coin = CreateObject(std::string(look.Name) + "RewardCoin", &panel);
    coin.AddComponent<UiRect>().Place({0.5f, 0.5f}, {-170, -160}, {90, 90});
    coin.AddComponent<Image>("Coin").SetColour(Gold);
    Text& reward = AddText(panel, (std::string(look.Name) + "RewardText").c_str(), "+0", 96, {0.5f, 0.5f},
                           {-100, -160}, {420, 120}, UiAlignment::MiddleLeft, Gold, {0, 0.5f});
    // What else the window has to say (the game won), between the reward and the button.
    Text& note = AddText(panel, (std::string(look.Name) + "Note").c_str(), "", 42, {0.5f, 0.5f}, {0, -252},
                         {800, 64}, UiAlignment::MiddleCenter, White);
    note.RaycastTarget = false;
    note.Object().SetActive(false);
    SceneObject& button = AddButton(
        panel, look.ButtonName, look.ButtonLabel, {0.5f, 0}, {0, 120}, {600, 160}, look.ButtonColour,
        Delegate<void()>::Bind(&window, onClick),
        {PointerKey::Tap, /*Pulse=*/true, ButtonAnimationState::rescalingDownUp, WindowButtonFocus});
    window.SetWords(&title, &note, button.GetComponentInChildren<Text>());

    window.SetRoot(&root);
    window.SetPanel(&panel, 960);
    window.SetLevelText(ui.LevelLabel() ? ui.LevelLabel()->GetComponent<Text>() : nullptr);
    window.SetWindowLevelText(&level);
    window.SetRewardText(&reward);
    window.SetStages(ui.StagesLabel());
    root.SetActive(false);
    return window;
}

// The gear at the top right, under the money, and the settings panel it opens: a dimmed
// backdrop that takes every press, the toggles for sound, music and vibration, and a close
// button. The panel has a canvas of its own above the result windows and the tutorial's hand:
// while it is open, its backdrop dims the hand like the rest of the game.
void BuildSettings(SceneObject& scene, SceneObject& screenCanvas, UIManager& ui) {
    SceneObject& canvas = CreateObject("SettingsCanvas", &scene);
    AddScreenCanvas(canvas, SettingsCanvasOrder);
    SceneObject& holder = CreateObject("Settings", &canvas);
    holder.AddComponent<UiRect>().Stretch();
    SettingsPanel& settings = holder.AddComponent<SettingsPanel>();

    SceneObject& gear =
        AddButton(screenCanvas, "SettingsButton", "\u2699", {1, 1}, {-40, -200}, {130, 130},
                  Colour(0.20f, 0.27f, 0.42f, 0.9f), Delegate<void()>::Bind(&settings, &SettingsPanel::Open),
                  {PointerKey::settingOnOff});
    gear.GetComponent<UiRect>()->SetPivot({1, 1});
    gear.GetComponentInChildren<Text>()->FontSize = 84;

    SceneObject& root = CreateObject("SettingsRoot", &holder);
    root.AddComponent<UiRect>().Stretch();
    SceneObject& backdrop = CreateObject("SettingsBackdrop", &root);
    backdrop.AddComponent<UiRect>().Stretch();
    backdrop.AddComponent<Image>().SetColour(Colour(0, 0, 0, 0.6f));
    SceneObject& panel = CreateObject("SettingsPanel", &root);
    panel.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, 40}, {800, 1060});
    panel.AddComponent<Image>("Panel").SetColour(Colour(0.11f, 0.15f, 0.25f, 0.97f));
    AddText(panel, "SettingsTitle", "SETTINGS", 96, {0.5f, 1}, {0, -60}, {760, 130},
            UiAlignment::MiddleCenter, White, {0.5f, 1});
    struct Row {
        const char* Name;
        Setting What;
        PointerKey Key;
        void (SettingsPanel::*Flip)();
        float Y;
    };
    for (Row row :
         {Row{"SoundToggle", Setting::Sound, PointerKey::soundOnOff, &SettingsPanel::ToggleSound, 240},
          Row{"MusicToggle", Setting::Music, PointerKey::musicOnOff, &SettingsPanel::ToggleMusic, 80},
          Row{"VibrationToggle", Setting::Vibration, PointerKey::vibrationOnOff,
              &SettingsPanel::ToggleVibration, -80}}) {
        SceneObject& toggle =
            AddButton(panel, row.Name, SettingsPanel::Label(row.What, true), {0.5f, 0.5f}, {0, row.Y},
                      {620, 130}, White, Delegate<void()>::Bind(&settings, row.Flip), {row.Key});
        settings.SetToggle(row.What, &toggle);
    }
    // The way to the menu of the other modes; the game keeps its progress as when it goes to the
    // background.
    AddButton(panel, "MoreModesButton", "MORE MODES", {0.5f, 0.5f}, {0, -240}, {620, 130},
              Colour(0.35f, 0.55f, 0.95f, 1), Delegate<void()>::Bind(&ui, &UIManager::ClickOnMoreModes));
    AddButton(panel, "SettingsCloseButton", "CLOSE", {0.5f, 0}, {0, 110}, {520, 140},
              Colour(0.98f, 0.62f, 0.12f, 1), Delegate<void()>::Bind(&settings, &SettingsPanel::Close),
              {PointerKey::back, false, ButtonAnimationState::rescalingDownUp, CloseButtonFocus});
    settings.SetRoot(&root);
    root.SetActive(false);
}

// The pause: a button in the battle beside the gear, and the panel it opens (also by Escape,
// the back key, and going to the background in a battle) on a canvas of its own above the
// tutorial's hand and under the settings, which open over it: a dimmed backdrop that takes
// every press, "PAUSED", and the entries resume, settings and, once there is a menu scene, menu.
void BuildPause(SceneObject& scene, SceneObject& screenCanvas) {
    SceneObject& canvas = CreateObject("PauseCanvas", &scene);
    AddScreenCanvas(canvas, PauseCanvasOrder);
    SceneObject& holder = CreateObject("Pause", &canvas);
    holder.AddComponent<UiRect>().Stretch();
    GamePause& pause = holder.AddComponent<GamePause>();

    SceneObject& button = AddButton(screenCanvas, "PauseButton", "II", {1, 1}, {-190, -200}, {130, 130},
                                    Colour(0.20f, 0.27f, 0.42f, 0.9f),
                                    Delegate<void()>::Bind(&pause, &GamePause::Pause), {PointerKey::Tap});
    button.GetComponent<UiRect>()->SetPivot({1, 1});
    button.SetActive(false);
    pause.SetPauseButton(&button);

    SceneObject& root = CreateObject("PauseRoot", &holder);
    root.AddComponent<UiRect>().Stretch();
    SceneObject& backdrop = CreateObject("PauseBackdrop", &root);
    backdrop.AddComponent<UiRect>().Stretch();
    backdrop.AddComponent<Image>().SetColour(Colour(0, 0, 0, 0.6f));
    SceneObject& panel = CreateObject("PausePanel", &root);
    panel.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, 0}, {700, 760});
    panel.AddComponent<Image>("Panel").SetColour(Colour(0.11f, 0.15f, 0.25f, 0.97f));
    AddText(panel, "PauseTitle", "PAUSED", 96, {0.5f, 1}, {0, -60}, {660, 130}, UiAlignment::MiddleCenter,
            White, {0.5f, 1});
    AddButton(panel, "ResumeButton", "RESUME", {0.5f, 0.5f}, {0, 90}, {520, 140},
              Colour(0.30f, 0.78f, 0.32f, 1), Delegate<void()>::Bind(&pause, &GamePause::Resume),
              {PointerKey::Tap, /*Pulse=*/true, ButtonAnimationState::rescalingDownUp, ResumeButtonFocus});
    AddButton(panel, "PauseSettingsButton", "SETTINGS", {0.5f, 0.5f}, {0, -80}, {520, 140},
              Colour(0.20f, 0.27f, 0.42f, 1), Delegate<void()>::Bind(&pause, &GamePause::OpenSettings));
    SceneObject& menu =
        AddButton(panel, "PauseMenuButton", "MENU", {0.5f, 0.5f}, {0, -250}, {520, 140},
                  Colour(0.98f, 0.62f, 0.12f, 1), Delegate<void()>::Bind(&pause, &GamePause::GoToMenu));
    // The menu entry shows once the game has a menu scene to go to.
    const std::string menuScene = EnumName(SceneName::Menu);
    const std::vector<std::string> scenes = Engine::SceneNames();
    const bool hasMenu = std::find(scenes.begin(), scenes.end(), menuScene) != scenes.end();
    pause.SetMenuScene(&menu, hasMenu ? menuScene : std::string());
    pause.SetPanel(&root);
}

// The screen's pictures come a little after the scene starts, so that its first frames do not
// wait for them: the fighter on the counter, and the leader on the result windows.
void BuildArtLoader(SceneObject& scene) {
    ResourceLoader& loader = CreateObject("ResourceLoader", &scene).AddComponent<ResourceLoader>();
    const std::pair<const char*, const char*> items[] = {{"FightersPortrait", "PlayerBotGeneralBust"},
                                                         {"WinPortrait", "PlayerBotGeneral"},
                                                         {"LosePortrait", "PlayerBotGeneral"}};
    for (const auto& [object, picture] : items)
        if (SceneObject* found = scene.FindDeep(object))
            if (Image* image = found->GetComponent<Image>()) loader.Items.push_back({image, picture});
}

}  // namespace

void BuildScreen(SceneObject& scene) {
    // The preferences' one manager lives through every load; a later scene's copy goes at once.
    CreateObject(EngineOf(scene), "PrefsManager").AddComponent<PrefsManager>();
    BuildButtonsHandler(scene);
    CreateObject("SoundDirector", &scene).AddComponent<SoundDirector>();
    BuildTopBarBackdrop(scene);
    SceneObject& canvasObject = CreateObject("ScreenCanvas", &scene);
    AddScreenCanvas(canvasObject, 2);
    UIManager& ui = CreateObject("UIManager", &scene).AddComponent<UIManager>();
    BuildTopBar(canvasObject, ui);
    BuildBuildingButtons(canvasObject, ui);
    BuildStageBanner(canvasObject, ui);
    BuildDanger(canvasObject);
    BuildSettings(scene, canvasObject, ui);
    BuildPause(scene, canvasObject);
    // The grid's cells belong to the building layout.
    if (NextGrid* grid = InstanceOf<NextGrid>(EngineOf(scene))) ui.AddForDisableObject(&grid->Object());

    // Above everything else, money included: a window takes every press.
    SceneObject& windows = CreateObject("WindowCanvas", &scene);
    AddScreenCanvas(windows, 3);
    BuildResultWindow<WinWindow>(
        windows, ui,
        {"Win", "VICTORY!", Gold, White, "NextLevelButton", "NEXT LEVEL", Colour(0.30f, 0.78f, 0.32f, 1)},
        &WinWindow::ClickOnCompleteLevel);
    BuildResultWindow<LoseWindow>(
        windows, ui,
        {"Lose", "DEFEAT", Colour(1.0f, 0.42f, 0.36f, 1), Colour(0.5f, 0.5f, 0.58f, 1), "RestartButton",
         "RETRY", Colour(0.98f, 0.62f, 0.12f, 1)},
        &LoseWindow::ClickRestart);
    BuildArtLoader(scene);
}

}  // namespace boltsquad
