// The scroll area: where it puts its viewport, bars and contents, what a
// pass draws of a long list, and its wheel, key and bar input. Most lists
// here are built without the contents' margin (SetContentMargin(0)), so
// that their rows' edges count from the frame; one test takes the default.
#include "support/OffscreenContext.h"
#include "support/TestBound.h"
#include "support/WidgetTest.h"

#include <gui/Label.h>
#include <gui/Layout.h>
#include <gui/Painter.h>
#include <gui/ScrollArea.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// A row of the list, 200 by 20 at its preferred size, counting its draws.
class ListRow : public GraphicObject {
public:
    // Starts with an empty area, which the layout replaces. The counter belongs to the caller and
    // is shared by the rows built with it.
    ListRow(GraphicObject& parent, int& draws) : GraphicObject({0, 0, 0, 0}, 0, parent), Draws(draws) {}

    // The height is 20 in all three sizes, so in a column without spacing row n starts at 20 * n.
    // The tests' numbers rest on this.
    SizeHint Hint() const override { return {{0, 20}, {200, 20}, {1000, 20}}; }

    // The colour the row fills itself with, for the pixel test.
    static constexpr Colour Fill{200, 0, 0};

protected:
    void Draw() override
    {
        // Counts calls, not lit pixels: a row that is called and then clipped away completely
        // still counts.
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
        List.SetContentMargin(0);
        List.SetContentLayout(Lines);
        List.Connect(ScrollArea::Scrolled, [this](void*) { Signals.emplace_back("Scrolled"); });
    }

    static float Line() { return std::round(Theme::Light().Font.LineHeight()); }
    static float Thickness() { return ScrollBar::Thickness(Theme::Light()); }
    // The top of a row, in window coordinates.
    float TopOf(int row) const { return Rows[static_cast<std::size_t>(row)]->WindowArea().Top; }

    // Members are destroyed in reverse order: the rows before the column that places them, that
    // before the scroll area, and the context after all of these.
    OffscreenContext Gl{320, 220};
    ScrollArea List{App, {0, 0, 300, 200}, 0};
    Column Lines;
    std::vector<std::unique_ptr<ListRow>> Rows;
    int Draws = 0;
};

