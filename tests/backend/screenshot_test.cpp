/*
 * Checks how a GL pixel buffer becomes a PNG on disk and how a screenshot gets a name that is
 * still free. Each test works in its own temporary folder, removed before and after it.
 * ScreenshotPath's answer depends on what the folder already holds, so the naming tests put a file
 * or a link at the first name before asking again with the same time.
 */
#include "backend/screenshot.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "engine/core/log.h"

namespace boltsquad {
namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests of this fixture running at once don't
        // delete each other's files.
        _folder = std::filesystem::temp_directory_path() /
                  ("boltsquad-shots-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run left. The folder is not created here: a test that needs
        // it beforehand makes it.
        std::filesystem::remove_all(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }
    std::filesystem::path _folder;
};

TEST_F(ScreenshotTest, WritesTheRowsTopDownWithOpaqueAlpha) {
    // Two rows as GL reads them, bottom first: a red bottom row and a translucent blue top row.
    const std::vector<std::uint8_t> rgba = {255, 0, 0,   255, 255, 0, 0,   255,  //
                                            0,   0, 255, 10,  0,   0, 255, 10};
    // Neither folder exists yet, so WritePng has to create both levels.
    const auto file = _folder / "nested" / "shot.png";
    ASSERT_TRUE(WritePng(file, 2, 2, rgba));
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // A row is 2 pixels of 4 bytes, so bytes 0 to 7 are the top row and byte 8 is the red of the
    // bottom left pixel. Byte 3 was 10 in the input.
    EXPECT_EQ(pixels[2], 255) << "the top row is blue";
    EXPECT_EQ(pixels[3], 255) << "alpha is opaque";
    EXPECT_EQ(pixels[8], 255) << "the bottom row is red";
    stbi_image_free(pixels);
}

TEST_F(ScreenshotTest, RefusesAnImageOfTheWrongSize) {
    LogCapture log;
    // A 4 by 4 image needs 64 bytes, not 10.
    EXPECT_FALSE(WritePng(_folder / "bad.png", 4, 4, std::vector<std::uint8_t>(10)));
    // Here the buffer does match the size, so the zero size itself must be refused.
    EXPECT_FALSE(WritePng(_folder / "empty.png", 0, 0, {}));
    EXPECT_TRUE(log.Contains("bad.png"));
    EXPECT_FALSE(std::filesystem::exists(_folder / "bad.png"));
}

TEST_F(ScreenshotTest, NamesSayWhenAndNeverOverwrite) {
    std::filesystem::create_directories(_folder);
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so month 4 is May, the "05" in the name.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 4;
    when.tm_mday = 3;
    when.tm_hour = 14;
    when.tm_min = 5;
    when.tm_sec = 9;
    // A negative value lets mktime work out daylight saving, so the local time stays 14:05:09 in
    // any time zone.
    when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);
    const auto first = ScreenshotPath(_folder, t);
    EXPECT_EQ(first.filename(), "screenshot-20240503-140509.png");
    // The name is taken only once the file exists; without this write the second call would have
    // no reason to add "-2".
    ASSERT_TRUE(WritePng(first, 1, 1, {1, 2, 3, 4}));
    const auto second = ScreenshotPath(_folder, t);
    EXPECT_EQ(second.filename(), "screenshot-20240503-140509-2.png");
}

// A link planted at a screenshot's name (dangling, or to a file) is never written through, and
// the next F12 name passes it by.
TEST_F(ScreenshotTest, NeverWritesThroughALinkAtItsName) {
    std::filesystem::create_directories(_folder);
    const std::time_t t = 1700000000;
    const auto name = ScreenshotPath(_folder, t);
    // The target doesn't exist, so a check that follows links would take this name for free.
    std::filesystem::create_symlink(_folder / "created-elsewhere", name);
    LogCapture log;
    EXPECT_FALSE(WritePng(name, 1, 1, {1, 2, 3, 4}));
    EXPECT_FALSE(std::filesystem::exists(_folder / "created-elsewhere"));
    EXPECT_TRUE(log.Contains("it is a link, not a file"));
    const auto next = ScreenshotPath(_folder, t);
    EXPECT_NE(next, name);
    EXPECT_TRUE(WritePng(next, 1, 1, {1, 2, 3, 4}));
}

}  // namespace
}  // namespace boltsquad
