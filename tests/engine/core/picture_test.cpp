/*
 * Writes small PNG files into a temporary asset folder and checks what loading them by path gives
 * back. The fixture points the shared asset folder at its own directory and builds file names by
 * adding ".png" to the path that the loader is given. The first tests cover pixels, sharing and
 * reloading; the parameterised one runs through paths that must yield no picture and exactly one
 * warning.
 */
#include "engine/core/picture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "support/picture_files.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

namespace fs = std::filesystem;
using testing::Rgba;

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetAssetFolder(_folder.Path()); }
    // The asset folder is set for the whole process, so it is reset here, before _folder is
    // destroyed; a later test would otherwise inherit this directory.
    void TearDown() override { Resources::SetAssetFolder({}); }
    fs::path File(const std::string& path) const { return _folder.Path() / (path + ".png"); }

    testing::TemporaryDataFolder _folder{"boltsquad-pictures"};
};

TEST_F(PictureTest, APictureKnowsItsSizeAndItsPixelsFromTheTop) {
    ASSERT_TRUE(testing::WriteQuartersPng(File("Sprites/Quarters"), 6, 4, {255, 0, 0}, {0, 255, 0},
                                          {0, 0, 255}, {255, 255, 255, 128}));
    const PictureRef picture = Resources::LoadPicture("Sprites/Quarters");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Path, "Sprites/Quarters");
    EXPECT_EQ(picture->Width, 6);
    EXPECT_EQ(picture->Height, 4);
    // Four bytes a pixel with no row padding: 6 * 4 * 4 = 96.
    ASSERT_EQ(picture->Pixels.size(), 6u * 4u * 4u);
    // At packs red into the highest byte and alpha into the lowest, so opaque red reads 0xFF0000FF
    // and an alpha of 128 ends in 80.
    EXPECT_EQ(picture->At(0, 0), 0xFF0000FFu) << "top left";
    EXPECT_EQ(picture->At(5, 0), 0x00FF00FFu) << "top right";
    EXPECT_EQ(picture->At(0, 3), 0x0000FFFFu) << "bottom left";
    EXPECT_EQ(picture->At(5, 3), 0xFFFFFF80u) << "bottom right keeps its alpha unpremultiplied";
}

TEST_F(PictureTest, LoadsShareOneCopyUntilTheFileChanges) {
    ASSERT_TRUE(testing::WritePlainPng(File("Icon"), 2, 2, {10, 20, 30}));
    const PictureRef first = Resources::LoadPicture("Icon");
    ASSERT_TRUE(first);
    EXPECT_EQ(Resources::LoadPicture("Icon"), first) << "read once";

    ASSERT_TRUE(testing::WritePlainPng(File("Icon"), 3, 1, {40, 50, 60}));
    // Two writes in quick succession can get the same timestamp on a coarse clock, so the time is
    // pushed on by two seconds to make the change visible.
    fs::last_write_time(File("Icon"), fs::last_write_time(File("Icon")) + std::chrono::seconds(2));
    const PictureRef changed = Resources::LoadPicture("Icon");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->Width, 3);
    EXPECT_EQ(first->Width, 2) << "what an image holds stays as it was";
}

TEST_F(PictureTest, AMendedFileIsReadOnTheNextLoad) {
    LogCapture log;
    testing::WriteTextFile(File("Later"), "not yet");
    EXPECT_FALSE(Resources::LoadPicture("Later"));
    ASSERT_TRUE(testing::WritePlainPng(File("Later"), 1, 1, {1, 2, 3}));
    // The failed load must not be remembered for good: once the file has a new time and valid
    // content, the same path has to load.
    fs::last_write_time(File("Later"), fs::last_write_time(File("Later")) + std::chrono::seconds(2));
    EXPECT_TRUE(Resources::LoadPicture("Later"));
}

// Every refusal answers none with one warning naming the path and saying why.
struct Refusal {
    const char* Name;
    std::string Path;
    // A part of the warning that tells this refusal from the others, not the whole line.
    const char* Says;
};

class PictureRefusalTest : public PictureTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PictureRefusalTest, AnswersNoneWithOneClearLine) {
    // Files that are there but are no pictures.
    testing::WriteTextFile(File("Text"), "a text, not a picture");
    ASSERT_TRUE(testing::WritePlainPng(File("Whole"), 8, 8, {200, 100, 50}));
    std::ifstream whole(File("Whole"), std::ios::binary);
    std::stringstream bytes;
    bytes << whole.rdbuf();
    // Half of a valid PNG still begins like one, so this case gets past a look at the first bytes
    // and fails only in decoding.
    testing::WriteTextFile(File("Cut"), bytes.str().substr(0, bytes.str().size() / 2));
    testing::WriteTextFile(File("Empty"), "");
    // Creates a directory called "Folder.png": the name exists, but there are no bytes to read.
    fs::create_directories(File("Folder"));

    // The capture starts after the files are written, so the single line expected below can only
    // come from the load.
    LogCapture log;
    EXPECT_FALSE(Resources::LoadPicture(GetParam().Path));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].Text.find(GetParam().Says), std::string::npos) << log.Lines()[0].Text;
    EXPECT_NE(log.Lines()[0].Text.find("\"" + GetParam().Path + "\""), std::string::npos) << "names the path";
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureRefusalTest,
                         ::testing::Values(Refusal{"Missing", "Sprites/Nothing", "no picture at"},
                                           Refusal{"Unreadable", "Folder", "cannot be read"},
                                           Refusal{"Text", "Text", "is not a picture"},
                                           Refusal{"Damaged", "Cut", "is not a picture"},
                                           Refusal{"Empty", "Empty", "is not a picture"},
                                           Refusal{"LeavesTheFolder", "Sprites/../../secret",
                                                   "refusing the asset path"},
                                           Refusal{"Absolute", "/etc/passwd", "refusing the asset path"},
                                           Refusal{"EmptyPath", "", "refusing the asset path"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace boltsquad