TEST_F(ScrollAreaTest, TheContentsGetTheirPreferredHeightAndTheViewportsWidthBesideABar)
{
    // The one pixel frame leaves 298 by 198 inside, and the vertical bar's thickness comes off the
    // right. The contents are 100 * 20 = 2000 high, which leaves 1802 to scroll.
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

// By default the contents keep half the theme's padding from the viewport's
// edges on every side, and that room scrolls with them: the first row does
// not touch the frame, nor the last one at the end, nor any the bar.
class ScrollMarginTest : public WidgetTest {};

TEST_F(ScrollMarginTest, TheContentsKeepAMarginFromTheViewportByDefault)
{
    ScrollArea list(App, {0, 0, 300, 200}, 0);
    std::vector<std::unique_ptr<GraphicObject>> rows;
    Column lines;
    for (int row = 0; row < 20; ++row) {
        rows.push_back(std::make_unique<GraphicObject>(Rectangle(0, 0, 0, 20), 0, list.Contents()));
        lines.Add(*rows.back());
    }
    list.SetContentLayout(lines);
    const float margin = std::round(Theme::Light().Padding / 2);
    ASSERT_GT(margin, 0);
    EXPECT_EQ(list.ContentMargin(), margin);
    const Rectangle view = list.Viewport();
    EXPECT_EQ(list.ContentSize().Height, 400 + 2 * margin);
    EXPECT_EQ(rows.front()->Area().Top, view.Top + margin);
    EXPECT_EQ(rows.front()->Area().Left, view.Left + margin);
    EXPECT_EQ(rows.front()->Area().Right, view.Right - margin) << "clear of the bar";
    list.ScrollTo(0, list.MaximumScrollY());
    EXPECT_EQ(rows.back()->WindowArea().Bottom, view.Bottom - margin);

    list.SetContentMargin(-4);
    EXPECT_EQ(list.ContentMargin(), 0);
    EXPECT_EQ(rows.back()->WindowArea().Bottom, view.Bottom) << "placed again at once";
}

// As Qt's QScrollArea with widgetResizable: wrapping labels wrap at the
// viewport's width, beside the vertical bar once they are taller than the
// viewport, and never make a horizontal bar.
class WrappingScrollTest : public WidgetTest {};

TEST_F(WrappingScrollTest, ContentsTakeTheViewportsWidthAndTheHeightTheyNeedAtIt)
{
    ScrollArea area(App, {0, 0, 200, 300}, 0);
    const std::string text = "A long explanation that has to wrap onto several lines in a narrow scroll area.";
    std::vector<std::unique_ptr<Label>> labels;
    Column column;
    const auto add = [&] {
        labels.push_back(std::make_unique<Label>(Rectangle(0, 0, 0, 0), 0, area.Contents(), text, Theme::Of(App).Font));
        labels.back()->SetOverflow(Label::Overflow::Wrap);
        column.Add(*labels.back());
    };
    add();
    area.SetContentMargin(0);
    area.SetContentLayout(column);
    const auto widthOf = [](const Rectangle& rectangle) { return rectangle.Right - rectangle.Left; };
    const Label& first = *labels.front();
    EXPECT_FALSE(area.HorizontalBar().Visible);
    EXPECT_FALSE(area.VerticalBar().Visible);
    EXPECT_EQ(widthOf(first.Area()), 198);
    EXPECT_GT(first.Layout().LineCount(), 1u);
    EXPECT_EQ(first.Area().Bottom - first.Area().Top, std::ceil(first.HeightForWidth(198)));
    EXPECT_EQ(area.ContentSize().Height, column.HeightForWidth(198));

    for (int more = 0; more < 10; ++more) {
        add();
    }
    area.UpdateContents();
    const float beside = 198 - ScrollBar::Thickness(Theme::Of(App));
    EXPECT_TRUE(area.VerticalBar().Visible);
    EXPECT_FALSE(area.HorizontalBar().Visible);
    EXPECT_EQ(widthOf(area.Viewport()), beside);
    EXPECT_EQ(widthOf(first.Area()), beside);
    EXPECT_EQ(area.ContentSize(), (Size{beside, column.HeightForWidth(beside)}));
    EXPECT_EQ(area.MaximumScrollX(), 0);
    EXPECT_EQ(area.MaximumScrollY(), column.HeightForWidth(beside) - 298);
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
    EXPECT_EQ(Rows.back()->WindowArea().Bottom, 199);
    EXPECT_EQ(App.ObjectAt(100, 100), Rows[95].get()) << "its top at 1 + 20 * 95 - 1802";
    EXPECT_EQ(App.ObjectAt(100, 0.5f), &List) << "a row above the viewport is not hit";
}

// The rows fill the viewport and nothing beyond it; the frame, the bar and
// its thumb are drawn from the theme around them.
TEST_F(ScrollAreaTest, TheRowsAreClippedToTheViewportInsideTheFrameAndBesideTheBar)
{
    // Cuts a row at both ends, row 4 from -14 to 6 and row 14 from 186 to 206, so drawing outside
    // the viewport would show.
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
            // The pixel's centre decides which region it belongs to, as the thumb may end at a
            // fraction of a pixel.
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            Colour expected{0, 0, 0};
            // The order of these branches matters. The viewport and the thumb's inside come first,
            // then what lies beyond the widget, then the frame: a pixel such as (0, 210) is
            // outside, yet it would pass the frame's x == 0 test if that came earlier.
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

    List.SetArea({0, 0, 150, 200});
    ASSERT_GT(List.MaximumScrollX(), 3 * Line());
    EXPECT_TRUE(App.PointerScrolled(-1, 0)) << "a swipe to the right";
    EXPECT_EQ(List.ScrollX(), 3 * Line()) << "shows what lies to the right";
    EXPECT_TRUE(App.PointerScrolled(1, 0));
    EXPECT_EQ(List.ScrollX(), 0);
}

// A position that is not a number is never taken: the list stays where it
// was and goes on scrolling, resizing and placing its rows.
TEST_F(ScrollAreaTest, APositionThatIsNotANumberLeavesTheListWhereItWas)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"wheel", [&] { App.PointerScrolled(0, nan); }},
        {"wheel across", [&] { App.PointerScrolled(nan, 0); }},
        {"ScrollTo", [&] { List.ScrollTo(nan, nan); }},
        {"ScrollBy", [&] { List.ScrollBy(0, nan); }},
        {"bar",
         [&] {
             const Rectangle thumb = List.VerticalBar().ThumbArea();
             const float x = (thumb.Left + thumb.Right) / 2;
             Drag(x, thumb.Top + 2, x, nan);
         }},
    };
    for (const Case& c : cases) {
        List.SetArea({0, 0, 300, 200});
        List.ScrollTo(0, 100);
        App.PointerMoved(100, 100);
        c.act();
        EXPECT_EQ(List.ScrollX(), 0) << c.what;
        EXPECT_EQ(List.ScrollY(), 100) << c.what;
        EXPECT_NO_THROW(List.SetArea({0, 0, 300, 180})) << c.what;
        List.ScrollBy(0, 40);
        EXPECT_EQ(List.ScrollY(), 140) << c.what;
        EXPECT_EQ(TopOf(7), 1 + 20 * 7 - 140) << c.what;
    }
}

