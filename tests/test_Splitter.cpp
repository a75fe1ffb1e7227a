// The splitter against Qt's QSplitter and GTK's GtkPaned: the panes' shares
// of the room, a handle dragged or moved by the keys as far as the two panes
// beside it allow and no further; its looks in both themes, and its lifetime
// through its own signal and its panes.
#include "support/OffscreenContext.h"
#include "support/Pixels.h"
#include "support/SizedObject.h"
#include "support/WidgetTest.h"

#include <gui/Layout.h>
#include <gui/Painter.h>
#include <gui/Splitter.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Lengths = std::vector<float>;

// Two panes side by side that ask for 100 and 300 pixels, at least 50 and
// 80, in a splitter with just that room beside its handle.
class SplitterTest : public WidgetTest {
protected:
    SplitterTest()
    {
        Panes.Add(Left);
        Panes.Add(Right);
        Panes.Connect(Splitter::SplitterMoved, [this] { Seen.push_back(Panes.Sizes()); });
    }

    static float Handle() { return Splitter::HandleThickness(Theme::Light()); }
    void DragHandle(int index, float by)
    {
        const Rectangle handle = Panes.HandleArea(index);
        const float x = (handle.Left + handle.Right) / 2;
        Drag(x, 50, x + by, 50);
    }

    Splitter Panes{App, {0, 0, 400 + Handle(), 100}, 0};
    SizedObject Left{Panes, Wide(50, 100)};
    SizedObject Right{Panes, Wide(80, 300)};
    std::vector<Lengths> Seen;
};

TEST_F(SplitterTest, PanesStartAtTheirPreferredLengthsAndKeepTheirSharesAsTheSplitterGrows)
{
    EXPECT_EQ(Panes.Sizes(), (Lengths{100, 300}));
    EXPECT_EQ(Left.Area().Right, 100);
    EXPECT_EQ(Panes.HandleArea(0).Left, 100);
    EXPECT_EQ(Right.Area().Left, 100 + Handle());
    EXPECT_EQ(Right.Area().Bottom, 100) << "across, the whole height";
    struct Case {
        float room;
        Lengths sizes;
    };
    const Case cases[] = {
        {800, {200, 600}}, {400, {100, 300}}, {200, {50, 150}},  {150, {50, 100}},
        {130, {50, 80}},   {100, {50, 50}},   {400, {100, 300}},
    };
    for (const Case& c : cases) {
        Panes.SetArea({0, 0, c.room + Handle(), 100});
        EXPECT_EQ(Panes.Sizes(), c.sizes) << c.room;
    }
    EXPECT_TRUE(Seen.empty()) << "only the user's moves tell";
    const SizeHint hint = Panes.Hint();
    EXPECT_EQ(hint.Minimum.Width, 50 + 80 + Handle());
    EXPECT_EQ(hint.Preferred.Width, 100 + 300 + Handle());
    EXPECT_EQ(hint.Preferred.Height, 10);
}

// Over an area longer than any length (here one whose width a float does
// not hold), the panes share the largest length, as the layouts do, and
// every placement stays finite.
TEST_F(SplitterTest, OverTheWidestAreaThePanesShareTheLargestLength)
{
    for (const Rectangle& area : {Rectangle{-3e38f, 0, 3e38f, 100}, Rectangle{0, 0, 3e38f, 100}}) {
        EXPECT_NO_THROW(Panes.SetArea(area)) << area.Left;
        const Lengths sizes = Panes.Sizes();
        EXPECT_EQ(sizes[0] + sizes[1] + Handle(), 1e9f) << area.Left;
        EXPECT_GE(sizes[0], 50) << area.Left;
        EXPECT_TRUE(std::isfinite(Right.Area().Left) && std::isfinite(Right.Area().Right)) << area.Left;
    }
    Panes.SetArea({0, 0, 400 + Handle(), 100});
    EXPECT_EQ(Panes.Sizes(), (Lengths{100, 300})) << "its shares, as it grew";
}

