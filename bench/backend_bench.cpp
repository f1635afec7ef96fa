// The window backend's share of a frame: reading the scene, batching and issuing GL commands.
// Needs a display (run under `xvfb-run -a`); without one each benchmark is skipped with a message.
// The time measured is CPU of the drawing thread during SceneRenderer::Draw less the time spent
// inside GL uploads and draws (reported as in_gl_ms: with a software GL that is vertex shading
// and triangle setup); the rasteriser's worker threads and glFinish are outside it.
#ifdef BOLTSQUAD_HAVE_BACKEND
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "backend/frame_stats.h"
#include "backend/scene_renderer.h"
#include "combat/coins_manager.h"
#include "combat/enemy_bot_base.h"
#include "content/game_session.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/ui.h"
#include "progress/main_model_file.h"

namespace boltsquad {
namespace {

constexpr glm::ivec2 Viewport{540, 960};

class GlWindow {
public:
    GlWindow() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        _window =
            SDL_CreateWindow("bench", 0, 0, Viewport.x, Viewport.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (_window) _context = SDL_GL_CreateContext(_window);
    }
    ~GlWindow() {
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        SDL_Quit();
    }
    bool Ok() const { return _context != nullptr; }

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
};

class Drift : public ComponentOf<Drift> {
public:
    glm::vec3 Velocity{0, 0, 12};
    void OnFrame() override {
        glm::vec3 p = Object().Position() + Velocity * Time::DeltaTime(EngineOf(*this));
        if (p.z > 30) p.z -= 30;
        Object().SetPosition(p);
    }
};

SceneObject& Part(SceneObject& parent, MeshKind kind, glm::vec3 at, glm::vec3 scale, Colour colour) {
    SceneObject& o = CreateObject("Part", &parent);
    o.SetLocalPosition(at);
    o.SetLocalScale(scale);
    o.AddComponent<MeshRenderer>(kind, Material("Part", colour));
    return o;
}

SceneObject& UiChild(SceneObject& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    SceneObject& o = CreateObject("Ui", &parent);
    o.AddComponent<UiRect>().Place(anchor, position, size);
    return o;
}

// A robot of nine primitives with stars and a bar overhead, like a fighter of the game.
void Robot(SceneObject& scene, glm::vec3 at, Colour colour, int stars) {
    SceneObject& root = CreateObject("Robot", &scene);
    root.SetPosition(at);
    const Colour dark(0.25f, 0.27f, 0.32f, 1);
    Part(root, MeshKind::Box, {0, 0.55f, 0}, {0.5f, 0.45f, 0.4f}, colour);
    Part(root, MeshKind::Sphere, {0, 0.95f, 0}, {0.35f, 0.35f, 0.35f}, colour);
    Part(root, MeshKind::Sphere, {0.08f, 1.0f, 0.15f}, {0.08f, 0.08f, 0.08f}, dark);
    Part(root, MeshKind::Sphere, {-0.08f, 1.0f, 0.15f}, {0.08f, 0.08f, 0.08f}, dark);
    Part(root, MeshKind::Cylinder, {0.14f, 0.18f, 0}, {0.14f, 0.16f, 0.14f}, dark);
    Part(root, MeshKind::Cylinder, {-0.14f, 0.18f, 0}, {0.14f, 0.16f, 0.14f}, dark);
    Part(root, MeshKind::Capsule, {0.32f, 0.55f, 0.1f}, {0.12f, 0.2f, 0.12f}, colour);
    Part(root, MeshKind::Capsule, {-0.32f, 0.55f, 0.1f}, {0.12f, 0.2f, 0.12f}, colour);
    Part(root, MeshKind::Box, {0.32f, 0.55f, 0.3f}, {0.1f, 0.1f, 0.35f}, dark);
    SceneObject& label = CreateObject("Overhead", &root);
    label.SetLocalPosition({0, 1.45f, 0});
    Canvas& canvas = label.AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    canvas.WorldSize = {120, 40};
    for (int s = 0; s < stars; ++s)
        UiChild(label, {0.5f, 0.5f}, {(s - (stars - 1) * 0.5f) * 26, 8}, {24, 24})
            .AddComponent<Image>("star")
            .SetColour({1, 0.85f, 0.1f, 1});
    UiChild(label, {0.5f, 0.5f}, {0, -12}, {80, 10})
        .AddComponent<Image>()
        .SetColour({0.1f, 0.1f, 0.1f, 0.7f});
    Image& fill = UiChild(label, {0.5f, 0.5f}, {0, -12}, {78, 8}).AddComponent<Image>();
    fill.Type = ImageType::Filled;
    fill.SetFillAmount(0.7f);
    fill.SetColour({0.3f, 0.9f, 0.3f, 1});
}

// The game screen: money, level, stage, two buttons with labels, a progress bar, hints.
void Hud(SceneObject& scene) {
    SceneObject& root = CreateObject("Hud", &scene);
    root.AddComponent<Canvas>();
    auto text = [&](glm::vec2 anchor, glm::vec2 at, glm::vec2 size, const char* value, int fontSize) {
        Text& t = UiChild(root, anchor, at, size).AddComponent<Text>(value, fontSize);
        t.Alignment = UiAlignment::MiddleCenter;
        return &t;
    };
    UiChild(root, {1, 1}, {-150, -70}, {260, 90}).AddComponent<Image>("panel").SetColour({0, 0, 0, 0.35f});
    UiChild(root, {1, 1}, {-250, -70}, {60, 60}).AddComponent<Image>("coin").SetColour({1, 0.8f, 0.1f, 1});
    text({1, 1}, {-130, -70}, {200, 80}, "12450", 64);
    text({0.5f, 1}, {0, -70}, {400, 80}, "LEVEL 2", 60);
    text({0.5f, 1}, {0, -150}, {400, 60}, "Stage 1 / 3", 44);
    for (int b = 0; b < 2; ++b) {
        SceneObject& button = UiChild(root, {0.5f, 0}, {b == 0 ? -250.0f : 250.0f, 180}, {440, 170});
        button.AddComponent<Image>("button").SetColour(b == 0 ? Colour(0.2f, 0.7f, 1, 1)
                                                              : Colour(0.3f, 0.85f, 0.3f, 1));
        button.AddComponent<Button>();
        Text& label = UiChild(button, {0.5f, 0.5f}, {0, 20}, {400, 80})
                          .AddComponent<Text>(b == 0 ? "GET FIGHTER" : "START", 56);
        label.Alignment = UiAlignment::MiddleCenter;
        text({0.5f, 0}, {b == 0 ? -250.0f : 250.0f, 130}, {300, 50}, b == 0 ? "100" : "", 40);
    }
    UiChild(root, {0.5f, 1}, {0, -220}, {700, 30}).AddComponent<Image>().SetColour({0, 0, 0, 0.4f});
    Image& progress = UiChild(root, {0.5f, 1}, {0, -220}, {690, 22}).AddComponent<Image>();
    progress.Type = ImageType::Filled;
    progress.SetFillAmount(0.4f);
    progress.SetColour({1, 0.6f, 0.1f, 1});
    text({0.5f, 0.5f}, {0, 300}, {900, 80}, "Drag fighters of a kind together to merge them", 40);
}

void Camera(SceneObject& scene) {
    SceneObject& o = CreateObject("Main Camera", &scene);
    o.SetPosition({0, 7, -4.5f});
    o.LookAt({0, 0, 1.5f});
    o.AddComponent<boltsquad::Camera>();
}

void Grid(SceneObject& scene) {
    for (int x = 0; x < 5; ++x)
        for (int z = 0; z < 3; ++z)
            Part(scene, MeshKind::Box, {x - 2.0f, -0.025f, z}, {0.9f, 0.05f, 0.9f}, {0.3f, 0.55f, 0.75f, 1});
}

const Colour Weapons[] = {
    {1, 0.78f, 0.2f, 1}, {0.25f, 0.5f, 1, 1}, {1, 0.3f, 0.3f, 1}, {0.3f, 0.85f, 0.35f, 1}};

void BuildingScene(GameSession& game, int fighters) {
    SceneObject& scene = CreateObject(game.GameEngine(), "Scene");
    Camera(scene);
    Grid(scene);
    for (int i = 0; i < fighters; ++i) Robot(scene, {i % 5 - 2.0f, 0, i / 5}, Weapons[i % 4], 1 + i % 3);
    Hud(scene);
}

void StressScene(GameSession& game, int bullets, int bots) {
    SceneObject& scene = CreateObject(game.GameEngine(), "Scene");
    Camera(scene);
    Grid(scene);
    for (int i = 0; i < bots; ++i)
        Robot(scene, {(i % 10) - 4.5f, 0, (i / 10) * 3.0f}, Weapons[i % 4], 1 + i % 3);
    for (int i = 0; i < bullets; ++i) {
        SceneObject& bullet = CreateObject("Bullet", &scene);
        bullet.SetPosition({(i % 25) * 0.4f - 5, 0.6f, (i / 25) * 1.5f});
        bullet.SetLocalScale({0.1f, 0.1f, 0.25f});
        bullet.AddComponent<MeshRenderer>(MeshKind::Capsule, Material("Bullet", {1, 0.9f, 0.3f, 1}));
        bullet.AddComponent<Drift>();
    }
    Hud(scene);
}

// Keeps the battle's enemies standing: the squad at level 5 clears a group in a second or two,
// and the frame measured is one with a whole group on the field.
class KeepEnemiesStanding : public ComponentOf<KeepEnemiesStanding> {
public:
    void OnFrame() override {
        for (const auto& object : EngineOf(*this).Scene().Objects())
            if (auto* enemy = object->GetComponent<EnemyBotBase>(); enemy && enemy->MaxHealth() < 1e8f)
                enemy->SetMaxHealth(1e9f);
    }
};

// A shower of the game's coins every 2 s, so that coins are always landing or flying.
class CoinRain : public ComponentOf<CoinRain> {
public:
    void OnFrame() override {
        _wait -= Time::DeltaTime(EngineOf(*this));
        if (_wait > 0) return;
        _wait = 2;
        if (CoinsManager* coins = CoinsManager::Instance(EngineOf(*this)))
            coins->SpawnCoins({0, 0.5f, 8}, 25);
    }

private:
    float _wait = 0;
};

// The game scene in the battle of level 3: a saved squad of 15 fighters at level 5 (the leader,
// the rest of each weapon in turn), started with its start button, firing at the level's first
// enemy group (five enemies, kept standing) under a coin shower every 2 s; measured once the
// shots that miss have reached their steady number.
void BattleScene(GameSession& game) {
    MainModel model;
    model.FirstStart = false;
    model.Level = 3;
    const WeaponID weapons[] = {WeaponID::machinegun, WeaponID::laser, WeaponID::shotGun};
    for (int n = 0; n < 15; ++n)
        model.BotModels.Add(1000 + n,
                            std::make_shared<BotModel>(1000 + n, n == 0 ? BotRang::master : BotRang::slave,
                                                       n == 0 ? WeaponID::machinegun : weapons[n % 3],
                                                       PlaceID(n % 5, 0, n / 5), 5));
    Engine& engine = game.GameEngine();
    std::ofstream(DataFolder::Path(engine) / "MainModel.save", std::ios::binary) << EncodeMainModel(model);
    game.Start();
    engine.StepFrames(15, 1.0f / 60);
    SceneObject& bench = CreateObject(engine, "BenchBattle");
    bench.AddComponent<KeepEnemiesStanding>();
    for (const auto& object : engine.Scene().Objects())
        if (object->Name() == "StartButton")
            if (auto* button = object->GetComponent<Button>()) button->Click();
    engine.StepSeconds(1, 1.0f / 60);
    bench.AddComponent<CoinRain>();
    engine.StepSeconds(4, 1.0f / 60);
}

// Draws the scene that `build` makes in a game of its own, over an empty data folder.
void DrawFrames(benchmark::State& state, const std::function<void(GameSession&)>& build) {
    GlWindow window;
    if (!window.Ok()) {
        state.SkipWithError("no OpenGL 3.3 window here; run under xvfb-run -a");
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "boltsquad-bench-draw";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    GameSession game({.Seed = 5, .Folder = folder});
    Engine& engine = game.GameEngine();
    Screen::SetSize(engine, Viewport.x, Viewport.y);
    build(game);
    SceneRenderer renderer;
    if (!renderer.Create(Resources::AssetFolder() / "fonts" / "DejaVuSans-Bold.ttf")) {
        state.SkipWithError("the backend's programs do not build");
        return;
    }
    DrawCounter counter;
    const std::vector<std::string> overlay;
    for (int i = 0; i < 5; ++i) {
        engine.Step(1.0f / 60);
        renderer.Draw(engine, Viewport, overlay, counter);
        glFinish();
    }
    double prepare = 0, inGl = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60);
        counter.Reset();
        const double start = ThreadCpuSeconds();
        renderer.Draw(engine, Viewport, overlay, counter);
        const double total = ThreadCpuSeconds() - start;
        state.SetIterationTime(total - counter.GlSeconds);
        prepare += renderer.LastPrepareMs();
        inGl += counter.GlSeconds * 1000;
        glFinish();
    }
    state.counters["draw_calls"] = counter.DrawCalls;
    state.counters["instances"] = counter.Instances;
    state.counters["objects"] = renderer.LastObjectCount();
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["prepare_ms"] = prepare / frames;
    state.counters["in_gl_ms"] = inGl / frames;
}

// The building phase: 15 fighters on the grid with their stars and bars, and the game screen.
void BM_BackendBuildingFrame15Fighters(benchmark::State& state) {
    DrawFrames(state, [](GameSession& game) { BuildingScene(game, 15); });
}
BENCHMARK(BM_BackendBuildingFrame15Fighters)->UseManualTime()->Unit(benchmark::kMillisecond);

// A battle frame of the game: 15 fighters at level 5 firing at a whole enemy group, a coin shower.
void BM_BackendBattleFrame15Level5Fighters(benchmark::State& state) { DrawFrames(state, BattleScene); }
BENCHMARK(BM_BackendBattleFrame15Level5Fighters)->UseManualTime()->Unit(benchmark::kMillisecond);

// A heavy battle: 500 moving bullets, 30 bots with overhead widgets and the full game screen.
void BM_BackendStressFrame500Bullets30Bots(benchmark::State& state) {
    DrawFrames(state, [](GameSession& game) { StressScene(game, 500, 30); });
}
BENCHMARK(BM_BackendStressFrame500Bullets30Bots)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace boltsquad
#endif
