/*
 * Loads small generated PNG files through a resource loader and checks when each image gets its
 * picture, which names are refused, and that a stopped loader leaves nothing running. The fixture
 * points the global asset folder at a temporary one; each test then builds a loader with its
 * images and steps the engine by hand, so times come from the engine's clock. The loader's fields
 * have to be filled before the first step, because the expected times count from that frame.
 */
#include "screens/resource_loader.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/ui/ui.h"
#include "support/picture_files.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

namespace fs = std::filesystem;
// A step that divides the loader's times evenly, so each lands on a frame.
constexpr float Dt = 0.01f;

// An asset folder with three pictures in the loader's folder, and a scene of images on a canvas.
class ResourceLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path folder = _assets.Path() / ResourceLoader::ARTS_FOR_LOAD_PATH;
        ASSERT_TRUE(testing::WritePlainPng(folder / "Red.png", 4, 4, {255, 0, 0}));
        ASSERT_TRUE(testing::WritePlainPng(folder / "Green.png", 4, 4, {0, 255, 0}));
        ASSERT_TRUE(testing::WritePlainPng(folder / "Blue.png", 4, 4, {0, 0, 255}));
        // A valid picture two folders above the loader's own, so "../../Outside" points at a file
        // that exists: an image left without a picture then shows a refusal, not a missing file.
        ASSERT_TRUE(testing::WritePlainPng(_assets.Path() / "Outside.png", 4, 4, {9, 9, 9}));
        Resources::SetAssetFolder(_assets.Path());
        _canvas = &CreateObject(engine, "Canvas");
        _canvas->AddComponent<Canvas>();
    }
    // The asset folder is set without an engine and so outlasts the fixture; clearing it keeps a
    // later test from looking in this test's folder.
    void TearDown() override { Resources::SetAssetFolder({}); }

    // A loader over one new image per name, each image showing its fallback shape.
    ResourceLoader& MakeLoader(const std::vector<std::string>& names, float delay) {
        ResourceLoader& loader = CreateObject(engine, "Loader").AddComponent<ResourceLoader>();
        loader._delay = delay;
        for (const std::string& name : names) {
            SceneObject& object = CreateObject(engine, "Image" + std::to_string(_images.size()), _canvas);
            object.AddComponent<UiRect>();
            _images.push_back(&object.AddComponent<Image>("Disc"));
            // _images starts empty, so item i of the loader is image i and the tests can compare
            // by index.
            loader.Items.push_back({_images.back(), name});
        }
        return loader;
    }

    // Steps frames for `seconds` after the loader's first frame and answers, per image, the time
    // from that first frame at which its picture was set (none for one never set).
    std::vector<std::optional<float>> SetTimes(float seconds) {
        engine.Step(Dt);  // the loader's first frame
        const double first = engine.Time().Time;
        std::vector<std::optional<float>> times(_images.size());
        while (engine.Time().Time - first < seconds) {
            engine.Step(Dt);
            // The first frame that shows a picture fixes its time. _alive is read before the
            // pointer, because a destroyed image must not be dereferenced.
            for (std::size_t i = 0; i < _images.size(); ++i)
                if (!times[i] && _alive[i] && _images[i]->Picture)
                    times[i] = static_cast<float>(engine.Time().Time - first);
        }
        return times;
    }

    testing::TemporaryDataFolder _assets{"boltsquad-loader"};
    Engine engine;
    SceneObject* _canvas = nullptr;
    std::vector<Image*> _images;
    // Parallel to _images, but MakeLoader leaves it alone: a test has to assign it before SetTimes
    // indexes it.
    std::vector<bool> _alive;
};

struct LoadCase {
    const char* Name;
    std::vector<std::string> SpriteNames;
    float Delay;
    std::vector<int> GoneImages;                 // destroyed before the loading starts
    std::vector<std::optional<float>> Expected;  // seconds after the first frame; none: no picture
    // Texts that must occur in the log, not a full list: the case with four refused names lists
    // two.
    std::vector<std::string> Warnings;
};

