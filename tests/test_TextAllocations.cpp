// A frame of labels that did not change must not touch the heap, nor shape
// nor rasterise anything; a changed text lays out again, its glyphs already
// rasterised.
#include "support/FailingAllocator.h"
#include "support/Fonts.h"

#include <gui/Application.h>
#include <gui/GlyphAtlas.h>
#include <gui/Label.h>
#include <gui/Plot.h>
#include <gui/TextEdit.h>
#include <gui/TextField.h>
#include <gui/Trace.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <list>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

TEST(TextAllocationTest, AFrameOfUnchangedLabelsAllocatesShapesAndRasterisesNothing)
{
    SetTraceOutput(nullptr);
    // No context is current, so the OpenGL calls end in the dispatch layer's
    // stubs: what is counted is the toolkit's own, not the driver's (whose
    // compiler allocates during llvmpipe's first frames, through the global
    // operator new too).
    Application app;
    const Font font = Font::Load(Fonts::DejaVuSans, 14);
    std::list<Label> labels;
    for (const char* text :
         {"Plain text", "office \u05e9\u05dc\u05d5\u05dd", "\u0915\u094d\u0937 \u4e2d", "elided far past its width"}) {
        labels.emplace_back(
            app, Rectangle(0, static_cast<float>(labels.size()) * 20, 100, 20 + static_cast<float>(labels.size()) * 20),
            0, text, font);
    }
    app.Wait();
    Implementation::GlyphAtlas& atlas = Implementation::GlyphAtlas::Of(app);
    const std::size_t rasterised = atlas.RasterisedCount();
    std::list<std::uint64_t> layouts;
    for (const Label& label : labels) {
        layouts.push_back(label.Layout().Identity());
    }

    const std::size_t before = AllocationCount();
    app.Wait();
    app.Wait();
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(atlas.RasterisedCount(), rasterised);
    auto layout = layouts.begin();
    for (const Label& label : labels) {
        EXPECT_EQ(label.Layout().Identity(), *layout++) << label.Text();
    }

    labels.front().SetText("Plain text.");
    app.Wait();
    EXPECT_NE(labels.front().Layout().Identity(), layouts.front());
    EXPECT_EQ(atlas.RasterisedCount(), rasterised + 1) << "only the full stop is new";
    SetTraceOutput(&std::cout);
}

// A keystroke in the middle of a field of 1,000 characters, and the frame
// after it: the text is edited in place and laid out again into the storage
// of the layouts before, so only what grows allocates.
TEST(TextAllocationTest, AKeystrokeInALongFieldAllocatesAtMostFourTimes)
{
    SetTraceOutput(nullptr);
    Application app;
    std::string text;
    while (text.size() < 1000) {
        text += "the quick brown fox jumps over a lazy dog ";
    }
    text.resize(1000);
    TextField field(app, Rectangle(0, 0, 320, 40), 0, text);
    app.SetFocus(&field);
    for (int moved = 0; moved < 500; ++moved) {
        app.KeyPressed(Keys::Left, 0);
    }
    // A first round of each, so that what is reused has reached its size.
    for (int round = 0; round < 2; ++round) {
        app.TextEntered(U'x');
        app.DrawGUI();
        app.KeyPressed(Keys::Backspace, 0);
        app.DrawGUI();
    }
    const struct {
        const char* What;
        std::function<void()> Keystroke;
    } keystrokes[] = {
        {"typing a letter", [&] { app.TextEntered(U'y'); }},
        {"Backspace", [&] { app.KeyPressed(Keys::Backspace, 0); }},
        {"Delete", [&] { app.KeyPressed(Keys::Delete, 0); }},
        {"Right", [&] { app.KeyPressed(Keys::Right, 0); }},
    };
    for (const auto& keystroke : keystrokes) {
        const std::size_t before = AllocationCount();
        keystroke.Keystroke();
        app.DrawGUI();
        EXPECT_LE(AllocationCount() - before, 4u) << keystroke.What;
    }
    // Typing on makes the text outgrow the storage now and then, which then
    // doubles: 100 letters typed and deleted again stay within 4 a keystroke.
    const std::size_t before = AllocationCount();
    for (int typed = 0; typed < 100; ++typed) {
        app.TextEntered(U'w');
        app.DrawGUI();
    }
    for (int deleted = 0; deleted < 100; ++deleted) {
        app.KeyPressed(Keys::Backspace, 0);
        app.DrawGUI();
    }
    EXPECT_LE(AllocationCount() - before, 4u * 200);
    SetTraceOutput(&std::cout);
}

// A plot's frame reduces its series again, and lays out nothing new: from
// the second frame on, it allocates nothing, also while the pointer's value
// is shown.
TEST(TextAllocationTest, AFrameOfAnUnchangedPlotAllocatesNothing)
{
    SetTraceOutput(nullptr);
    Application app;
    Plot plot(app, Rectangle(0, 0, 400, 300), 0);
    const int series = plot.AddSeries("samples");
    std::vector<PlotPoint> points;
    points.reserve(100000);
    for (int index = 0; index < 100000; ++index) {
        points.push_back({index * 0.001, std::sin(index * 0.001)});
    }
    plot.Append(series, points);
    app.PointerMoved(plot.ToScreen(points[5000]).X, plot.ToScreen(points[5000]).Y);
    ASSERT_TRUE(plot.PointerValue().has_value());
    plot.RequestRedraw();
    app.Wait();
    const std::size_t before = AllocationCount();
    for (int frame = 0; frame < 3; ++frame) {
        plot.RequestRedraw();
        app.Wait();
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    SetTraceOutput(&std::cout);
}

// Down through a long document, with a frame after each step: the
// paragraphs that come into view are laid out in the storage of those that
// left it, so once that storage has grown to the lines' size (all alike
// here), a step allocates nothing.
TEST(TextAllocationTest, DownThroughALongTextAllocatesNothingPerStep)
{
    SetTraceOutput(nullptr);
    Application app;
    std::string text;
    for (int line = 10000; line < 13000; ++line) {
        text += "Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog.\n";
    }
    TextEdit edit(app, Rectangle(0, 0, 600, 300), 0, text);
    app.SetFocus(&edit);
    app.DrawGUI();
    // More lines than the edit keeps the layouts of, so that it has let
    // some go and lays out new ones in their storage.
    for (int step = 0; step < 600; ++step) {
        app.KeyPressed(Keys::Down, 0);
        app.DrawGUI();
    }
    const std::size_t before = AllocationCount();
    for (int step = 0; step < 1000; ++step) {
        app.KeyPressed(Keys::Down, 0);
        app.DrawGUI();
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(edit.CaretLine(), 1600u);
    EXPECT_GT(edit.ScrollY(), 0);
    SetTraceOutput(&std::cout);
}

}  // namespace
}  // namespace mox::GUI::Testing
