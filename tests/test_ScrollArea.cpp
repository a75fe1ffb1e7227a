// The scroll area: where it puts its viewport, bars and contents, what a
// pass draws of a long list, and its wheel, key and bar input.
#include "support/OffscreenContext.h"
#include "support/WidgetTest.h"

#include <gui/Layout.h>
#include <gui/Painter.h>
#include <gui/ScrollArea.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// A row of the list, 200 by 20 at its preferred size, counting its draws.
class ListRow : public GraphicObject {
public:
    ListRow(GraphicObject& parent, int& draws) : GraphicObject({0, 0, 0, 0}, 0, parent), Draws(draws) {}

    SizeHint Hint() const override { return {{0, 20}, {200, 20}, {1000, 20}}; }

    // The colour the row fills itself with, for the pixel test.
    static constexpr Colour Fill{200, 0, 0};

protected:
    void Draw() override
    {
        ++Draws;
        Painter::FillRectangle(Area(), Fill);
    }

private:
    int& Draws;
};

// A 300 by 200 scroll area, framed by one pixel, over a column of rows.
class ScrollAreaTest : public WidgetTest {
protected:
    explicit ScrollAreaTest(int rows = 100)
    {
        for (int row = 0; row < rows; ++row) {
            Rows.push_back(std::make_unique<ListRow>(List.Contents(), Draws));
            Lines.Add(*Rows.back());
        }
        List.SetContentLayout(Lines);
        List.Connect(ScrollArea::Scrolled, [this](void*) { Signals.emplace_back("Scrolled"); });
    }

    static float Line() { return std::round(Theme::Light().Font.LineHeight()); }
    static float Thickness() { return ScrollBar::Thickness(Theme::Light()); }
    // The top of a row, in window coordinates.
    float TopOf(int row) const { return Rows[static_cast<std::size_t>(row)]->Area().Top; }

    OffscreenContext Gl{320, 220};
    ScrollArea List{App, {0, 0, 300, 200}, 0};
    Column Lines;
    std::vector<std::unique_ptr<ListRow>> Rows;
    int Draws = 0;
};

TEST_F(ScrollAreaTest, TheContentsGetTheirPreferredHeightAndTheViewportsWidthBesideABar)
{
    const Rectangle view = List.Viewport();
    EXPECT_EQ(view.Left, 1);
    EXPECT_EQ(view.Top, 1);
    EXPECT_EQ(view.Right, 299 - Thickness());
    EXPECT_EQ(view.Bottom, 199);
    EXPECT_EQ(List.ContentSize().Width, 298 - Thickness()) << "at least the viewport's width";
    EXPECT_EQ(List.ContentSize().Height, 2000);
    EXPECT_EQ(List.MaximumScrollY(), 2000 - 198);
    EXPECT_EQ(List.MaximumScrollX(), 0);
    EXPECT_TRUE(List.VerticalBar().Visible);
    EXPECT_FALSE(List.HorizontalBar().Visible);
    EXPECT_EQ(TopOf(0), 1);
    EXPECT_EQ(TopOf(3), 61);
    EXPECT_EQ(Rows[0]->Area().Right, view.Right);
}

TEST_F(ScrollAreaTest, APassDrawsOnlyTheRowsInView)
{
    App.DrawGUI();
    EXPECT_EQ(Draws, 10) << "rows 0 to 9 meet the 198 pixels of the viewport";
    List.ScrollTo(0, 95);
    Draws = 0;
    App.DrawGUI();
    EXPECT_EQ(TopOf(5), 1 + 100 - 95);
    EXPECT_EQ(Draws, 11) << "rows 4 to 14";
    List.ScrollTo(0, 1e9f);
    EXPECT_EQ(List.ScrollY(), List.MaximumScrollY());
    EXPECT_EQ(Rows.back()->Area().Bottom, 199);
    EXPECT_EQ(App.ObjectAt(100, 100), Rows[95].get()) << "its top at 1 + 20 * 95 - 1802";
    EXPECT_EQ(App.ObjectAt(100, 0.5f), &List) << "a row above the viewport is not hit";
}

