// Starts the real game binary in a window under a virtual X server: plays a scripted drag of the
// leader from its cell to another, and a battle, and checks the screenshots and the state reported.
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include "content/game_session.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "progress/main_model_file.h"
#include "squad/grid_place.h"
#include "squad/next_grid.h"
#include "support/picture_files.h"

namespace boltsquad {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;

std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool OnPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

struct Image {
    int W = 0, H = 0;
    std::vector<unsigned char> Rgba;
    glm::ivec3 At(int x, int yFromBottom) const {
        const std::size_t i = (static_cast<std::size_t>(H - 1 - yFromBottom) * W + x) * 4;
        return {Rgba[i], Rgba[i + 1], Rgba[i + 2]};
    }
};

int Distance(glm::ivec3 a, glm::ivec3 b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

// Where the grid's cells appear on a screen of the window's size, and the camera's clear colour,
// from the game scene built here the way the window builds it.
struct GridView {
    std::vector<glm::vec2> CellCentres;
    // A point of each tile near its back edge, which a fighter in front leaves in view.
    std::vector<glm::vec2> CellBacks;
    glm::ivec3 ClearColour{0};
    // The box around every cell's tile, as the renderer projects it.
    Rect2D Tiles{glm::vec2(1e9f), glm::vec2(-1e9f)};
    // The main screen's buttons and bars, by name, where they stand.
    std::vector<std::pair<std::string, Rect2D>> Widgets;
};

constexpr std::initializer_list<const char*> MainWidgets = {"TopBar", "SettingsButton", "StartButton",
                                                            "GetFightersButton"};

GridView ProjectGrid(const std::filesystem::path& dataFolder, glm::ivec2 size = {Width, Height},
                     std::initializer_list<const char*> widgets = MainWidgets) {
    GridView view;
    LogCapture quiet;
    {
        GameSession game({.Seed = 1, .Folder = dataFolder / "probe"});
        Engine& engine = game.GameEngine();
        Screen::SetSize(engine, size.x, size.y);
        game.Start();
        engine.StepFrames(15);
        const Camera* camera = Camera::Main(engine);
        const NextGrid* grid = InstanceOf<NextGrid>(engine);
        if (camera && grid) {
            view.ClearColour = glm::ivec3(glm::vec3(camera->BackgroundColour) * 255.0f + 0.5f);
            for (const auto& plane : grid->GridPointPositions())
                for (const auto& row : plane)
                    for (const auto& cell : row)
                        if (const GridPlace* place = cell.Get()) {
                            const glm::vec3 centre = place->Object().Position();
                            view.CellCentres.push_back(glm::vec2(camera->WorldToScreenPoint(centre)));
                            view.CellBacks.push_back(
                                glm::vec2(camera->WorldToScreenPoint(centre + glm::vec3(0, 0, 0.35f))));
                            for (float dx : {-0.45f, 0.45f})
                                for (float dz : {-0.45f, 0.45f}) {
                                    const glm::vec2 p(
                                        camera->WorldToScreenPoint(centre + glm::vec3(dx, 0, dz)));
                                    view.Tiles.Min = glm::min(view.Tiles.Min, p);
                                    view.Tiles.Max = glm::max(view.Tiles.Max, p);
                                }
                        }
            SceneObject& root = grid->Object().Root();
            for (const char* name : widgets)
                if (SceneObject* widget = root.FindDeep(name))
                    if (const UiRect* rect = widget->GetComponent<UiRect>())
                        view.Widgets.emplace_back(name, rect->ScreenRect());
        }
    }
    return view;
}

bool LoadImage(const std::filesystem::path& file, Image& image) {
    int channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &image.W, &image.H, &channels, 4);
    if (!pixels) return false;
    image.Rgba.assign(pixels, pixels + static_cast<std::size_t>(image.W) * image.H * 4);
    stbi_image_free(pixels);
    return true;
}

// The mean and the largest draw-call count from the --stats lines, or -1 when missing.
std::pair<double, double> DrawCalls(const std::string& out) {
    const auto calls = out.find("stats: draw calls");
    if (calls == std::string::npos) return {-1, -1};
    const auto mean = out.find("calls ", calls);
    const auto max = out.find("mean, ", calls);
    if (mean == std::string::npos || max == std::string::npos) return {-1, -1};
    return {std::stod(out.substr(mean + 6)), std::stod(out.substr(max + 6))};
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("boltsquad-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    // Runs the binary under xvfb-run; answers its exit status.
    int Run(const std::string& arguments) {
        const char* binary = std::getenv("BOLTSQUAD_BINARY");
        // The GL driver is unloaded before a sanitizer's leak check runs, so its allocations cannot be
        // told from the game's there; the headless tests check the game for leaks.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions =
            std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
        const std::string command = _environment + " ASAN_OPTIONS=" + asanOptions +
                                    " timeout 300 xvfb-run -a -s '-screen 0 1280x1024x24' " + Quote(binary) +
                                    " " + arguments + " --data-dir " + Quote(_dir / "data") + " >" +
                                    Quote(_dir / "out.txt") + " 2>" + Quote(_dir / "err.txt");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Starts the binary under xvfb-run with `arguments`, reads its standard output until a line
    // holds `until`, then sends the game (not the X server's wrapper) `signal`. Answers the exit
    // status of the run, as Run does; `out` gets what it printed.
    int RunThenSignal(const std::string& arguments, const std::string& until, int signal, std::string& out) {
        const std::string pidFile = (_dir / "game.pid").string();
        const std::string command =
            "ASAN_OPTIONS=detect_leaks=0 timeout 300 xvfb-run -a -s '-screen 0 1280x1024x24' sh -c "
            "'echo $$ > " +
            pidFile + "; exec " + std::getenv("BOLTSQUAD_BINARY") + " " + arguments + " --data-dir " +
            (_dir / "data").string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -2;
        std::array<char, 4096> buffer{};
        bool signalled = false;
        while (std::fgets(buffer.data(), buffer.size(), pipe)) {
            out += buffer.data();
            if (!signalled && out.find(until) != std::string::npos) {
                const pid_t game = std::stoi(ReadAll(pidFile));
                ::kill(game, signal);
                signalled = true;
            }
        }
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Why no window can be tested here, or nothing when one can.
    std::string NoWindowHere() {
        if (!OnPath("xvfb-run"))
            return "xvfb-run is not installed (scripts/install-deps installs it); the window is not tested";
        if (!std::getenv("BOLTSQUAD_BINARY"))
            return "BOLTSQUAD_BINARY is not set; run this test through ctest";
        if (Run("--has-window") != 0)
            return "no OpenGL 3.3 window under Xvfb here (is libgl1-mesa-dri installed?): " +
                   ReadAll(_dir / "err.txt");
        return {};
    }

    std::filesystem::path _dir;
    std::string _environment;  // variables set for the binary's run, "NAME=value ..."
};

TEST_F(WindowTest, ScriptedDragMovesTheLeaderAndTheScreenshotShowsTheGrid) {
    if (const std::string missing = NoWindowHere(); !missing.empty()) GTEST_SKIP() << missing;

    // 120 frames in all: the leader is placed in cell (1, 0, 0) within the first frames of a fresh game.
    std::ofstream(_dir / "drag.txt") << "wait 15\n"
                                        "dump\n"
                                        "press cell 1 0 0\n"
                                        "wait 4\n"
                                        "move cell 2 0 1\n"
                                        "wait 4\n"
                                        "move cell 3 0 2\n"
                                        "wait 4\n"
                                        "release cell 3 0 2\n"
                                        "wait 20\n"
                                        "dump\n"
                                        "screenshot " +
                                            (_dir / "during.png").string() +
                                            "\n"
                                            "wait 73\n";
    const auto shot = _dir / "shot.png";
    const int status = Run("--window 540x960 --frames 120 --seed 7 --stats --script " +
                           Quote(_dir / "drag.txt") + " --screenshot " + Quote(shot));
    const std::string out = ReadAll(_dir / "out.txt");
    const std::string err = ReadAll(_dir / "err.txt");
    ASSERT_EQ(status, 0) << "stdout:\n" << out << "\nstderr:\n" << err;

    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') dumps.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(dumps.size(), 2u)
        << "the window should print the script's two dumps (is --script handed to the window?)\n"
        << out << err;
    ASSERT_EQ(dumps[0]["squad"].size(), 1u) << dumps[0].dump();
    EXPECT_EQ(dumps[0]["squad"][0]["cell"], nlohmann::json::array({1, 0, 0}));
    ASSERT_EQ(dumps[1]["squad"].size(), 1u) << dumps[1].dump();
    EXPECT_EQ(dumps[1]["squad"][0]["cell"], nlohmann::json::array({3, 0, 2})) << dumps[1].dump();
    EXPECT_EQ(dumps[1]["occupied"], nlohmann::json::parse("[[3,0,2]]")) << dumps[1].dump();
    EXPECT_TRUE(std::filesystem::exists(_dir / "during.png"))
        << "the script's screenshot command wrote nothing";

    // Instancing keeps the building scene to a handful of draw calls, whatever the squad.
    const auto calls = out.find("stats: draw calls");
    ASSERT_NE(calls, std::string::npos) << out;
    const auto max = out.find("mean, ", calls);
    ASSERT_NE(max, std::string::npos) << out;
    EXPECT_LE(std::stod(out.substr(max + 6)), 60) << out.substr(calls, 60);

    Image image;
    int channels = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &image.W, &image.H, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no screenshot at " << shot << "\n" << err;
    image.Rgba.assign(pixels, pixels + static_cast<std::size_t>(image.W) * image.H * 4);
    stbi_image_free(pixels);
    ASSERT_EQ(image.W, Width);
    ASSERT_EQ(image.H, Height);

    // Not blank: a drawn scene has many colours.
    std::set<int> colours;
    for (int y = 0; y < image.H; y += 4)
        for (int x = 0; x < image.W; x += 4) {
            glm::ivec3 c = image.At(x, y);
            colours.insert(c.x << 16 | c.y << 8 | c.z);
        }
    EXPECT_GT(colours.size(), 200u) << "the screenshot looks blank";

    // The grid's region (the box around its cells' centres) is drawn over: hardly a pixel in it is
    // the clear colour.
    const GridView grid = ProjectGrid(_dir);
    ASSERT_EQ(grid.CellCentres.size(), 15u);
    glm::vec2 lo(Width, Height), hi(0);
    for (glm::vec2 centre : grid.CellCentres) {
        ASSERT_TRUE(centre.x >= 0 && centre.x < Width && centre.y >= 0 && centre.y < Height)
            << centre.x << ", " << centre.y;
        lo = glm::min(lo, centre);
        hi = glm::max(hi, centre);
    }
    int pixelsInRegion = 0, clearPixels = 0;
    for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
        for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
            ++pixelsInRegion;
            if (Distance(image.At(x, y), grid.ClearColour) < 24) ++clearPixels;
        }
    ASSERT_GT(pixelsInRegion, 1000);
    EXPECT_LT(clearPixels, pixelsInRegion / 50)
        << clearPixels << " of " << pixelsInRegion << " pixels of the grid region are the clear colour";
}

// A script whose last command is `screenshot FILE` writes the file: the picture is of the state
// the script ended in.
TEST_F(WindowTest, AScriptEndingWithAScreenshotWritesIt) {
    if (const std::string missing = NoWindowHere(); !missing.empty()) GTEST_SKIP() << missing;
    const auto shot = _dir / "last.png";
    std::ofstream(_dir / "last.txt") << "wait 15\nscreenshot " << shot.string() << "\n";
    const int status = Run("--window 540x960 --seed 7 --script " + Quote(_dir / "last.txt"));
    ASSERT_EQ(status, 0) << ReadAll(_dir / "err.txt");
    Image image;
    ASSERT_TRUE(LoadImage(shot, image)) << "no screenshot at " << shot << "\n" << ReadAll(_dir / "err.txt");
    EXPECT_EQ(image.W, Width);
    EXPECT_EQ(image.H, Height);
}

// The battle as a player starts it: the start button, the camera's fly-in, then the ground
// scrolling under the running squad, within the draw-call budget of a battle frame.
TEST_F(WindowTest, AfterTheStartButtonTheGroundScrollsUnderTheSquad) {
    if (const std::string missing = NoWindowHere(); !missing.empty()) GTEST_SKIP() << missing;

    const auto first = _dir / "battle1.png", second = _dir / "battle2.png";
    std::ofstream(_dir / "battle.txt") << "wait 15\n"
                                          "click StartButton\n"
                                          "wait 150\n"  // past the 2 s fly-in
                                          "screenshot "
                                       << first.string()
                                       << "\n"
                                          "wait 6\n"
                                          "screenshot "
                                       << second.string()
                                       << "\n"
                                          "wait 2\n"
                                          "dump\n";
    const int status = Run("--window 540x960 --seed 7 --stats --script " + Quote(_dir / "battle.txt"));
    const std::string out = ReadAll(_dir / "out.txt");
    const std::string err = ReadAll(_dir / "err.txt");
    ASSERT_EQ(status, 0) << "stdout:\n" << out << "\nstderr:\n" << err;
    EXPECT_NE(out.find("\"stage2\""), std::string::npos) << "the start button did not start the battle\n"
                                                         << out;

    Image a, b;
    ASSERT_TRUE(LoadImage(first, a)) << "no screenshot at " << first << "\n" << err;
    ASSERT_TRUE(LoadImage(second, b)) << "no screenshot at " << second << "\n" << err;
    ASSERT_EQ(a.W, Width);
    ASSERT_EQ(b.H, Height);

    // The ground beside the lane, between the squad and the enemies' ground: no fighter and no
    // shot is there, so whatever changes in it between the two frames is the ground passing by.
    int changed = 0, pixels = 0;
    for (int y = Height * 35 / 100; y < Height * 60 / 100; ++y)
        for (int x : {0, Width - Width / 5})
            for (int dx = 0; dx < Width / 5; ++dx, ++pixels)
                if (Distance(a.At(x + dx, y), b.At(x + dx, y)) > 24) ++changed;
    EXPECT_GT(changed, pixels / 50) << changed << " of " << pixels << " ground pixels changed in 6 frames";

    const auto [mean, max] = DrawCalls(out);
    ASSERT_GE(max, 0) << out;
    EXPECT_LE(max, 80) << "draw calls of a battle frame, at most";
}

// The fighter counter's picture (the leader's bust), swapped in a copy of the assets for one of four coloured
// quarters, shows those colours where the counter's picture stands, the right way up, and is
// made a texture once for all the frames that show it.
TEST_F(WindowTest, APicturedImageShowsItsPictureWhereItStands) {
    if (const std::string missing = NoWindowHere(); !missing.empty()) GTEST_SKIP() << missing;
    namespace fs = std::filesystem;
    const fs::path assets = _dir / "assets";
    fs::copy(Resources::AssetFolder(), assets, fs::copy_options::recursive);
    const fs::path picture = assets / "Sprites" / "ArtsForAsyncLoad" / "PlayerBotGeneralBust.png";
    const glm::ivec3 topLeft(230, 30, 30), topRight(30, 200, 40), bottomLeft(40, 60, 230),
        bottomRight(240, 220, 30);
    ASSERT_TRUE(testing::WriteQuartersPng(picture, 64, 64, {230, 30, 30}, {30, 200, 40}, {40, 60, 230},
                                          {240, 220, 30}));
    _environment = "BOLTSQUAD_ASSETS=" + Quote(assets);
    const auto shot = _dir / "pictured.png";
    const int status = Run("--window 540x960 --frames 60 --seed 7 --stats --screenshot " + Quote(shot));
    const std::string out = ReadAll(_dir / "out.txt");
    ASSERT_EQ(status, 0) << out << ReadAll(_dir / "err.txt");
    EXPECT_NE(out.find("stats: pictures made textures 1"), std::string::npos)
        << "the counter's fighter, once (the windows' leader is not shown yet)\n"
        << out;

    const GridView view = ProjectGrid(_dir, {Width, Height}, {"FightersPortrait"});
    ASSERT_EQ(view.Widgets.size(), 1u);
    const Rect2D r = view.Widgets[0].second;
    ASSERT_GT(r.Width(), 24);
    Image image;
    ASSERT_TRUE(LoadImage(shot, image));
    auto at = [&](float fx, float fy) {
        return image.At(static_cast<int>(r.Min.x + r.Width() * fx),
                        static_cast<int>(r.Min.y + r.Height() * fy));
    };
    EXPECT_LT(Distance(at(0.25f, 0.75f), topLeft), 30) << "top left";
    EXPECT_LT(Distance(at(0.75f, 0.75f), topRight), 30) << "top right";
    EXPECT_LT(Distance(at(0.25f, 0.25f), bottomLeft), 30) << "bottom left";
    EXPECT_LT(Distance(at(0.75f, 0.25f), bottomRight), 30) << "bottom right";
}

// The art tool draws a model on a clear background: the corners of its picture are transparent,
// its middle is the model, opaque.
TEST_F(WindowTest, TheArtToolDrawsAModelOnAClearBackground) {
    if (const std::string missing = NoWindowHere(); !missing.empty()) GTEST_SKIP() << missing;
    const int status = Run("art --root " + Quote(_dir / "art") + " --only PlayerBotLaser --supersample 2");
    ASSERT_EQ(status, 0) << ReadAll(_dir / "out.txt") << ReadAll(_dir / "err.txt");
    const auto file = _dir / "art" / "assets" / "Sprites" / "ArtsForAsyncLoad" / "PlayerBotLaser.png";
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << file;
    std::vector<unsigned char> rgba(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    ASSERT_EQ(w, 256);
    ASSERT_EQ(h, 256);
    auto alpha = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; };
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(alpha(x, y), 0) << x << ", " << y;
    int opaque = 0, redder = 0;
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            if (rgba[i + 3] == 255) ++opaque;
            if (rgba[i + 3] == 255 && rgba[i] > rgba[i + 2] + 40) ++redder;
        }
    EXPECT_GT(opaque, w * h / 16) << "the model fills much of the middle";
    EXPECT_GT(redder, w * h / 40) << "the laser fighter is red";
}

// The ordinary ways a desktop or a terminal asks a program to end (SIGTERM, Ctrl-C, the terminal
// that started it closing) end a played window as closing the window does: the merge made since
// the last save point is saved.
TEST_F(WindowTest, TheSignalsThatEndAProgramEndTheGameWithItsQuitSave) {
    if (const std::string missing = NoWindowHere(); !missing.empty()) GTEST_SKIP() << missing;
    std::ofstream(_dir / "merge.txt")
        << "wait 12\nclick GetFightersButton\nwait 30\nclick GetFightersButton\n"
           "wait 30\npress world -2 1.2 1\nwait 2\nmove world -2 1.2 0\nwait 10\n"
           "release world -2 1.2 0\nwait 10\ndump\nwait 86400s\n";
    const std::pair<int, const char*> signals[] = {
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [signal, name] : signals) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(_dir / "data");
        std::string out;
        const int status = RunThenSignal("--window 540x960 --seed 1 --script " + Quote(_dir / "merge.txt"),
                                         "\"squad\"", signal, out);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find(std::string("quitting on ") + name), std::string::npos) << out;
        ASSERT_FALSE(ReadAll(_dir / "data" / "MainModel.save").empty()) << out;
        const std::size_t fighters = Data<MainModel>::LoadData(_dir / "data").BotModels.Count();
        EXPECT_EQ(fighters, 2u) << "the leader and the merged fighter";
    }
}

