// The text sheet of the README: the program must draw the committed picture
// pixel for pixel, and the picture must show every text in every panel,
// the emoji in colour, and at 2x text twice the size of 1x.
#include "support/ChildProcess.h"
#include "support/Fonts.h"

#include <common/Picture.h>
#include <gui/Theme.h>
#include <textsheet/Sheet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace mox::GUI::Testing {
namespace {

using examples::Picture;
using examples::ReadPng;

// GTEST_SKIP marks the running test as skipped but returns from this helper alone, so a caller
// must check IsSkipped() afterwards and return itself.
void RequireTheSheetsFonts()
{
    for (const auto& [path, package] : {std::pair{Fonts::NotoColorEmoji, "fonts-noto-color-emoji"},
                                        std::pair{Fonts::WenQuanYiZenHei, "fonts-wqy-zenhei"}}) {
        if (!Fonts::Installed(path)) {
            GTEST_SKIP() << "needs " << path << " from " << package << " (scripts/install-deps.sh)";
        }
    }
}

TEST(TextSheetTest, RedrawsTheCommittedPicture)
{
    RequireTheSheetsFonts();
    if (::testing::Test::IsSkipped()) {
        return;
    }
    const std::string output = std::string(MOXGUI_TEST_OUTPUT_DIR) + "/text.png";
    const RunResult run = RunProgram(MOXGUI_TEXT_SHEET_PATH, {output});
    // Stops here on failure, since a text.png left by an earlier run could otherwise be read as
    // this run's drawing.
    ASSERT_EQ(run.ExitStatus, 0) << run.Output;
    const Picture drawn = ReadPng(output);
    const Picture committed = ReadPng(MOXGUI_COMMITTED_PICTURE);
    EXPECT_EQ(drawn.Width, committed.Width);
    EXPECT_EQ(drawn.Height, committed.Height);
    // Compared as one bool, so that a mismatch prints the hint and not the pixel data.
    EXPECT_TRUE(drawn.Rgba == committed.Rgba) << "regenerate docs/text.png with mox-gui-text-sheet";
}

// What one row of one panel holds: pixels off the theme's window colour,
// and of those the ones in colour (text of either theme is grey on grey).
struct RowInk {
    int Ink = 0;
    int Coloured = 0;
};

// The row's area is in unscaled panel units: each edge is multiplied by the scale, cut to a whole
// pixel and moved by the panel's origin. A left edge of 10 starts at panel.X + 20 in a 2x panel.
// The right and bottom edges are left out.
RowInk InkOf(const Picture& picture, const textsheet::Panel& panel, std::size_t row, examples::Colour window)
{
    const std::array<float, 4> area = textsheet::RowArea(row);
    RowInk ink;
    for (int y = static_cast<int>(area[1] * panel.Scale); y < static_cast<int>(area[3] * panel.Scale); ++y) {
        for (int x = static_cast<int>(area[0] * panel.Scale); x < static_cast<int>(area[2] * panel.Scale); ++x) {
            const examples::Colour pixel = picture.At(panel.X + x, panel.Y + y);
            if (pixel == window) {
                continue;
            }
            ++ink.Ink;
            // The largest gap between two channels tells colour from grey: (200, 120, 60) has 140
            // and counts, (90, 92, 96) has 6 and does not.
            const int spread = std::max({std::abs(pixel.Red - pixel.Green), std::abs(pixel.Green - pixel.Blue),
                                         std::abs(pixel.Red - pixel.Blue)});
            ink.Coloured += spread > 40 ? 1 : 0;
        }
    }
    return ink;
}

TEST(TextSheetTest, CommittedPictureShowsEveryTextInEveryPanel)
{
    const Picture picture = ReadPng(MOXGUI_COMMITTED_PICTURE);
    // The panels' coordinates hold only for a sheet of this size, so no pixel is looked up in any
    // other.
    ASSERT_EQ(picture.Width, textsheet::Width);
    ASSERT_EQ(picture.Height, textsheet::Height);
    const std::size_t emoji = textsheet::Samples.size() - 1;
    ASSERT_EQ(std::string(textsheet::Samples[emoji].Name), "emoji");
    for (const textsheet::Panel& panel : textsheet::Panels) {
        const Colour theme = panel.Dark ? Theme::Dark().Window : Theme::Light().Window;
        const examples::Colour window{theme.Red, theme.Green, theme.Blue};
        // InkOf counts whatever differs from this colour. With a wrong window colour the bare
        // background would pass for ink.
        EXPECT_EQ(picture.At(panel.X + 1, panel.Y + 1), window);
        for (std::size_t row = 0; row < textsheet::Samples.size(); ++row) {
            const RowInk ink = InkOf(picture, panel, row, window);
            const float pixels = panel.Scale * panel.Scale;
            const std::string where = std::string(textsheet::Samples[row].Name) + (panel.Dark ? ", dark" : ", light") +
                " at " + std::to_string(panel.Scale);
            // The least ink grows with the area: over 150 pixels at 1x, over 600 at 2x.
            EXPECT_GT(ink.Ink, 150 * pixels) << where;
            if (row == emoji) {
                EXPECT_GT(ink.Coloured, 150 * pixels) << where;
            } else {
                EXPECT_EQ(ink.Coloured, 0) << where;
            }
            if (panel.Scale == 2) {
                // Relies on the order of Panels: the light 1x panel at 0, the dark one at 1.
                const textsheet::Panel& single = textsheet::Panels[panel.Dark ? 1 : 0];
                const float ratio =
                    static_cast<float>(ink.Ink) / static_cast<float>(InkOf(picture, single, row, window).Ink);
                // Twice the size covers about four times the pixels, with room for blended edges:
                // 400 at 1x needs between 1000 and 2000 here. An empty 1x row fails the upper
                // bound.
                EXPECT_GT(ratio, 2.5F) << where << ": twice the size of the 1x panel's";
                EXPECT_LT(ratio, 5.0F) << where;
            }
        }
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