// The rows fill the viewport and nothing beyond it; the frame, the bar and
// its thumb are drawn from the theme around them.
TEST_F(ScrollAreaTest, TheRowsAreClippedToTheViewportInsideTheFrameAndBesideTheBar)
{
    List.ScrollTo(0, 95);
    App.DrawGUI();
    const std::vector<unsigned char> rows = Gl.ReadRows();
    const Theme theme = Theme::Light();
    const Rectangle view = List.Viewport();
    const Rectangle thumb = List.VerticalBar().ThumbArea();
    int wrong = 0;
    for (int y = 0; y < Gl.Height(); ++y) {
        for (int x = 0; x < Gl.Width(); ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)) * 4;
            const Colour pixel{rows[at], rows[at + 1], rows[at + 2]};
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            Colour expected{0, 0, 0};
            if (Implementation::Contains(view, px, py)) {
                expected = ListRow::Fill;
            } else if (Implementation::Contains(Painter::Inset(thumb, 2), px, py)) {
                expected = theme.Button;
            } else if (x >= 300 || y >= 200) {
                expected = Colour{0, 0, 0};
            } else if (x == 0 || y == 0 || x == 299 || y == 199) {
                expected = theme.Frame;
            } else {
                continue;  // the thumb's edge and the bar's track
            }
            if (pixel != expected && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") " << int(pixel.Red) << "," << int(pixel.Green) << ","
                              << int(pixel.Blue);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(ScrollAreaTest, TheWheelScrollsThreeLinesANotchUntilAnEnd)
{
    App.PointerMoved(100, 100);
    EXPECT_FALSE(App.PointerScrolled(0, 1)) << "at the top, up goes to the parents";
    EXPECT_TRUE(App.PointerScrolled(0, -1));
    EXPECT_EQ(List.ScrollY(), 3 * Line());
    EXPECT_TRUE(App.PointerScrolled(0, -1000));
    EXPECT_EQ(List.ScrollY(), List.MaximumScrollY());
    EXPECT_FALSE(App.PointerScrolled(1, 0)) << "nothing to scroll across";
    EXPECT_EQ(TakeSignals(), (std::vector<std::string>{"Scrolled", "Scrolled"}));
}

TEST_F(ScrollAreaTest, KeysScrollByLinePageAndToTheEndsWithTheFocusInside)
{
    struct Case {
        int key;
        float from;
        float to;
    };
    const float page = 198;
    const float last = 2000 - 198;
    const Case cases[] = {
        {Keys::Down, 0, Line()},  {Keys::Up, 50, 50 - Line()}, {Keys::Up, 0, 0},     {Keys::PageDown, 10, 10 + page},
        {Keys::PageUp, 300, 102}, {Keys::End, 0, last},        {Keys::Home, 500, 0}, {Keys::Down, last, last},
    };
    Click(100, 50);
    ASSERT_EQ(App.Focus(), &List) << "a press on a row focuses the list";
    for (const Case& c : cases) {
        List.ScrollTo(0, c.from);
        EXPECT_TRUE(App.KeyPressed(c.key, 0));
        EXPECT_EQ(List.ScrollY(), c.to) << "key " << c.key << " from " << c.from;
    }
}

TEST_F(ScrollAreaTest, TheBarsThumbDragsAndItsTrackPages)
{
    const Rectangle thumb = List.VerticalBar().ThumbArea();
    EXPECT_EQ(thumb.Top, 1);
    EXPECT_NEAR(thumb.Bottom - thumb.Top, 198 * 198 / 2000.0f, 0.01f) << "as the view is to the whole";
    const float x = (thumb.Left + thumb.Right) / 2;
    Click(x, 150);
    EXPECT_EQ(List.ScrollY(), 198) << "a press below the thumb pages down";
    const Rectangle moved = List.VerticalBar().ThumbArea();
    Drag(x, moved.Top + 2, x, moved.Top + 2 + 1000);
    EXPECT_EQ(List.ScrollY(), List.MaximumScrollY());
    EXPECT_EQ(Rows.back()->Area().Bottom, 199);
}

TEST_F(ScrollAreaTest, ResizingPlacesTheContentsAgainAndDropsBarsThatAreNotNeeded)
{
    List.ScrollTo(0, 500);
    TakeSignals();
    List.SetArea({0, 0, 150, 2100});
    EXPECT_FALSE(List.VerticalBar().Visible);
    EXPECT_TRUE(List.HorizontalBar().Visible) << "200 wide rows in 148 pixels";
    EXPECT_EQ(List.ScrollY(), 0);
    EXPECT_EQ(TopOf(0), 1);
    EXPECT_EQ(List.MaximumScrollX(), 200 - 148);
    EXPECT_EQ(TakeSignals(), std::vector<std::string>{"Scrolled"});
    List.SetArea({0, 0, 150, 1990});
    EXPECT_TRUE(List.VerticalBar().Visible) << "the horizontal bar takes what the rows needed";
}

TEST_F(ScrollAreaTest, ADestroyedRowLeavesTheOthersInPlace)
{
    Rows.erase(Rows.begin());
    List.UpdateContents();
    EXPECT_EQ(List.ContentSize().Height, 1980);
    EXPECT_EQ(TopOf(0), 1);
    Column other;
    EXPECT_THROW(List.SetContentLayout(other), std::logic_error) << "the contents are placed by Lines already";
}

TEST_F(ScrollAreaTest, ALayoutDestroyedFirstLeavesNothingPlaced)
{
    ScrollArea alone(App, {0, 300, 300, 500}, 0);
    auto layout = std::make_unique<Column>();
    ListRow row(alone.Contents(), Draws);
    layout->Add(row);
    alone.SetContentLayout(*layout);
    EXPECT_EQ(alone.ContentSize().Height, 20);
    layout.reset();
    alone.SetArea({0, 300, 300, 400});
    EXPECT_EQ(alone.ContentSize().Height, 0);
    App.PointerMoved(100, 350);
    App.PointerScrolled(0, -1);
    App.DrawGUI();
}

TEST_F(ScrollAreaTest, AScrollAreaDestroyedFromItsOwnSignalEndsItsInput)
{
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"wheel", [this] { App.PointerScrolled(0, -1); }},
        {"key", [this] { Press(Keys::End); }},
        {"bar", [this] { Click(295, 450); }},
    };
    for (const Case& c : cases) {
        auto doomed = std::make_unique<ScrollArea>(App, Rectangle{0, 300, 300, 500}, 0);
        Column rows;
        std::vector<std::unique_ptr<ListRow>> items;
        for (int row = 0; row < 30; ++row) {
            items.push_back(std::make_unique<ListRow>(doomed->Contents(), Draws));
            rows.Add(*items.back());
        }
        doomed->SetContentLayout(rows);
        doomed->Connect(ScrollArea::Scrolled, [&doomed](void*) { doomed.reset(); });
        App.PointerMoved(100, 400);
        App.SetFocus(doomed.get());
        c.act();
        EXPECT_EQ(doomed, nullptr) << c.what;
        EXPECT_EQ(App.PointerGrab(), nullptr) << c.what;
        App.DrawGUI();
    }
}

class LongListTest : public ScrollAreaTest {
protected:
    LongListTest() : ScrollAreaTest(10000) {}
};

TEST_F(LongListTest, TenThousandRowsDrawOnlyTheTenInView)
{
    List.ScrollTo(0, 20 * 5000);
    App.DrawGUI();
    EXPECT_EQ(Draws, 10);
    EXPECT_EQ(TopOf(5000), 1);
}

}  // namespace
}  // namespace mox::GUI::Testing
