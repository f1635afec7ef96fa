#include "backend/screen_notice.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "backend/font_atlas.h"
#include "backend/frame_stats.h"
#include "engine/core/resources.h"

namespace boltsquad {
namespace {

// The F12 confirmation shows the file's name for a fixed number of frames, then goes; a second
// screenshot shows its own name from the start.
TEST(ScreenNoticeTest, TheScreenshotsNameShowsForAMomentThenGoes) {
    ScreenNotice notice;
    EXPECT_TRUE(notice.Tick().empty());
    notice.Show(ScreenNotice::ForScreenshot("screenshot-20261224-010203.png", true));
    for (int n = 0; n < ScreenNotice::ShownFrames; ++n) {
        const auto lines = notice.Tick();
        ASSERT_EQ(lines.size(), 2u) << "frame " << n;
        EXPECT_EQ(lines[1], "screenshot-20261224-010203.png");
    }
    EXPECT_TRUE(notice.Tick().empty());
    notice.Show(ScreenNotice::ForScreenshot("b.png", true));
    notice.Tick();
    notice.Show(ScreenNotice::ForScreenshot("c.png", false));
    EXPECT_EQ(notice.Tick().front(), "Screenshot not saved");
}

// The F3 panel and the confirmation fit a 360-pixel-wide window at their full size (15
// pixels, inside the panels' margins), even with the widest figures.
TEST(ScreenNoticeTest, TheFramePanelAndTheNoticeFitANarrowWindow) {
    FontAtlas font;
    ASSERT_TRUE(font.Open(Resources::AssetFolder() / "fonts" / "DejaVuSans-Bold.ttf"));
    FrameStats stats;
    stats.Add({999.99, 999.99, 999.99, 999.99, 999.99, 99999, 99999});
    auto widest = [&](const std::vector<std::string>& lines, float size) {
        TextSettings settings;
        settings.PixelSize = size;
        float width = 0;
        for (const std::string& line : lines) width = std::max(width, font.Layout(line, settings).Size.x);
        return width;
    };
    EXPECT_LE(widest(stats.OverlayLines(), 15), 360 - 24);
    EXPECT_LE(widest(ScreenNotice::ForScreenshot("screenshot-20261224-010203-2.png", true), 15), 360 - 40);
}

}  // namespace
}  // namespace boltsquad