// A session recorded in the window replays headless to the same state: a keyboard and controller
// game (a purchase, a merge carried by the grid cursor, the battle steered by the stick) is played
// by a script in a window of another shape than the headless one, recorded, and the recording,
// played with no window, prints the very dumps the window printed, at the same frames.
TEST_F(WindowTest, ARecordedWindowSessionReplaysHeadlessToTheSameDumps) {
    if (const std::string missing = NoWindowHere(); !missing.empty()) GTEST_SKIP() << missing;
    std::ofstream(_dir / "play.txt")
        << "wait 30\nkey down Return\nwait 2\nkey up Return\nwait 20\ndump\n"
           "pad connect\nwait 2\n"
           "pad button Up\nwait 4\npad button Up\nwait 4\n"
           "pad button Left\nwait 4\npad button Left\nwait 4\n"
           "pad button A\nwait 4\npad button Right\nwait 4\npad button A\n"
           "wait 30\ndump\n"
           "key down Down\nwait 2\nkey up Down\nwait 4\n"
           "pad button A\nwait 60\n"
           "pad stick -1 0\nwait 40\npad stick 0.7 -0.2\nwait 30\npad stick 0 0\n"
           "wait 10\ndump\n";
    const auto recording = _dir / "session.txt";
    const int status = Run("--window 600x900 --seed 3 --script " + Quote(_dir / "play.txt") + " --record " +
                           Quote(recording));
    const std::string out = ReadAll(_dir / "out.txt");
    ASSERT_EQ(status, 0) << out << ReadAll(_dir / "err.txt");
    const std::string recorded = ReadAll(recording);
    EXPECT_NE(recorded.find("# seed 3\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("# window 600x900"), std::string::npos) << recorded;

    const std::filesystem::path replayData = _dir / "replay-data";
    const std::string replay = Quote(std::getenv("BOLTSQUAD_BINARY")) + " --headless --seed 3 --data-dir " +
                               Quote(replayData) + " --script " + Quote(recording) + " >" +
                               Quote(_dir / "replay.txt") + " 2>" + Quote(_dir / "replay-err.txt");
    ASSERT_EQ(std::system(replay.c_str()), 0) << ReadAll(_dir / "replay-err.txt");

    // The log holds each run's own lines (the window's driver, the data folder's path); the rest of
    // a dump is the game's state.
    auto dumps = [](const std::string& text) {
        std::vector<nlohmann::json> found;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.front() == '{') {
                nlohmann::json dump = nlohmann::json::parse(line);
                dump.erase("log");
                found.push_back(std::move(dump));
            }
        return found;
    };
    const std::vector<nlohmann::json> played = dumps(out), replayed = dumps(ReadAll(_dir / "replay.txt"));
    ASSERT_EQ(played.size(), 3u) << out;
    EXPECT_EQ(played[1]["squad"].size(), 1u) << "the cursor merged the bought fighter into the leader\n"
                                             << played[1].dump();
    EXPECT_EQ(played[2]["battle"]["phase"], "battle") << played[2].dump();
    // The replay ends with the recording's closing dump, the state the window ended in.
    ASSERT_GE(replayed.size(), played.size()) << ReadAll(_dir / "replay.txt");
    for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(replayed[i], played[i]) << "dump " << i;
}

}  // namespace
}  // namespace boltsquad

