// Starts the real game binary in a window under a virtual X server, plays a scripted drag of the
// leader from its cell to another, and checks the screenshot and the final state it reports.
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

#include "content/content.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "squad/grid_place.h"
#include "squad/next_grid.h"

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
    glm::ivec3 ClearColour{0};
};

GridView ProjectGrid(const std::filesystem::path& dataFolder) {
    GridView view;
    LogCapture quiet;
    DataFolder::Set(dataFolder / "probe");
    {
        Engine engine;
        RegisterContent();
        Screen::SetSize(Width, Height);
        engine.LoadScene(GameSceneIndex);
        engine.StepFrames(15);
        const Camera* camera = Camera::Main();
        const NextGrid* grid = InstanceOf<NextGrid>();
        if (camera && grid) {
            view.ClearColour = glm::ivec3(glm::vec3(camera->BackgroundColour) * 255.0f + 0.5f);
            for (const auto& plane : grid->GridPointPositions())
                for (const auto& row : plane)
                    for (const auto& cell : row)
                        if (const GridPlace* place = cell.Get())
                            view.CellCentres.push_back(
                                glm::vec2(camera->WorldToScreenPoint(place->Object().Position())));
        }
    }
    DataFolder::Set({});
    return view;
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
        const std::string command = "ASAN_OPTIONS=" + asanOptions +
                                    " timeout 300 xvfb-run -a -s '-screen 0 1280x1024x24' " + Quote(binary) +
                                    " " + arguments + " --data-dir " + Quote(_dir / "data") + " >" +
                                    Quote(_dir / "out.txt") + " 2>" + Quote(_dir / "err.txt");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path _dir;
};

TEST_F(WindowTest, ScriptedDragMovesTheLeaderAndTheScreenshotShowsTheGrid) {
    if (!OnPath("xvfb-run"))
        GTEST_SKIP()
            << "xvfb-run is not installed (scripts/install-deps installs it); the window is not tested";
    if (!std::getenv("BOLTSQUAD_BINARY"))
        GTEST_SKIP() << "BOLTSQUAD_BINARY is not set; run this test through ctest";
    if (Run("--has-window") != 0)
        GTEST_SKIP() << "no OpenGL 3.3 window under Xvfb here (is libgl1-mesa-dri installed?): "
                     << ReadAll(_dir / "err.txt");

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

}  // namespace
}  // namespace boltsquad