TEST_F(ScrollAreaTest, KeysScrollByLinePageAndToTheEndsWithTheFocusInside)
{
    struct Case {
        int key;
        float from;
        float to;
    };
    // A page is the viewport's full height, so PageUp from 300 lands on 102.
    const float page = 198;
    const float last = 2000 - 198;
    const Case cases[] = {
        {Keys::Down, 0, Line()},  {Keys::Up, 50, 50 - Line()}, {Keys::Up, 0, 0},     {Keys::PageDown, 10, 10 + page},
        {Keys::PageUp, 300, 102}, {Keys::End, 0, last},        {Keys::Home, 500, 0}, {Keys::Down, last, last},
    };
    Click(100, 50);
    ASSERT_EQ(App.Focus(), &List) << "a press on a row focuses the list";
    for (const Case& c : cases) {
        // Sets the start for each case, which keeps the cases independent of their order.
        List.ScrollTo(0, c.from);
        // Taken even where nothing can move, as Up at 0 and Down at the end show; the wheel
        // differs here.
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
    List.ScrollTo(0, 0);
    List.SetArea({0, 0, 300, 202});
    const Rectangle exact = List.VerticalBar().ThumbArea();
    ASSERT_EQ(exact.Bottom - exact.Top, 20) << "200 of 2000 pixels in view";
    Click(x, exact.Bottom);
    EXPECT_EQ(List.ScrollY(), 200) << "a press on the first pixel after the thumb pages down";
    App.PointerMoved(x, exact.Bottom + 50);
    EXPECT_EQ(List.ScrollY(), 200) << "and drags nothing";
    List.SetArea({0, 0, 300, 200});
    List.ScrollTo(0, 198);
    const Rectangle moved = List.VerticalBar().ThumbArea();
    Drag(x, moved.Top + 2, x, moved.Top + 2 + 1000);
    EXPECT_EQ(List.ScrollY(), List.MaximumScrollY());
    EXPECT_EQ(Rows.back()->WindowArea().Bottom, 199);
}

// A drag that a cancel ended leaves the next press on the track a page.
TEST_F(ScrollAreaTest, AfterACancelledDragAPressOnTheTrackPagesAndDragsNothing)
{
    const Rectangle thumb = List.VerticalBar().ThumbArea();
    const float x = (thumb.Left + thumb.Right) / 2;
    App.PointerMoved(x, thumb.Top + 2);
    App.PointerPressed(x, thumb.Top + 2, PointerButtons::Left);
    ASSERT_TRUE(List.VerticalBar().IsDragged());
    App.CancelHolds();
    EXPECT_FALSE(List.VerticalBar().IsDragged());
    App.PointerMoved(x, 150);
    App.PointerPressed(x, 150, PointerButtons::Left);
    EXPECT_EQ(List.ScrollY(), 198) << "a page";
    EXPECT_FALSE(List.VerticalBar().IsDragged());
    App.PointerMoved(x, 190);
    EXPECT_EQ(List.ScrollY(), 198) << "the held page press drags nothing";
    App.PointerReleased(x, 190, PointerButtons::Left);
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
    const float justTaller = 2 + 2000 + Thickness() / 2;
    List.SetArea({0, 0, 150, justTaller});
    EXPECT_TRUE(List.HorizontalBar().Visible);
    EXPECT_TRUE(List.VerticalBar().Visible) << "the rows fit the height only without the horizontal bar";
    EXPECT_EQ(List.MaximumScrollY(), Thickness() / 2);
}

TEST_F(ScrollAreaTest, ADestroyedRowLeavesTheOthersInPlace)
{
    // Destroying the row is enough to take it out of the column; 99 rows of 20 are left. Rows[0]
    // now names the former second row.
    Rows.erase(Rows.begin());
    List.UpdateContents();
    EXPECT_EQ(List.ContentSize().Height, 1980);
    EXPECT_EQ(TopOf(0), 1);
    Column other;
    // Contents have one layout at a time, and a second one is refused rather than replacing the
    // first.
    EXPECT_THROW(List.SetContentLayout(other), std::logic_error) << "the contents are placed by Lines already";
}

TEST_F(ScrollAreaTest, ALayoutDestroyedFirstLeavesNothingPlaced)
{
    ScrollArea alone(App, {0, 300, 300, 500}, 0);
    auto layout = std::make_unique<Column>();
    ListRow row(alone.Contents(), Draws);
    layout->Add(row);
    alone.SetContentMargin(0);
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
        doomed->SetContentMargin(0);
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
    // Offset 100000 puts row 5000 exactly at the top, and 198 pixels reach as far as row 5009.
    List.ScrollTo(0, 20 * 5000);
    App.DrawGUI();
    EXPECT_EQ(Draws, 10);
    EXPECT_EQ(TopOf(5000), 1);
}

// An object of the contents with a height that changes, counting its draws.
class Item : public GraphicObject {
public:
    Item(GraphicObject& parent, int id, float height) : GraphicObject({0, 0, 0, 0}, 0, parent), Id(id), Height(height)
    {
    }

    // The preferred width follows the height, so items differ across as well as down.
    SizeHint Hint() const override { return {{0, Height}, {40 + Height, Height}, {1000, Height}}; }
    // The new height counts from the next placement, which RequestLayout asks for.
    void SetHeight(float height)
    {
        Height = height;
        RequestLayout();
    }

    const int Id;
    int Draws = 0;
    // Runs in the middle of a placement, while other items may still be at their old places.
    std::function<void()> OnAreaChange;
    bool Focusable = false;

protected:
    void Draw() override { ++Draws; }
    bool AcceptsFocus() const override { return Focusable; }
    void HandleAreaChange() override
    {
        if (OnAreaChange) {
            OnAreaChange();
        }
    }

private:
    float Height;
};

// A list of forty rows whose HandleAreaChange may destroy, while the scroll
// area places them, the scroll area, another row or the content layout.
struct DoomedList {
    explicit DoomedList(Application& app)
    {
        List = std::make_unique<ScrollArea>(app, Rectangle{0, 0, 300, 200}, 0);
        Lines = std::make_unique<Column>();
        for (int row = 0; row < 40; ++row) {
            Rows.push_back(std::make_unique<Item>(List->Contents(), row, 20));
            Lines->Add(*Rows.back());
        }
        List->SetContentMargin(0);
        List->SetContentLayout(*Lines);
        app.SetFocus(List.get());
    }

    // Each row left appears where the layout puts it, or wholly out of view.
    void ExpectPlaced(const std::string& what) const
    {
        const Rectangle view = List->Viewport();
        for (const auto& row : Rows) {
            if (row == nullptr) {
                continue;
            }
            const std::optional<Rectangle> place = List->PlaceOf(*row);
            ASSERT_TRUE(place.has_value()) << what << ": row " << row->Id;
            const Rectangle area = row->WindowArea();
            EXPECT_TRUE(Meets(*place, view) ? area.Top == place->Top && area.Bottom == place->Bottom
                                            : !Meets(area, view))
                << what << ": row " << row->Id << " at " << area.Top << ", placed at " << place->Top;
        }
    }

    static bool Meets(const Rectangle& area, const Rectangle& view)
    {
        return !Implementation::HasNoArea(Implementation::Intersection(area, view));
    }

    std::unique_ptr<ScrollArea> List;
    std::unique_ptr<Column> Lines;
    std::vector<std::unique_ptr<Item>> Rows;
};

// Nothing destroyed is touched again, and what is left is placed as its
// layout says.
class ScrollDestructionTest : public WidgetTest {};

TEST_F(ScrollDestructionTest, ARowThatDestroysWhatTheListPlacesAsItIsMovedLeavesNothingDangling)
{
    struct Case {
        const char* what;
        std::function<void(DoomedList&)> doom;
        std::function<void(DoomedList&)> act;
    };
    // A scroll moves no row, but the first one after a change of the
    // layout's settings places them all.
    const auto wheel = [this](DoomedList& t) {
        t.Lines->SetSpacing(1);
        App.PointerMoved(100, 100);
        App.PointerScrolled(0, -1);
    };
    const auto resize = [](DoomedList& t) { t.List->SetArea({0, 0, 250, 180}); };
    const auto key = [this](DoomedList& t) {
        t.Lines->SetSpacing(1);
        Press(Keys::PageDown);
    };
    const auto bar = [this](DoomedList& t) {
        t.Lines->SetSpacing(1);
        const Rectangle thumb = t.List->VerticalBar().ThumbArea();
        const float x = (thumb.Left + thumb.Right) / 2;
        Drag(x, thumb.Top + 2, x, thumb.Top + 40);
    };
    const auto update = [](DoomedList& t) {
        t.Rows[2]->SetHeight(30);
        t.List->UpdateContents();
    };
    const auto list = [](DoomedList& t) { t.List.reset(); };
    const auto nextRow = [](DoomedList& t) { t.Rows[6].reset(); };
    const auto earlierRow = [](DoomedList& t) { t.Rows[1].reset(); };
    const auto layout = [](DoomedList& t) { t.Lines.reset(); };
    const Case cases[] = {
        {"the list, by a wheel scroll", list, wheel},
        {"the list, by a resize", list, resize},
        {"the list, by a key", list, key},
        {"the list, by its bar", list, bar},
        {"the list, by UpdateContents", list, update},
        {"the next row, by a wheel scroll", nextRow, wheel},
        {"the next row, by a resize", nextRow, resize},
        {"the next row, by its bar", nextRow, bar},
        {"an earlier row, by a wheel scroll", earlierRow, wheel},
        {"the layout, by a wheel scroll", layout, wheel},
        {"the layout, by a resize", layout, resize},
    };
    for (const Case& c : cases) {
        DoomedList t(App);
        int calls = 0;
        t.Rows[5]->OnAreaChange = [&] {
            if (calls++ == 0) {
                c.doom(t);
            }
        };
        c.act(t);
        EXPECT_GE(calls, 1) << c.what;
        App.DrawGUI();
        if (t.List != nullptr && t.Lines != nullptr) {
            t.ExpectPlaced(c.what);
            t.List->ScrollBy(0, 100);
            t.ExpectPlaced(std::string(c.what) + ", then scrolled");
        }
    }
}

// An inner scroll area, a row of an outer one, that destroys itself from
// its own Scrolled when the outer area's resize narrows what it may scroll.
// A wrapping label gives the outer contents the viewport's width.
TEST_F(ScrollDestructionTest, AnInnerListThatDestroysItselfAsTheOuterOnePlacesItLeavesNothingDangling)
{
    DoomedList t(App);
    Label wrapping(Rectangle(0, 0, 0, 0), 0, t.List->Contents(), "Wraps at the viewport's width", Theme::Of(App).Font);
    wrapping.SetOverflow(Label::Overflow::Wrap);
    t.Lines->Add(wrapping);
    auto inner = std::make_unique<ScrollArea>(Rectangle{0, 0, 0, 0}, 0, t.List->Contents());
    Column innerLines;
    std::vector<std::unique_ptr<Item>> innerRows;
    for (int row = 0; row < 10; ++row) {
        innerRows.push_back(std::make_unique<Item>(inner->Contents(), 100 + row, 200));
        innerLines.Add(*innerRows.back());
    }
    inner->SetContentMargin(0);
    inner->SetContentLayout(innerLines);
    t.Lines->Add(*inner);
    t.List->SetArea({0, 0, 200, 300});
    t.List->ScrollTo(0, t.List->MaximumScrollY());
    inner->ScrollTo(inner->MaximumScrollX(), 0);
    ASSERT_GT(inner->ScrollX(), 0) << "rows of 240 pixels in less than 200";
    inner->Connect(ScrollArea::Scrolled, [&inner](void*) { inner.reset(); });
    t.List->SetArea({0, 0, 600, 300});
    EXPECT_EQ(inner, nullptr) << "its position was clamped to 0";
    App.DrawGUI();
    t.ExpectPlaced("after the inner list went");
    t.List->ScrollBy(0, -300);
    t.ExpectPlaced("scrolled after the inner list went");
}

// The same contents built twice, under a scroll area and under a copy laid
// out whole: plain rows, rows of two, small grids, and columns with a
// widget that holds their members. Every step is done to both.
class Contents {
public:
    // The same calls in the same order give both copies the same items at the same indexes, which
    // is what lets the tests compare Items[i] with Items[i].
    Contents(GraphicObject& parent, int entries) : Parent(parent)
    {
        for (int entry = 0; entry < entries; ++entry) {
            AddEntry(entry);
        }
    }

    Column Root;
    // A destroyed item leaves a null in its slot, so later indexes and ids keep their meaning.
    // Users have to check for null.
    std::vector<std::unique_ptr<Item>> Items;

    void AddEntry(int entry)
    {
        // Six entries make 11 items: three plain ones, a row of two, a grid of three, and a panel
        // with two members. 240 entries make 440 items, and item 80 is the first of a row.
        switch (entry % 6) {
        case 3: {
            auto& row = Hold<Row>();
            row.SetSpacing(3);
            row.Add(NewItem(Parent, 12));
            row.Add(NewItem(Parent, 25), 1);
            Root.Add(row);
            break;
        }
        case 4: {
            auto& grid = Hold<Grid>();
            grid.Add(NewItem(Parent, 10), 0, 0);
            grid.Add(NewItem(Parent, 14), 0, 1);
            grid.Add(NewItem(Parent, 31), 1, 0, 1, 2);
            Root.Add(grid);
            break;
        }
        case 5: {
            // The panel comes before its members in Items and is their parent, so hiding it hides
            // them too, without their own Visible changing.
            Item& panel = NewItem(Parent, 0);
            auto& column = Hold<Column>();
            column.SetWidget(panel);
            column.SetMargins(4, 2, 4, 2);
            column.Add(NewItem(panel, 9));
            column.Add(NewItem(panel, 17));
            Root.Add(column);
            break;
        }
        default:
            // Heights from 8 to 30 that vary from entry to entry: entry 8 gets 8 + 56 % 23 = 18.
            Root.Add(NewItem(Parent, static_cast<float>(8 + (entry * 7) % 23)));
        }
    }
    void Destroy(std::size_t item) { Items[item].reset(); }

private:
    Item& NewItem(GraphicObject& parent, float height)
    {
        // The id is the index the item is about to take. The reference returned stays valid as the
        // vector grows, since the items are on the heap.
        Items.push_back(std::make_unique<Item>(parent, static_cast<int>(Items.size()), height));
        return *Items.back();
    }
    template <class Kind>
    Kind& Hold()
    {
        auto layout = std::make_unique<Kind>();
        Kind& held = *layout;
        // Keeps the nested layout alive, as Root is handed a reference to it.
        Nested.push_back(std::move(layout));
        return held;
    }

    GraphicObject& Parent;
    std::vector<std::unique_ptr<Layout>> Nested;
};

// A clipping viewport and a pane under it, as the scroll area's.
class Pane : public GraphicObject {
public:
    using GraphicObject::GraphicObject;

protected:
    void Draw() override {}
};

int IdAt(Application& app, float x, float y)
{
    // Anything but an item, or nothing at all, is -1. The two applications have different objects,
    // so ids are compared and not pointers.
    const auto* item = dynamic_cast<const Item*>(app.ObjectAt(x, y));
    return item != nullptr ? item->Id : -1;
}

// Whether a layout places the item: neither it nor a panel holding it is
// hidden. The contents are a few levels deep.
bool IsPlaced(const Item& item)
{
    const GraphicObject* object = &item;
    for (int depth = 0; object != nullptr && depth < 10; ++depth, object = object->ParentObject()) {
        if (!object->Visible) {
            return false;
        }
    }
    return true;
}

bool Meets(const Rectangle& area, const Rectangle& view)
{
    // Areas that only touch do not meet, and an item of height 0 meets nothing.
    return !Implementation::HasNoArea(Implementation::Intersection(area, view));
}

bool Same(const Rectangle& a, const Rectangle& b)
{
    // No tolerance: the scroll area and the whole layout have to arrive at the same floats.
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// After random scrolls (fractional ones too), resizes, hint changes,
// members added, hidden and destroyed, every object in view is exactly
// where a whole layout puts it and every other lies outside the viewport:
// the scroll area draws what meets the viewport in a copy laid out whole,
// in an application of its own, and hits what the copy hits at any point.
class ScrollPlacementTest : public WidgetTest {
protected:
    static constexpr int Entries = 240;

    ScrollPlacementTest()
    {
        Port.SetClipsChildren(true);
        List.SetContentMargin(0);
        List.SetContentLayout(Listed.Root);
        Copy.Root.SetWidget(CopyPane);
        App.SetFocus(&List);
    }

    // Lays the copy out whole where the scroll area shows its contents.
    void LayOutCopy()
    {
        const Rectangle view = List.Viewport();
        Port.SetArea(view);
        // The contents start at the viewport's corner less the offset: with the view's top at 1
        // and an offset of 95, at -94. The size is the list's own, so what is compared is the
        // placement within it.
        const float left = view.Left - List.ScrollX();
        const float top = view.Top - List.ScrollY();
        Copy.Root.Apply({left, top, left + List.ContentSize().Width, top + List.ContentSize().Height});
    }

    void ExpectTheSame(const std::string& step)
    {
        LayOutCopy();
        const Rectangle view = List.Viewport();
        int wrong = 0;
        for (std::size_t index = 0; index < Listed.Items.size(); ++index) {
            const Item* listed = Listed.Items[index].get();
            if (listed == nullptr || !IsPlaced(*Copy.Items[index])) {
                continue;
            }
            const Rectangle& place = Copy.Items[index]->Area();
            const Rectangle area = listed->WindowArea();
            const bool right = Meets(place, view) ? Same(area, place) : !Meets(area, view);
            const std::optional<Rectangle> planned = List.PlaceOf(*listed);
            if ((!right || !planned || !Same(*planned, place)) && ++wrong <= 3) {
                ADD_FAILURE() << step << ": item " << index << " at " << area.Top << ".." << area.Bottom
                              << ", laid out whole at " << place.Top << ".." << place.Bottom;
            }
        }
        EXPECT_EQ(wrong, 0) << step;
        std::uniform_real_distribution<float> x(view.Left, view.Right);
        std::uniform_real_distribution<float> y(view.Top, view.Bottom);
        // On a grid of 1/64 pixel, which the viewport's whole-pixel offsets
        // move exactly: a point a hair from an edge moved by thousands of
        // pixels would round onto it.
        const auto onGrid = [](float value) { return std::round(value * 64) / 64; };
        for (int point = 0; point < 20; ++point) {
            const float px = onGrid(x(Random));
            const float py = onGrid(y(Random));
            ASSERT_EQ(IdAt(App, px, py), IdAt(CopyApp, px, py)) << step << " at " << px << ", " << py;
        }
        ExpectTheSameDrawn(step);
    }

    // Drawn once: what meets the viewport where a whole layout puts it.
    void ExpectTheSameDrawn(const std::string& step)
    {
        // Start from zero, as the counters keep what earlier passes added.
        for (const auto& item : Listed.Items) {
            if (item != nullptr) {
                item->Draws = 0;
            }
        }
        App.DrawGUI();
        for (std::size_t index = 0; index < Listed.Items.size(); ++index) {
            const Item* listed = Listed.Items[index].get();
            const Item* copy = Copy.Items[index].get();
            if (listed != nullptr) {
                // An item without a parent is expected to draw nothing, wherever its last area
                // lies.
                const bool shown =
                    IsPlaced(*copy) && copy->ParentObject() != nullptr && Meets(copy->Area(), List.Viewport());
                ASSERT_EQ(listed->Draws, shown ? 1 : 0) << step << ": item " << index;
            }
        }
    }

    OffscreenContext Gl{320, 320};
    ScrollArea List{App, {0, 0, 300, 200}, 0};
    Contents Listed{List.Contents(), Entries};
    // A second application keeps the copy's hits apart from the list's.
    Application CopyApp;
    Pane Port{CopyApp, {0, 0, 300, 200}, 0};
    Pane CopyPane{{0, 0, 300, 200}, 0, Port};
    Contents Copy{CopyPane, Entries};
    std::mt19937 Random{24};
};

TEST_F(ScrollPlacementTest, EveryObjectInViewIsWhereAWholeLayoutPutsItAndNoOtherIsInView)
{
    AllowSeconds(60);
    ExpectTheSame("start");
    std::uniform_int_distribution<int> action(0, 9);
    int entries = Entries;
    for (int step = 0; step < 300; ++step) {
        const std::string name = "step " + std::to_string(step);
        std::uniform_int_distribution<std::size_t> anyItem(0, Listed.Items.size() - 1);
        switch (action(Random)) {
        case 0:
        case 1:
            List.ScrollBy(0, std::uniform_real_distribution<float>(-60, 60)(Random));
            break;
        case 2:
            List.ScrollTo(std::uniform_real_distribution<float>(0, 80)(Random),
                          std::uniform_real_distribution<float>(-10, 1.1f * List.MaximumScrollY())(Random));
            break;
        case 3:
            App.PointerMoved(100, 100);
            App.PointerScrolled(0, static_cast<float>(std::uniform_int_distribution<int>(-3, 3)(Random)));
            break;
        case 4:
            Press(std::uniform_int_distribution<int>(0, 1)(Random) == 0 ? Keys::PageDown : Keys::Up);
            break;
        case 5: {
            const float width = std::uniform_real_distribution<float>(60, 320)(Random);
            const float height = std::uniform_real_distribution<float>(40, 300)(Random);
            List.SetArea({0, 0, std::round(width), std::round(height)});
            break;
        }
        case 6: {
            const std::size_t item = anyItem(Random);
            const auto height = static_cast<float>(std::uniform_int_distribution<int>(0, 40)(Random));
            if (Listed.Items[item] != nullptr) {
                Listed.Items[item]->SetHeight(height);
                Copy.Items[item]->SetHeight(height);
                List.UpdateContents();
            }
            break;
        }
        case 7:
            // A member added or destroyed: the next scroll places all anew.
            if (std::uniform_int_distribution<int>(0, 1)(Random) == 0) {
                Listed.AddEntry(entries);
                Copy.AddEntry(entries);
                ++entries;
            } else {
                const std::size_t item = anyItem(Random);
                Listed.Destroy(item);
                Copy.Destroy(item);
            }
            List.ScrollBy(0, List.ScrollY() < 7 ? 7 : -7);
            break;
        case 8: {
            const std::size_t item = anyItem(Random);
            if (Listed.Items[item] != nullptr) {
                const bool shown = !Listed.Items[item]->Visible;
                Listed.Items[item]->SetVisible(shown);
                Copy.Items[item]->SetVisible(shown);
                List.UpdateContents();
            }
            break;
        }
        default:
            List.ScrollBy(std::uniform_real_distribution<float>(-30, 30)(Random), 0);
        }
        ExpectTheSame(name);
        if (HasFailure()) {
            return;
        }
    }
}

// A scroll, by the wheel, the keys, the bar or the program, moves no object:
// the viewport's offset shows them where the scroll puts them.
TEST_F(ScrollPlacementTest, AScrollMovesNoObjectAndTheViewportsOffsetShowsThemScrolled)
{
    int moves = 0;
    for (const auto& item : Listed.Items) {
        item->OnAreaChange = [&moves] { ++moves; };
    }
    const Rectangle placed = Listed.Items[100]->Area();
    App.PointerMoved(100, 100);
    App.PointerScrolled(0, -2);
    Press(Keys::PageDown);
    List.ScrollBy(3.5f, 250);
    const Rectangle thumb = List.VerticalBar().ThumbArea();
    Drag((thumb.Left + thumb.Right) / 2, thumb.Top + 1, (thumb.Left + thumb.Right) / 2, thumb.Top + 30);
    EXPECT_EQ(moves, 0);
    EXPECT_GT(List.ScrollY(), 0);
    EXPECT_EQ(Listed.Items[100]->Area().Top, placed.Top);
    EXPECT_EQ(Listed.Items[100]->WindowArea().Top, List.PlaceOf(*Listed.Items[100])->Top);
    ExpectTheSame("scrolled");
}

// An object may scroll the list, or change its viewport, from its own
// HandleAreaChange while the list places it.
TEST_F(ScrollPlacementTest, AnObjectThatScrollsTheListAsItIsMovedLeavesEveryObjectRight)
{
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a scroll", [this] { List.ScrollBy(0, 45); }},
        {"a resize",
         [this] {
             List.SetArea({0, 0, 250, 170});
         }},
        {"new contents", [this] { List.UpdateContents(); }},
    };
    for (const Case& c : cases) {
        List.ScrollTo(0, 0);
        Item& trigger = *Listed.Items[80];
        int calls = 0;
        trigger.OnAreaChange = [&] {
            if (calls++ == 0) {
                c.act();
            }
        };
        const float y = List.PlaceOf(trigger)->Top - List.Viewport().Top;
        List.ScrollTo(0, y - 50);
        List.UpdateContents();
        trigger.OnAreaChange = nullptr;
        EXPECT_GT(calls, 0) << c.what;
        ExpectTheSame(c.what);
    }
}

// Tab and Shift+Tab through the list, as Qt's scroll area follows the focus.
TEST_F(ScrollPlacementTest, TabBringsTheObjectThatTakesTheFocusIntoView)
{
    for (const auto& item : Listed.Items) {
        item->Focusable = true;
    }
    const Rectangle view = List.Viewport();
    for (const bool backward : {false, true}) {
        // From the list itself to item 119, and back to item 0.
        for (int step = 0; step < (backward ? 119 : 120); ++step) {
            const std::string name = std::string(backward ? "Shift+Tab " : "Tab ") + std::to_string(step);
            Press(Keys::Tab, backward ? Modifiers::Shift : 0);
            const auto* focus = dynamic_cast<const Item*>(App.Focus());
            ASSERT_NE(focus, nullptr) << name;
            const Rectangle area = focus->WindowArea();
            EXPECT_TRUE(area.Top >= view.Top && area.Bottom <= view.Bottom) << name << ": item " << focus->Id;
            if (step % 30 == 29) {
                ExpectTheSame(name);
            }
        }
    }
    EXPECT_EQ(App.Focus(), Listed.Items[0].get());
    EXPECT_EQ(List.ScrollY(), 0);
}

// Tab from outside the list into it scrolls as well: Shift+Tab from an
// object after the list reaches its last item, and Tab from there, after
// the focus went round to the scroll area, its first.
TEST_F(ScrollPlacementTest, TabFromOutsideTheListBringsTheObjectThatTakesTheFocusIntoView)
{
    class TabStop : public GraphicObject {
    public:
        using GraphicObject::GraphicObject;

    protected:
        void Draw() override {}
        bool AcceptsFocus() const override { return true; }
    };
    for (const auto& item : Listed.Items) {
        item->Focusable = true;
    }
    TabStop after(App, {0, 250, 50, 270}, 0);
    const Rectangle view = List.Viewport();
    const auto expectFocusInView = [&](const std::string& step) {
        const auto* focus = dynamic_cast<const Item*>(App.Focus());
        ASSERT_NE(focus, nullptr) << step;
        const Rectangle area = focus->WindowArea();
        EXPECT_TRUE(area.Top >= view.Top && area.Bottom <= view.Bottom) << step << ": item " << focus->Id;
        ExpectTheSame(step);
    };

    App.SetFocus(&after);
    Press(Keys::Tab, Modifiers::Shift);
    EXPECT_GT(List.ScrollY(), 0);
    expectFocusInView("Shift+Tab from after the list");

    Press(Keys::Tab, 0);
    EXPECT_EQ(App.Focus(), &after);
    Press(Keys::Tab, 0);
    EXPECT_EQ(App.Focus(), &List);
    Press(Keys::Tab, 0);
    EXPECT_EQ(App.Focus(), Listed.Items[0].get());
    EXPECT_EQ(List.ScrollY(), 0);
    expectFocusInView("Tab from the scroll area");
}

// Contents wider than tall are searched by their left edges: a row of 400
// items scrolled across agrees with a copy laid out whole.
class WideScrollTest : public WidgetTest {};

TEST_F(WideScrollTest, AWideRowScrolledAcrossAgreesWithAWholeLayout)
{
    OffscreenContext gl{320, 240};
    ScrollArea list(App, {0, 0, 300, 200}, 0);
    Application copyApp;
    Pane copyPane(copyApp, {0, 0, 0, 0}, 0);
    Row listed;
    Row copied;
    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::unique_ptr<Item>> copies;
    for (int item = 0; item < 400; ++item) {
        const auto height = static_cast<float>(20 + item % 7);
        items.push_back(std::make_unique<Item>(list.Contents(), item, height));
        copies.push_back(std::make_unique<Item>(copyPane, item, height));
        listed.Add(*items.back());
        copied.Add(*copies.back());
    }
    list.SetContentMargin(0);
    list.SetContentLayout(listed);
    copied.SetWidget(copyPane);
    std::mt19937 random(26);
    for (int step = 0; step < 100; ++step) {
        list.ScrollBy(std::uniform_real_distribution<float>(-400, 600)(random), 0);
        const Rectangle view = list.Viewport();
        const float left = view.Left - list.ScrollX();
        const float top = view.Top - list.ScrollY();
        copied.Apply({left, top, left + list.ContentSize().Width, top + list.ContentSize().Height});
        for (std::size_t index = 0; index < items.size(); ++index) {
            const Rectangle& place = copies[index]->Area();
            const Rectangle area = items[index]->WindowArea();
            ASSERT_TRUE(Meets(place, view) ? Same(area, place) : !Meets(area, view))
                << "step " << step << ", item " << index;
        }
    }
    EXPECT_GT(list.ScrollX(), 0);
}

TEST_F(ScrollPlacementTest, EnsureVisibleScrollsTheLeastThatShowsAnObject)
{
    Item& far = *Listed.Items[400];
    const Rectangle view = List.Viewport();
    List.EnsureVisible(far);
    EXPECT_EQ(far.WindowArea().Bottom, view.Bottom) << "scrolled down to its bottom";
    const float y = List.ScrollY();
    List.EnsureVisible(*Listed.Items[399]);
    EXPECT_EQ(List.ScrollY(), y) << "in view already";
    List.EnsureVisible(*Listed.Items[3]);
    EXPECT_EQ(Listed.Items[3]->WindowArea().Top, view.Top) << "scrolled up to its top";
    ExpectTheSame("after EnsureVisible");
    Listed.Items[200]->SetHeight(500);
    Copy.Items[200]->SetHeight(500);
    List.UpdateContents();
    List.EnsureVisible(*Listed.Items[200]);
    EXPECT_EQ(Listed.Items[200]->WindowArea().Top, view.Top) << "taller than the view: scrolled to its top";
    ExpectTheSame("after EnsureVisible on a tall object");
    const float top = List.ScrollY();
    Item stranger(List.Contents(), -1, 10);
    List.EnsureVisible(stranger);
    EXPECT_EQ(List.ScrollY(), top);
    EXPECT_FALSE(List.PlaceOf(stranger).has_value()) << "not placed by the layout";
}

}  // namespace
}  // namespace mox::GUI::Testing
