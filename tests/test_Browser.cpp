// The file browser, used as a person would under a virtual X server by
// drive-browser.sh, over a tree of a few thousand files that the test makes.
// The test lays the browser's page out offscreen over the same tree, as the
// program does, to tell the driver where to click and which colour shows
// each step; then it checks the lines the program wrote and the pictures.
#include "support/ChildProcess.h"
#include "support/ScreenSpots.h"

#include <browser/Browser.h>
#include <common/Picture.h>
#include <gui/Theme.h>
#include <gui/Trace.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

namespace fs = std::filesystem;
using examples::Picture;

// 1 March 2024, 12:00:30 UTC, in seconds since the epoch: each file of a
// directory is a minute after the one before.
constexpr long long FirstChange = 1709294430;

void Write(const fs::path& path, std::size_t bytes, long long minute)
{
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    const auto system = std::chrono::system_clock::time_point(std::chrono::seconds(FirstChange + 60 * minute));
    const auto file = fs::file_time_type::clock::now() +
        std::chrono::duration_cast<fs::file_time_type::duration>(system - std::chrono::system_clock::now());
    fs::last_write_time(path, file);
}

std::string Numbered(const char* prefix, int number, const char* suffix)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%04d%s", prefix, number, suffix);
    return name;
}

// notes.txt and readme.md; alpha with 1,000 files, beta with 2,000 of
// sizes all different, gamma/sub/deep with a few in each.
fs::path MakeTree(const fs::path& root)
{
    fs::remove_all(root);
    fs::create_directories(root / "alpha");
    fs::create_directories(root / "beta");
    fs::create_directories(root / "gamma" / "sub" / "deep");
    Write(root / "notes.txt", 12, 0);
    Write(root / "readme.md", 300, 1);
    for (int file = 0; file < 1000; ++file) {
        Write(root / "alpha" / Numbered("a", file, ".txt"), static_cast<std::size_t>(file % 50), file);
    }
    for (int file = 0; file < 2000; ++file) {
        Write(root / "beta" / Numbered("b", file, ".dat"), static_cast<std::size_t>(file * 7919 % 4096), file);
    }
    for (int file = 1; file <= 5; ++file) {
        Write(root / "gamma" / Numbered("g", file, ".txt"), 10, file);
    }
    for (int file = 1; file <= 3; ++file) {
        Write(root / "gamma" / "sub" / Numbered("s", file, ".txt"), 10, file);
    }
    Write(root / "gamma" / "sub" / "deep" / "d0001.txt", 10, 0);
    return root;
}

// The browser's page laid out offscreen over the test's tree.
class BrowserTest : public ::testing::Test {
protected:
    BrowserTest() { Page.Page().Apply({0, 0, browser::Width, browser::Height}); }
    ~BrowserTest() override { SetTraceOutput(&std::cout); }

    // A spot in a table row's size cell, before its text at the right.
    Spot RowEnd(std::size_t row) const
    {
        const Rectangle cell = Page.Table.CellArea(row, browser::FileTable::Size);
        return {static_cast<int>(cell.Left) + 5, Middle(cell).Y};
    }
    Spot TreeRow(std::size_t row) const
    {
        const Rectangle area = Page.Tree.WidgetOfRow(row)->WindowArea();
        return {static_cast<int>(area.Left) + 8, Middle(area).Y};
    }

    // A tree of each test's own, as CTest may run them at once.
    fs::path Root = MakeTree(fs::path(MOXGUI_TEST_OUTPUT_DIR) / "browser-trees" /
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() / "home");
    std::ostringstream Sink;
    Application App{Application::WithoutTrace};
    browser::Browser Page{App, Root, Sink};
    Theme Light = Theme::Light();
};