class ResourceLoaderCaseTest : public ResourceLoaderTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ResourceLoaderCaseTest, SetsEachPictureInTurn) {
    const LoadCase& c = GetParam();
    LogCapture log;
    ResourceLoader& loader = MakeLoader(c.SpriteNames, c.Delay);
    _alive.assign(_images.size(), true);
    for (int gone : c.GoneImages) {
        Destroy(_images[gone]->Object());
        _alive[gone] = false;
    }
    // Two seconds reach well beyond the latest expected picture at 0.95 s, so an empty time means
    // the picture never came, and the loader must be finished by then.
    const std::vector<std::optional<float>> times = SetTimes(2);
    ASSERT_EQ(times.size(), c.Expected.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (!c.Expected[i]) {
            EXPECT_FALSE(times[i]) << "item " << i << " has no picture";
            if (_alive[i]) {
                EXPECT_EQ(_images[i]->Sprite, "Disc") << "and keeps its shape";
            }
            continue;
        }
        ASSERT_TRUE(times[i]) << "item " << i;
        // A frame and a half, 0.015 s, leaves room for a picture seen one frame late plus
        // rounding, yet stays far below the 0.1 s between items.
        EXPECT_NEAR(*times[i], *c.Expected[i], Dt * 1.5f) << "item " << i;
    }
    EXPECT_TRUE(loader.Finished());
    for (const std::string& warning : c.Warnings) EXPECT_TRUE(log.Contains(warning)) << warning;
}

// Item i is due at 0.2 + i * Delay seconds: with 0.25 the fourth comes at 0.2 + 3 * 0.25 = 0.95.
// An item that fails still uses up its turn, so after four refused names "Blue" comes at 0.2 + 4 *
// 0.1 = 0.6.
INSTANTIATE_TEST_SUITE_P(
    Items, ResourceLoaderCaseTest,
    ::testing::Values(
        LoadCase{"EmptyListEndsAtOnce", {}, 0.1f, {}, {}, {}},
        LoadCase{
            "OneEveryDelayFromTheStartDelay", {"Red", "Green", "Blue"}, 0.1f, {}, {0.2f, 0.3f, 0.4f}, {}},
        LoadCase{"TheLastAtStartPlusDelays",
                 {"Red", "Green", "Blue", "Red"},
                 0.25f,
                 {},
                 {0.2f, 0.45f, 0.7f, 0.95f},
                 {}},
        LoadCase{"AMissingNameLeavesNoPictureAndGoesOn",
                 {"Red", "Nothing", "Blue"},
                 0.1f,
                 {},
                 {0.2f, std::nullopt, 0.4f},
                 {"no picture at \"Sprites/ArtsForAsyncLoad/Nothing\""}},
        LoadCase{"AGoneImageIsSkipped",
                 {"Red", "Green", "Blue"},
                 0.1f,
                 {1},
                 {0.2f, std::nullopt, 0.4f},
                 {"the image of item 1 (\"Green\") is gone; skipped"}},
        LoadCase{
            "NamesLeavingTheFolderAreRefused",
            {"../../Outside", "/etc/passwd", "Sub\\..\\Outside", "", "Blue"},
            0.1f,
            {},
            {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.6f},
            {"refusing the picture name \"../../Outside\"", "refusing the picture name \"/etc/passwd\""}}),
    [](const auto& info) { return std::string(info.param.Name); });

// How the loading ends before its last item: the loader disabled, its object deactivated or
// destroyed, 0.35 s after its first frame (after the first two pictures).
enum class Stop { Disable, Deactivate, Destroy };

class ResourceLoaderStopTest : public ResourceLoaderTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(ResourceLoaderStopTest, StopsTheLoadingWhereItIs) {
    ResourceLoader& loader = MakeLoader({"Red", "Green", "Blue"}, 0.1f);
    _alive.assign(3, true);
    engine.Step(Dt);
    // The pictures are due at 0.2, 0.3 and 0.4 s, so the stop falls between the second and the
    // third.
    engine.StepSeconds(0.35f, Dt);
    ASSERT_TRUE(_images[0]->Picture);
    ASSERT_TRUE(_images[1]->Picture);
    switch (GetParam()) {
        case Stop::Disable: loader.SetEnabled(false); break;
        case Stop::Deactivate: loader.Object().SetActive(false); break;
        case Stop::Destroy: Destroy(loader.Object()); break;
    }
    engine.StepSeconds(1, Dt);
    EXPECT_FALSE(_images[2]->Picture) << "the third picture never comes";
    EXPECT_EQ(engine.Routines().Count(), 0u) << "nothing is left running";
}

INSTANTIATE_TEST_SUITE_P(Loader, ResourceLoaderStopTest,
                         ::testing::Values(Stop::Disable, Stop::Deactivate, Stop::Destroy));

TEST_F(ResourceLoaderTest, ImagesOfOnePictureShareIt) {
    MakeLoader({"Red", "Red"}, 0.1f);
    engine.StepSeconds(0.5f, Dt);
    ASSERT_TRUE(_images[0]->Picture);
    // Compares the pointers, not the pixels: both images must hold the same loaded picture.
    EXPECT_EQ(_images[0]->Picture, _images[1]->Picture);
    EXPECT_EQ(_images[0]->Picture->Width, 4);
}

}  // namespace
}  // namespace boltsquad