namespace boltsquad {
namespace {

class WindowShapeTest : public WindowTest, public ::testing::WithParamInterface<glm::ivec2> {};

// At every window shape the grid lies wholly inside the frame and under no button or bar: so
// the renderer's projection says, and the screenshot shows the tiles' slate where the empty
// cells are (not a button's colour, not the ground's).
TEST_P(WindowShapeTest, TheGridIsInTheFrameAndClearOfTheInterface) {
    if (const std::string missing = NoWindowHere(); !missing.empty()) GTEST_SKIP() << missing;
    const glm::ivec2 size = GetParam();
    const std::string shape = std::to_string(size.x) + "x" + std::to_string(size.y);

    const GridView grid = ProjectGrid(_dir, size);
    ASSERT_EQ(grid.CellCentres.size(), 15u);
    EXPECT_GE(grid.Tiles.Min.x, 0) << shape;
    EXPECT_GE(grid.Tiles.Min.y, 0) << shape;
    EXPECT_LE(grid.Tiles.Max.x, size.x) << shape;
    EXPECT_LE(grid.Tiles.Max.y, size.y) << shape;
    ASSERT_EQ(grid.Widgets.size(), 4u);
    for (const auto& [name, r] : grid.Widgets) {
        const bool overlaps = r.Min.x < grid.Tiles.Max.x && grid.Tiles.Min.x < r.Max.x &&
                              r.Min.y < grid.Tiles.Max.y && grid.Tiles.Min.y < r.Max.y;
        EXPECT_FALSE(overlaps) << shape << ": " << name << " covers the grid";
    }

    std::ofstream(_dir / "shape.txt") << "wait 30\n";
    const auto shot = _dir / "shape.png";
    const int status = Run("--window " + shape + " --frames 40 --seed 7 --script " +
                           Quote(_dir / "shape.txt") + " --screenshot " + Quote(shot));
    ASSERT_EQ(status, 0) << ReadAll(_dir / "err.txt");
    Image image;
    ASSERT_TRUE(LoadImage(shot, image)) << "no screenshot at " << shot;
    ASSERT_EQ(image.W, size.x);
    ASSERT_EQ(image.H, size.y);
    // Every cell but the leader's (1, 0, 0) is empty; its neighbours in the front row may show
    // the leader's shoulders, seen from aside.
    for (std::size_t n = 0; n < grid.CellCentres.size(); ++n) {
        const int i = static_cast<int>(n) / 3, k = static_cast<int>(n) % 3;
        if (k == 0 && i <= 2) continue;
        const glm::ivec2 at(grid.CellBacks[n]);
        const glm::ivec3 c = image.At(at.x, at.y);
        EXPECT_GE(c.z + 4, c.x) << shape << ": cell " << n << " at " << at.x << ", " << at.y
                                << " shows no slate tile: " << c.x << " " << c.y << " " << c.z;
        EXPECT_LT(std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}), 60) << shape << ": cell " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapeTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1280, 720),
                                           glm::ivec2(360, 1000)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace boltsquad