// A drag moves the handle with the pointer as far as the panes' minimums
// allow, from where it was taken.
TEST_F(SplitterTest, DraggingAHandleStopsAtEitherPanesMinimum)
{
    struct Case {
        float by;
        Lengths sizes;
    };
    const Case cases[] = {
        {30, {130, 270}}, {-200, {50, 350}}, {500, {320, 80}}, {-20, {300, 100}}, {0.4f, {300, 100}},
    };
    for (const Case& c : cases) {
        DragHandle(0, c.by);
        EXPECT_EQ(Panes.Sizes(), c.sizes) << c.by;
    }
    EXPECT_EQ(Seen, (std::vector<Lengths>{{130, 270}, {50, 350}, {320, 80}, {300, 100}}));
    EXPECT_EQ(Panes.MovedHandle(), 0);
    EXPECT_EQ(Left.Area().Right, 300);
    Panes.SetArea({0, 0, 800 + Handle(), 100});
    EXPECT_EQ(Panes.Sizes(), (Lengths{600, 200})) << "the shares the user chose are kept as the splitter grows";
}

TEST_F(SplitterTest, TheKeysMoveTheFocusedHandleAlongTheAxisOnly)
{
    const Rectangle handle = Panes.HandleArea(0);
    Click((handle.Left + handle.Right) / 2, 50);
    ASSERT_NE(App.Focus(), nullptr) << "a press focuses the handle";
    struct Case {
        int key;
        bool handled;
        Lengths sizes;
    };
    const Case cases[] = {
        {Keys::Right, true, {110, 290}}, {Keys::Left, true, {100, 300}}, {Keys::Up, false, {100, 300}},
        {Keys::Home, true, {50, 350}},   {Keys::Left, true, {50, 350}},  {Keys::End, true, {320, 80}},
        {Keys::Right, true, {320, 80}},  {Keys::Down, false, {320, 80}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(App.KeyPressed(c.key, 0), c.handled) << c.key;
        EXPECT_EQ(Panes.Sizes(), c.sizes) << c.key;
    }
}

// Stacked: the handle moves up and down; with three panes, a handle moves
// only the two beside it.
TEST_F(SplitterTest, AStackOfThreeMovesOnlyThePanesBesideTheHandle)
{
    Splitter stack(App, {500, 0, 600, 300 + 2 * Handle()}, 0, Orientation::Vertical);
    const auto tall = [](float minimum, float preferred) {
        return SizeHint{{0, minimum},
                        {10, preferred},
                        {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()}};
    };
    SizedObject top(stack, tall(20, 100));
    SizedObject middle(stack, tall(20, 100));
    Column bottom;
    SizedObject inBottom(stack, tall(20, 100));
    bottom.Add(inBottom);
    for (GraphicObject* pane : {static_cast<GraphicObject*>(&top), static_cast<GraphicObject*>(&middle)}) {
        stack.Add(*pane);
    }
    stack.Add(bottom);
    EXPECT_EQ(stack.Sizes(), (Lengths{100, 100, 100}));
    const Rectangle second = stack.HandleArea(1);
    Drag(550, second.Top + 1, 550, second.Top + 31);
    EXPECT_EQ(stack.Sizes(), (Lengths{100, 130, 70}));
    EXPECT_EQ(inBottom.Area().Top, second.Top + 30 + Handle()) << "a layout is a pane too";
    Drag(550, second.Top + 31, 550, second.Top + 500);
    EXPECT_EQ(stack.Sizes(), (Lengths{100, 180, 20})) << "no further than the last one's minimum";
    App.KeyPressed(Keys::Up, 0);
    EXPECT_EQ(stack.Sizes(), (Lengths{100, 170, 30}));
    EXPECT_EQ(stack.MovedHandle(), 1);
    stack.SetSizes({10, 10});
    EXPECT_EQ(stack.Sizes(), (Lengths{140, 140, 20})) << "the shares given, the missing one at its minimum";
}

TEST_F(SplitterTest, ASplitterDestroyedFromItsOwnSignalOrAPaneDestroyedFirstLeavesNothingBehind)
{
    for (const bool byKey : {false, true}) {
        auto splitter = std::make_unique<Splitter>(App, Rectangle{0, 200, 300, 300}, 0);
        SizedObject one(*splitter, Wide(10, 100));
        SizedObject two(*splitter, Wide(10, 100));
        splitter->Add(one);
        splitter->Add(two);
        splitter->Connect(Splitter::SplitterMoved, [&splitter] { splitter.reset(); });
        const Rectangle handle = splitter->HandleArea(0);
        const float x = (handle.Left + handle.Right) / 2;
        if (byKey) {
            Click(x, 250);
            Press(Keys::Right);
        } else {
            Drag(x, 250, x + 20, 250);
        }
        EXPECT_EQ(splitter, nullptr) << byKey;
        Press(Keys::Right);
        App.PointerMoved(x + 40, 250);
    }
    auto gone = std::make_unique<SizedObject>(Panes, Wide(10, 100));
    Panes.Add(*gone);
    gone.reset();
    Panes.SetArea({0, 0, 600, 100});
    DragHandle(1, -10);
    EXPECT_EQ(Panes.Count(), 3) << "a destroyed pane leaves its place empty";
}

// A pane that destroys the splitter as it is moved: by a resize, a handle
// dragged, another pane added. Nothing is heard of the splitter after.
TEST_F(SplitterTest, APaneMayDestroyTheSplitterAsTheSplitterPlacesIt)
{
    struct Case {
        const char* what;
        std::function<void(Splitter&)> act;
    };
    SizedObject added(App, Wide(10, 100));
    const Case cases[] = {
        {"a resize",
         [](Splitter& splitter) {
             splitter.SetArea({0, 200, 400, 300});
         }},
        {"a drag",
         [this](Splitter& splitter) {
             const Rectangle handle = splitter.HandleArea(0);
             const float x = (handle.Left + handle.Right) / 2;
             Drag(x, 250, x + 20, 250);
         }},
        {"a pane added", [&added](Splitter& splitter) { splitter.Add(added); }},
    };
    for (const Case& c : cases) {
        auto splitter = std::make_unique<Splitter>(App, Rectangle{0, 200, 300, 300}, 0);
        ReactingObject one(*splitter, Wide(10, 100));
        SizedObject two(*splitter, Wide(10, 100));
        splitter->Add(one);
        splitter->Add(two);
        int moves = 0;
        splitter->Connect(Splitter::SplitterMoved, [&moves] { ++moves; });
        const Rectangle before = two.Area();
        one.OnAreaChange = [&splitter] { splitter.reset(); };
        c.act(*splitter);
        EXPECT_EQ(splitter, nullptr) << c.what;
        EXPECT_EQ(moves, 0) << c.what;
        EXPECT_EQ(EdgesOf(two.Area()), EdgesOf(before)) << c.what << ": the panes after it stay where they were";
        App.PointerMoved(10, 250);
        Press(Keys::Right);
    }
}

// The handle's grip in the colour of an edge: the frame's, the highlight
// while the pointer is on it, the disabled text's when disabled; the focus
// frame round a focused handle.
TEST_F(SplitterTest, DrawsTheHandlesGripFromTheThemeInEachState)
{
    const Rectangle handle = Panes.HandleArea(0);
    const Point grip{(handle.Left + handle.Right) / 2, 50};
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        struct Case {
            const char* what;
            std::function<void()> set;
            Colour middle, edge;
        };
        const Case cases[] = {
            {"at rest", [] {}, theme.Frame, theme.Window},
            {"hovered", [&] { App.PointerMoved(grip.X, 90); }, theme.Highlight, theme.Window},
            {"focused", [&] { App.SetFocus(App.ObjectAt(grip.X, grip.Y)); }, theme.Frame, theme.FocusFrame},
            {"disabled", [&] { Panes.SetEnabled(false); }, theme.DisabledText, theme.Window},
        };
        for (const Case& c : cases) {
            App.PointerMoved(700, 700);
            App.SetFocus(nullptr);
            Panes.SetEnabled(true);
            c.set();
            OffscreenContext gl(420, 100);
            App.DrawGUI();
            const Pixels pixels(gl);
            EXPECT_EQ(pixels.At(grip.X, grip.Y), c.middle) << c.what;
            EXPECT_EQ(pixels.At(handle.Left, 95), c.edge) << c.what;
        }
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