TEST_F(BrowserTest, ExpandsSortsFiltersAndSelectsAsAPersonDoes)
{
    // The tree shows the root, expanded: alpha, beta, gamma.
    ASSERT_EQ(Page.Tree.RowCount(), 4u);
    ASSERT_EQ(Page.Tree.Text(3), "gamma");
    const Rectangle gamma = Page.Tree.RowArea(3);
    const float indent = Page.Tree.Indentation();
    const Spot expander{static_cast<int>(gamma.Left + Light.Padding + 1.5F * indent), Middle(gamma).Y};

    // What the steps lead to, worked out on a model of the same directory.
    browser::FileTable beta;
    beta.SetDirectory(Root / "beta");
    beta.Sort(browser::FileTable::Size, SortOrder::Ascending);
    const std::string smallest = beta.FileAt(0).Name;
    beta.Sort(browser::FileTable::Size, SortOrder::Descending);
    const std::string largest = beta.FileAt(0).Name;
    beta.SetFilter("b01");
    const std::string activated = beta.FileAt(4).Name;

    const Rectangle header = Page.Table.HeaderArea();
    const Rectangle sizeTitle = Page.Table.CellArea(0, browser::FileTable::Size);
    const Spot title{Middle(sizeTitle).X, Middle(header).Y};
    std::ostringstream places;
    const auto put = [&places](const char* name, Spot spot, const std::string& colour = "") {
        places << name << "=(" << spot.X << " " << spot.Y << (colour.empty() ? "" : " " + colour) << ")\n";
    };
    put("gamma_expander", expander);
    put("gamma_row", TreeRow(3));
    put("beta_row", TreeRow(2));
    put("size_title", title);
    put("filter_field", Middle(Page.Filter.Area()));
    const auto nameOf = [&](std::size_t row) { return Middle(Page.Table.CellArea(row, browser::FileTable::Name)); };
    put("table_row0", nameOf(0));
    put("table_row1", nameOf(1));
    put("table_row4", nameOf(4));
    put("probe_five", RowEnd(2), Channels(Light.Highlight));
    put("probe_all", RowEnd(8), Channels(Light.Highlight));
    put("probe_last", RowEnd(0), Channels(Light.Base));
    put("rest", Middle(Page.Status.Area()));
    places << "smallest=" << smallest << "\nlargest=" << largest << "\nactivated=" << activated << "\n";

    const std::string out = MOXGUI_TEST_OUTPUT_DIR;
    const std::string placesFile = out + "/browser-places.sh";
    std::ofstream(placesFile) << places.str();
    const std::string shots = out + "/browser-steps";
    ASSERT_EQ(RunProgram("/bin/mkdir", {"-p", shots}).ExitStatus, 0);
    const std::string screenshot = out + "/browser.png";
    const std::string log = out + "/browser.log";
    const RunResult run =
        RunProgram(MOXGUI_DRIVE_BROWSER,
                   {MOXGUI_BROWSER_PATH, MOXGUI_CLOSE_WINDOW_PATH, Root.string(), placesFile, shots, screenshot, log});
    ASSERT_EQ(run.ExitStatus, 0) << "drive-browser.sh failed; its messages are above";

    EXPECT_EQ(ReadLines(log),
              (std::vector<std::string>{
                  "Directory .: 2 files",
                  "Expanded gamma",
                  "Directory gamma: 5 files",
                  "Directory gamma/sub: 3 files",
                  "Expanded gamma/sub",
                  "Directory gamma/sub/deep: 1 file",
                  "Directory gamma/sub: 3 files",
                  "Directory beta: 2000 files",
                  "Sorted Size ascending, first " + smallest,
                  "Sorted Size descending, first " + largest,
                  "Filter b: 2000 files",
                  "Filter b0: 1000 files",
                  "Filter b01: 100 files",
                  "Selected 1",
                  "Selected 5",
                  "Selected 100",
                  "Selected 1",
                  "Selected 2",
                  "Selected 3",
                  "Selected 4",
                  "Activated " + activated,
              }));

    const Picture five = examples::ReadPng(shots + "/five.png");
    for (std::size_t row = 0; row < 5; ++row) {
        EXPECT_EQ(ColourAt(five, RowEnd(row)), Light.Highlight) << "row " << row << " of the first five";
    }
    EXPECT_EQ(ColourAt(five, RowEnd(5)), Light.Base);
    const Picture all = examples::ReadPng(shots + "/all.png");
    for (std::size_t row = 0; row < 12; ++row) {
        EXPECT_EQ(ColourAt(all, RowEnd(row)), Light.Highlight) << "row " << row << " of all";
    }
    const Picture last = examples::ReadPng(screenshot);
    ASSERT_EQ(last.Width, browser::Width);
    ASSERT_EQ(last.Height, browser::Height);
    EXPECT_EQ(ColourAt(last, RowEnd(0)), Light.Base);
    for (std::size_t row = 1; row < 5; ++row) {
        EXPECT_EQ(ColourAt(last, RowEnd(row)), Light.Highlight) << "row " << row << " of the last four";
    }
    EXPECT_EQ(ColourAt(last, RowEnd(5)), Light.Base);
    EXPECT_EQ(ColourAt(last, {static_cast<int>(header.Left) + 3, static_cast<int>(header.Top) + 3}), Light.Button);
    const Rectangle betaRow = Page.Tree.RowArea(2);
    EXPECT_EQ(ColourAt(last, {static_cast<int>(betaRow.Right) - 4, Middle(betaRow).Y}), Light.Highlight)
        << "the tree's current directory";
    bool indicator = false;
    for (int x = static_cast<int>(sizeTitle.Right) - 16; x < static_cast<int>(sizeTitle.Right) - 2; ++x) {
        for (int y = static_cast<int>(header.Top); y < static_cast<int>(header.Bottom); ++y) {
            indicator = indicator || ColourAt(last, {x, y}) == Light.Text;
        }
    }
    EXPECT_TRUE(indicator) << "the sort indicator beside Size";
}

// The README's picture is the browser at the end of its test.
TEST_F(BrowserTest, TheCommittedScreenshotIsTheBrowserAtTheEndOfItsTest)
{
    const Picture picture = examples::ReadPng(MOXGUI_COMMITTED_SCREENSHOT);
    ASSERT_EQ(picture.Width, browser::Width);
    ASSERT_EQ(picture.Height, browser::Height);
    EXPECT_EQ(ColourAt(picture, {2, 2}), Light.Window);
    EXPECT_EQ(ColourAt(picture, RowEnd(0)), Light.Base);
    EXPECT_EQ(ColourAt(picture, RowEnd(3)), Light.Highlight);
    const Rectangle betaRow = Page.Tree.RowArea(2);
    EXPECT_EQ(ColourAt(picture, {static_cast<int>(betaRow.Right) - 4, Middle(betaRow).Y}), Light.Highlight);
}

}  // namespace
}  // namespace mox::GUI::Testing
