// The list view: its rows' widgets recycled as it scrolls, the selection
// rules of the mouse and the keys, the selection through the model's
// changes, destruction in any order, and a randomised run against a plain
// list of every row.
#include "support/OffscreenContext.h"
#include "support/WidgetTest.h"

#include <gui/CheckBox.h>
#include <gui/Label.h>
#include <gui/Layout.h>
#include <gui/ListView.h>
#include <gui/ScrollArea.h>
#include <gui/StringListModel.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// The number in each text is the row's index when the list was made. It stays with the item
// through inserts, removals and sorts, so a test can later tell which item a row holds by its text
// alone.
std::vector<std::string> Numbered(std::size_t count)
{
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < count; ++row) {
        rows.push_back("Row " + std::to_string(row));
    }
    return rows;
}

// A model of as many rows as asked, each text made when asked for.
class CountingModel : public ListModel {
public:
    // Just the count is stored, so a million rows cost no strings. A test can ask the same model
    // for the text it expects of a row, because Text depends on nothing but the row number.
    explicit CountingModel(std::size_t rows) : Rows(rows) {}
    std::size_t RowCount() const override { return Rows; }
    std::string Text(std::size_t row) const override { return "Row " + std::to_string(row); }

private:
    std::size_t Rows;
};

// Reads one pixel out of rows packed four bytes to the pixel, of which the fourth is left out of
// the colour. There is no bounds check, so x and y must lie inside the picture.
Colour PixelAt(const std::vector<unsigned char>& rows, int width, int x, int y)
{
    // At width 220, the pixel x = 10, y = 2 starts at byte (2 * 220 + 10) * 4 = 1800. The casts
    // come before the product so that it is worked out in std::size_t and not in int.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rows[at], rows[at + 1], rows[at + 2]};
}

// A 200 by 200 list over a string list, with a clock that the gestures
// move on a second at a time, so that no two clicks make a double click
// unless a test says so.
class ListViewTest : public WidgetTest {
protected:
    // Model is filled here, and List is then built over it by its own initialiser, so the body
    // already has a whole list to watch. The signals watched here are the ones that TakeSignals
    // hands back in the tests, in the order they came.
    explicit ListViewTest(std::size_t rows = 100) : Model(Numbered(rows))
    {
        // The lambda reads Clock anew at each call, so a test moves time for App just by adding to
        // Clock. Time stands still otherwise, which the double click test depends on.
        App.SetTimeSource([this] { return Clock; });
        Watch(List, ListView::SelectionChanged);
        Watch(List, ListView::CurrentChanged);
        Watch(List, ListView::Activated);
    }

    // Clicks the middle of the row's rectangle. Nothing here scrolls, so the row must be in view
    // already; a test that clicks further down calls EnsureRowVisible first.
    void ClickRow(std::size_t row, unsigned modifiers = 0)
    {
        Clock += 1000;
        // The rectangle is taken once, before the press, so press and release land on the same
        // point even if the press makes the list scroll.
        const Rectangle area = List.RowArea(row);
        const float x = (area.Left + area.Right) / 2;
        const float y = (area.Top + area.Bottom) / 2;
        App.PointerMoved(x, y);
        App.PointerPressed(x, y, PointerButtons::Left, modifiers);
        App.PointerReleased(x, y, PointerButtons::Left);
    }
    void Key(int key, unsigned modifiers = 0)
    {
        // Keys go to the focused widget, so the focus is put on the list each time. A test may
        // therefore send a key without having clicked anything.
        App.SetFocus(&List);
        Press(key, modifiers);
    }
    void Type(const std::u32string& text)
    {
        App.SetFocus(&List);
        for (const char32_t letter : text) {
            // Letters come 100 apart, close enough to join into one search. A test that wants a
            // new search adds a longer pause to Clock before it calls Type.
            Clock += 100;
            App.TextEntered(letter);
        }
    }
    // Flattens the selection's runs into single row numbers. A run is half open: First = 3 and End
    // = 7 give 3, 4, 5 and 6. The rows come out in the order of the runs, and the tests compare
    // them with ascending lists.
    std::vector<std::size_t> SelectedRows() const
    {
        std::vector<std::size_t> rows;
        for (const RowSelection::Run& run : List.Selection().Runs()) {
            for (std::size_t row = run.First; row < run.End; ++row) {
                rows.push_back(row);
            }
        }
        return rows;
    }
    // Looks the selected rows up in the model as it is now. After a change of the model the result
    // thus shows whether the selection followed its items, which row numbers alone would not.
    std::vector<std::string> SelectedTexts() const
    {
        std::vector<std::string> texts;
        for (const std::size_t row : SelectedRows()) {
            texts.push_back(Model.Text(row));
        }
        return texts;
    }
    // The text that row's widget shows.
    std::string Shown(std::size_t row) const
    {
        // A dynamic_cast of a null pointer gives null, so a row without a widget and a row whose
        // widget is no Label both end as "(no label)".
        const auto* label = dynamic_cast<const Label*>(List.WidgetOfRow(row));
        return label != nullptr ? label->Text() : "(no label)";
    }
    // The rows in view, from the top one to the bottom one.
    std::pair<std::size_t, std::size_t> InView() const
    {
        const Rectangle view = List.Viewport();
        const auto top = List.RowAt(view.Left + 1, view.Top);
        // A rectangle's bottom edge lies just outside it, so the last line of pixels in view is at
        // Bottom - 1. Asking at Bottom itself could give the row after the last one in view.
        const auto bottom = List.RowAt(view.Left + 1, view.Bottom - 1);
        // No row at the bottom means that the rows end above it, and then the last row of the list
        // is taken. The list must not be empty here: RowCount() - 1 would wrap around to a huge
        // number.
        const std::size_t last = bottom ? *bottom : List.RowCount() - 1;
        return {top ? *top : 0, last};
    }

    // The order of these members matters. List is built last, from App and Model, and is destroyed
    // first, so the model outlives the view in every test of this fixture. The window is 220 wide,
    // which is the width the pixel tests pass to PixelAt.
    clock_t Clock = 0;
    OffscreenContext Gl{220, 220};
    StringListModel Model;
    ListView List{App, {0, 0, 200, 200}, 0, Model};
};

TEST_F(ListViewTest, OnlyTheRowsInViewHaveWidgetsEachShowingItsRow)
{
    const float height = List.RowHeight();
    EXPECT_GT(height, Theme::Of(App).Font.LineHeight()) << "a line and the padding";
    const auto [top, bottom] = InView();
    EXPECT_EQ(top, 0u);
    // Rows top to bottom are bottom - top + 1 rows, and one more on each side makes + 3. With rows
    // 0 to 9 in view, at most 12 widgets may exist.
    EXPECT_LE(List.WidgetCount(), bottom - top + 3) << "the rows in view and one each side";
    for (std::size_t row = top; row <= bottom; ++row) {
        EXPECT_EQ(Shown(row), Model.Text(row));
    }
    // Row 50 is far below the first view, and a row out of view has no widget at all, not merely a
    // hidden one.
    EXPECT_EQ(List.WidgetOfRow(50), nullptr);
    EXPECT_TRUE(List.VerticalBar().Visible);
    EXPECT_FALSE(List.HorizontalBar().Visible);
    // The furthest scroll puts the last row's bottom at the viewport's bottom: the height of all
    // 100 rows less the height of the viewport.
    EXPECT_EQ(List.MaximumScrollOffset(), 100 * height - (List.Viewport().Bottom - List.Viewport().Top));
}

// No widget is shown for two rows, however the list scrolls: every shown
// child of the rows' viewport shows a row of its own, at that row's place.
TEST_F(ListViewTest, ScrollingRecyclesTheWidgetsAndNeverShowsOneForTwoRows)
{
    // The seed is fixed and the standard fixes the sequence of mt19937, so a failure comes back at
    // the same step number on every run.
    std::mt19937 random(3);
    const Rectangle view = List.Viewport();
    // The rounded-up quotient is the rows that fill the view, one more counts for a view that
    // starts in the middle of a row, and two are the spare rows above and below. A view 200 high
    // with rows of 20 gives 10 + 3 = 13.
    const auto most = static_cast<std::size_t>(std::ceil((view.Bottom - view.Top) / List.RowHeight())) + 3;
    for (int step = 0; step < 200; ++step) {
        // Every third step jumps anywhere, which may replace all the rows in view at once. The
        // steps between move by a notch, where most rows stay and few widgets need a new row.
        if (step % 3 == 0) {
            List.ScrollTo(static_cast<double>(random() % 3000));
        } else {
            App.PointerMoved(100, 100);
            App.PointerScrolled(0, step % 2 == 0 ? -1.0F : 1.0F);
        }
        const auto [top, bottom] = InView();
        std::set<std::size_t> shownRows;
        std::set<const GraphicObject*> widgets;
        for (std::size_t row = top; row <= bottom; ++row) {
            const GraphicObject* widget = List.WidgetOfRow(row);
            ASSERT_NE(widget, nullptr) << "row " << row << " in view, step " << step;
            ASSERT_TRUE(widget->Visible);
            ASSERT_EQ(Shown(row), Model.Text(row)) << "step " << step;
            // The two lookups must be each other's inverse: the widget found for a row has to name
            // that same row when asked.
            ASSERT_EQ(List.RowOfWidget(*widget), row);
            widgets.insert(widget);
        }
        // Looks at the widgets from the other side, through the parent's children, so a leftover
        // widget still visible for a row out of view is found too. Hidden siblings are passed
        // over, since a spare widget may wait for reuse. A failed ASSERT leaves just the lambda,
        // not the test, but is still recorded.
        List.WidgetOfRow(top)->ForEachSibling([&](GraphicObject* sibling) {
            if (sibling->Visible) {
                const std::optional<std::size_t> row = List.RowOfWidget(*sibling);
                ASSERT_TRUE(row.has_value()) << "a shown widget shows a row";
                ASSERT_TRUE(shownRows.insert(*row).second) << "two widgets for row " << *row;
            }
        });
        // The set drops duplicates, so its size equals the number of rows in view only when no
        // widget served two of them.
        ASSERT_EQ(widgets.size(), bottom - top + 1);
        ASSERT_LE(List.WidgetCount(), most) << "step " << step;
    }
}

// A frame leaves nothing to redraw, and scrolling, which shows other texts
// in the recycled labels, asks for a frame but never for a layout.
TEST_F(ListViewTest, AnIdleListAsksForNothingAndAScrollForNoLayout)
{
    // The first frame settles whatever building the list asked for. The layout request is then
    // cleared and a second frame drawn, so that anything asked for afterwards comes from the idle
    // list itself.
    App.Wait();
    App.ClearLayoutRequest();
    App.Wait();
    EXPECT_FALSE(App.NeedsRedraw());
    EXPECT_FALSE(App.NeedsLayout());
    App.PointerMoved(100, 100);
    App.PointerScrolled(0, -1);
    EXPECT_TRUE(App.NeedsRedraw());
    EXPECT_FALSE(App.NeedsLayout()) << "the rows' labels are placed by the list alone";
    App.Wait();
    EXPECT_FALSE(App.NeedsRedraw());
}

TEST_F(ListViewTest, TheWheelScrollsThreeRowsAndStopsAtTheEnds)
{
    App.PointerMoved(100, 100);
    // The return value says whether the notch was taken. A list at its end gives it up, so that a
    // scrolling parent can go on from there.
    EXPECT_FALSE(App.PointerScrolled(0, 1)) << "at the top already: the parents may take it";
    EXPECT_TRUE(App.PointerScrolled(0, -1));
    EXPECT_EQ(List.ScrollOffset(), 3 * List.RowHeight());
    // The position is far past the end, and ScrollTo holds it to the maximum instead of refusing
    // it. The next notch down then has nowhere to go.
    List.ScrollTo(1e9);
    EXPECT_EQ(List.ScrollOffset(), List.MaximumScrollOffset());
    EXPECT_FALSE(App.PointerScrolled(0, -1));
}

// A position that is not a number is never taken: the list stays where it
// was and goes on scrolling and showing its rows.
TEST_F(ListViewTest, APositionThatIsNotANumberLeavesTheListWhereItWas)
{
    // Comparisons with NaN are false and sums with it are NaN again, so a stored NaN would slip
    // through a plain range check and spoil every later scroll. That is why each case goes on to
    // scroll after the bad value.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"wheel", [&] { App.PointerScrolled(0, nan); }},
        {"wheel across", [&] { App.PointerScrolled(nan, 0); }},
        {"ScrollTo", [&] { List.ScrollTo(nan); }},
        {"ScrollHorizontallyTo", [&] { List.ScrollHorizontallyTo(nan); }},
    };
    const double row = List.RowHeight();
    for (const Case& c : cases) {
        // Each case starts three rows down, so a list that jumped back to 0 on a bad value would
        // be caught as well. The good notch afterwards adds three rows, 3 + 3 = 6, and row 6 must
        // be on top.
        List.ScrollTo(3 * row);
        App.PointerMoved(100, 100);
        c.act();
        EXPECT_EQ(List.ScrollOffset(), 3 * row) << c.what;
        EXPECT_EQ(List.HorizontalOffset(), 0) << c.what;
        EXPECT_TRUE(App.PointerScrolled(0, -1)) << c.what;
        EXPECT_EQ(List.ScrollOffset(), 6 * row) << c.what;
        EXPECT_EQ(InView().first, 6u) << c.what;
        EXPECT_EQ(Shown(6), Model.Text(6)) << c.what;
    }
}

TEST_F(ListViewTest, ARowHeightThatIsNotFiniteCountsAsTheDefault)
{
    const double row = List.RowHeight();
    List.ScrollTo(3 * row);
    for (const float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        List.SetRowHeight(odd);
        // The rows are laid out again by this draw, so the checks below see the list after the odd
        // height has had its effect.
        App.DrawGUI();
        EXPECT_EQ(List.RowHeight(), row) << odd;
        EXPECT_TRUE(std::isfinite(List.MaximumScrollOffset())) << odd;
        // The height in use is the same as before, so an offset of three rows still puts row 3 on
        // top.
        EXPECT_EQ(InView().first, 3u) << odd;
        EXPECT_EQ(Shown(3), Model.Text(3)) << odd;
    }
}

// Each case starts from nothing selected and no current row, with the
// focus on the list, and makes its gestures in turn.
struct Gesture {
    // What decides which fields count: Row is read for ClickOn and Key for KeyDown, and the
    // helpers below set the other one to 0. Modifiers serves both kinds.
    enum Kind { ClickOn, KeyDown } What;
    std::size_t Row;
    int Key;
    unsigned Modifiers;
};
Gesture ClickAt(std::size_t row, unsigned modifiers = 0)
{
    return {Gesture::ClickOn, row, 0, modifiers};
}
Gesture KeyOf(int key, unsigned modifiers = 0)
{
    return {Gesture::KeyDown, 0, key, modifiers};
}

// One row of a test table, filled in by position, so the order of the fields matters. Selected
// must be in ascending order, as SelectedRows gives it, and What is the text printed when the case
// fails.
struct SelectionCase {
    const char* What;
    SelectionMode Mode;
    std::vector<Gesture> Gestures;
    std::vector<std::size_t> Selected;
    std::optional<std::size_t> Current;
};

constexpr unsigned Ctrl = Modifiers::Control;
constexpr unsigned Shift = Modifiers::Shift;
constexpr SelectionMode Multiple = SelectionMode::Multiple;
constexpr SelectionMode Single = SelectionMode::Single;

// The expected result of selecting everything. Its 100 must match the number of strings that Run
// puts into the model.
std::vector<std::size_t> AllOf100()
{
    std::vector<std::size_t> rows(100);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row] = row;
    }
    return rows;
}

class ListSelectionTest : public ListViewTest {
protected:
    // Each case begins with a reset of the model, which empties the selection and forgets the
    // current row and the anchor, so cases do not depend on their order. The checks are EXPECT, so
    // one failing case does not hide the ones after it.
    void Run(const std::vector<SelectionCase>& cases)
    {
        for (const SelectionCase& c : cases) {
            // A fresh start: no anchor, no current row.
            Model.SetStrings(Numbered(100));
            List.SetSelectionMode(c.Mode);
            for (const Gesture& gesture : c.Gestures) {
                Make(gesture);
            }
            EXPECT_EQ(SelectedRows(), c.Selected) << c.What;
            EXPECT_EQ(List.CurrentRow(), c.Current) << c.What;
        }
    }
    void Make(const Gesture& gesture)
    {
        switch (gesture.What) {
        case Gesture::ClickOn:
            // Row 97, for one, lies below the first view, and ClickRow needs the row's rectangle
            // on screen. This call brings the row into view without touching the selection.
            List.EnsureRowVisible(gesture.Row);
            ClickRow(gesture.Row, gesture.Modifiers);
            break;
        case Gesture::KeyDown:
            Key(gesture.Key, gesture.Modifiers);
            break;
        }
    }
};

TEST_F(ListSelectionTest, ClicksWithAndWithoutModifiers)
{
    // The anchor is the row that a Shift+click selects from. Click 3, Shift+click 6 gives 3 to 6;
    // Shift+click 1 then gives 1 to 3, as the anchor is still 3. Ctrl+click on 8 moves the anchor
    // there, so Shift+click 10 gives 8 to 10 and drops 3, while Ctrl+Shift keeps it. A Ctrl+click
    // that deselects a row still makes it current, so the current row need not be selected.
    Run({
        {"a click selects the row alone", Multiple, {ClickAt(3)}, {3}, 3},
        {"another click moves it", Multiple, {ClickAt(3), ClickAt(5)}, {5}, 5},
        {"Ctrl+click adds", Multiple, {ClickAt(3), ClickAt(5, Ctrl)}, {3, 5}, 5},
        {"Ctrl+click takes away", Multiple, {ClickAt(3), ClickAt(5, Ctrl), ClickAt(3, Ctrl)}, {5}, 3},
        {"Shift+click selects from the anchor", Multiple, {ClickAt(3), ClickAt(6, Shift)}, {3, 4, 5, 6}, 6},
        {"Shift+click upwards", Multiple, {ClickAt(6), ClickAt(3, Shift)}, {3, 4, 5, 6}, 3},
        {"the anchor stays for the next Shift+click",
         Multiple,
         {ClickAt(3), ClickAt(6, Shift), ClickAt(1, Shift)},
         {1, 2, 3},
         1},
        {"Ctrl+click moves the anchor", Multiple, {ClickAt(3), ClickAt(8, Ctrl), ClickAt(10, Shift)}, {8, 9, 10}, 10},
        {"Ctrl+Shift+click adds the range",
         Multiple,
         {ClickAt(3), ClickAt(8, Ctrl), ClickAt(10, Ctrl | Shift)},
         {3, 8, 9, 10},
         10},
        {"Shift+click with no anchor selects the row", Multiple, {ClickAt(4, Shift)}, {4}, 4},
        {"single: Ctrl+click replaces", Single, {ClickAt(3), ClickAt(5, Ctrl)}, {5}, 5},
        {"single: Ctrl+click deselects", Single, {ClickAt(3), ClickAt(3, Ctrl)}, {}, 3},
        {"single: Shift+click selects one", Single, {ClickAt(3), ClickAt(6, Shift)}, {6}, 6},
    });
}

TEST_F(ListSelectionTest, Keys)
{
    // Plain movement takes current row, anchor and selection along; Shift leaves the anchor
    // behind; Ctrl moves the current row alone. From a click on 3, two Shift+Downs select 3 to 5
    // and Shift+Up goes back to 3 and 4. Two Ctrl+Downs leave 3 selected with 5 current, and
    // Ctrl+Space then adds 5. In single mode there is no selecting away from the current row by
    // arrows, so Shift and Ctrl with Down both act like plain Down.
    Run({
        {"Down with no current row starts at the first", Multiple, {KeyOf(Keys::Down)}, {0}, 0},
        {"Down moves the selection", Multiple, {ClickAt(3), KeyOf(Keys::Down)}, {4}, 4},
        {"Up at the top stays", Multiple, {ClickAt(0), KeyOf(Keys::Up)}, {0}, 0},
        {"Shift+Down extends",
         Multiple,
         {ClickAt(3), KeyOf(Keys::Down, Shift), KeyOf(Keys::Down, Shift)},
         {3, 4, 5},
         5},
        {"Shift+Up shrinks back",
         Multiple,
         {ClickAt(3), KeyOf(Keys::Down, Shift), KeyOf(Keys::Down, Shift), KeyOf(Keys::Up, Shift)},
         {3, 4},
         4},
        {"Ctrl+Down moves the current row alone",
         Multiple,
         {ClickAt(3), KeyOf(Keys::Down, Ctrl), KeyOf(Keys::Down, Ctrl)},
         {3},
         5},
        {"Ctrl+Space toggles the current row",
         Multiple,
         {ClickAt(3), KeyOf(Keys::Down, Ctrl), KeyOf(Keys::Down, Ctrl), KeyOf(Keys::Space, Ctrl)},
         {3, 5},
         5},
        {"Space selects the current row alone",
         Multiple,
         {ClickAt(3), KeyOf(Keys::Down, Ctrl), KeyOf(Keys::Space)},
         {4},
         4},
        {"Home", Multiple, {ClickAt(30), KeyOf(Keys::Home)}, {0}, 0},
        {"End", Multiple, {ClickAt(3), KeyOf(Keys::End)}, {99}, 99},
        {"Shift+End", Multiple, {ClickAt(97), KeyOf(Keys::End, Shift)}, {97, 98, 99}, 99},
        {"Ctrl+A selects all, the current row stays", Multiple, {ClickAt(3), KeyOf(Keys::A, Ctrl)}, AllOf100(), 3},
        {"single: Ctrl+A selects nothing more", Single, {ClickAt(3), KeyOf(Keys::A, Ctrl)}, {3}, 3},
        {"single: Shift+Down moves", Single, {ClickAt(3), KeyOf(Keys::Down, Shift)}, {4}, 4},
        {"single: Ctrl+Down moves the selection too", Single, {ClickAt(3), KeyOf(Keys::Down, Ctrl)}, {4}, 4},
    });
}

TEST_F(ListViewTest, PageDownAndPageUpMoveByTheRowsInView)
{
    List.SetSelectionMode(SelectionMode::Multiple);
    Key(Keys::Home);
    Key(Keys::PageDown);
    // The page is measured, not assumed, since it depends on the height of a row. Starting from
    // row 0, the row reached is also the length of the step.
    const std::size_t page = *List.CurrentRow();
    const auto [top, bottom] = InView();
    EXPECT_GT(page, 3u);
    EXPECT_EQ(top, 0u) << "the first page needs no scroll";
    EXPECT_LE(page, bottom);
    const Rectangle area = List.RowArea(page);
    EXPECT_LE(area.Bottom, List.Viewport().Bottom) << "in view, whole";
    Key(Keys::PageDown);
    // If ten whole rows fit, the first Page Down goes from 0 to 9 and the second from 9 to 18, not
    // 19: row 9 moves from the bottom of the view to its top.
    EXPECT_EQ(*List.CurrentRow(), 2 * page) << "a page less the row that stays in view";
    EXPECT_LE(List.RowArea(2 * page).Bottom, List.Viewport().Bottom);
    Key(Keys::PageUp);
    EXPECT_EQ(*List.CurrentRow(), page);
    // The plain Page Up just before has put the anchor on the row called page. Going from there to
    // row 0 selects both ends, so the count is page + 1.
    Key(Keys::PageUp, Shift);
    EXPECT_EQ(*List.CurrentRow(), 0u);
    EXPECT_EQ(SelectedRows().size(), page + 1) << "Shift+Page Up selects from the anchor";
}

TEST_F(ListViewTest, TypeAheadFindsRowsByTheirFirstLetters)
{
    Model.SetStrings({"apple", "Banana", "blueberry", "cherry", "Beet", "date", "\u00C9clair"});
    struct Case {
        const char* What;
        std::vector<std::u32string> Typing;  // each after a pause
        std::optional<std::size_t> Current;
    };
    // The rows with a "b" are 1, 2 and 4. Typing "bbbb" therefore visits 1, 2, 4 and 1 again. "bl"
    // first stops at 1 and then moves to 2, the first row that starts with both letters. In the
    // pause case "c" lands on 3, and the new search for "b" goes on from there to 4, not back to
    // 1.
    const std::vector<Case> cases = {
        {"a letter finds the first row with it", {U"b"}, 1},
        {"the same letter again goes on", {U"bb"}, 2},
        {"and on, wrapping around", {U"bbbb"}, 1},
        {"a longer prefix", {U"bl"}, 2},
        {"any case", {U"BEE"}, 4},
        {"no match moves nothing", {U"x"}, std::nullopt},
        {"after a pause, a new search from the current row", {U"c", U"b"}, 4},
        {"beyond ASCII, any case", {U"\u00e9"}, 6},
    };
    for (const Case& c : cases) {
        // Setting the strings the model already has still counts as a reset. It clears the current
        // row, so each search starts from none.
        Model.SetStrings(Model.Strings());
        for (const std::u32string& typing : c.Typing) {
            // A gap of 5000 ends the search before, against the 100 between letters inside Type.
            // Without it the typing of one case would be added to the prefix of the last one.
            Clock += 5000;
            Type(typing);
        }
        EXPECT_EQ(List.CurrentRow(), c.Current) << c.What;
        if (c.Current) {
            EXPECT_EQ(SelectedRows(), std::vector<std::size_t>{*c.Current}) << c.What;
        }
    }
}

TEST_F(ListViewTest, DoubleClickAndEnterActivateAndAClickIsAClick)
{
    // The fixture does not watch Clicked, so that the other tests' lists of signals stay free of
    // it.
    Watch(List, ListView::Clicked);
    ClickRow(2);
    EXPECT_EQ(TakeSignals(), (std::vector<std::string>{"SelectionChanged", "CurrentChanged", "Clicked"}));
    const Rectangle area = List.RowArea(2);
    // Clock has not moved since ClickRow, so this press comes soon enough to be the second of a
    // double click, though x has moved from the row's middle to 20. The row is selected and
    // current already, so Activated is the one signal it brings.
    App.PointerPressed(20, area.Top + 2, PointerButtons::Left);
    EXPECT_EQ(TakeSignals(), std::vector<std::string>{"Activated"}) << "the second press of a double click";
    App.PointerReleased(20, area.Top + 2, PointerButtons::Left);
    EXPECT_EQ(TakeSignals(), std::vector<std::string>{"Clicked"});
    Key(Keys::Enter);
    EXPECT_EQ(TakeSignals(), std::vector<std::string>{"Activated"});
    EXPECT_EQ(List.CurrentText(), "Row 2");
    for (const char* name :
         {ListView::SelectionChanged, ListView::CurrentChanged, ListView::Activated, ListView::Clicked}) {
        EXPECT_TRUE(List.EmitsSignal(name)) << name;
    }
    // Signal names are matched by case, so "clicked" is not the signal "Clicked".
    EXPECT_FALSE(List.EmitsSignal("clicked"));
}

TEST_F(ListViewTest, ADragSelectsFromWhereItStarted)
{
    List.SetSelectionMode(SelectionMode::Multiple);
    const Rectangle from = List.RowArea(1);
    const Rectangle to = List.RowArea(4);
    // The press on row 1 sets the anchor and the move to row 4 extends from it, as a Shift+click
    // would. The 3 keeps both points clear of the edges between rows.
    Drag(50, from.Top + 3, 50, to.Top + 3);
    EXPECT_EQ(SelectedRows(), (std::vector<std::size_t>{1, 2, 3, 4}));
    App.PointerPressed(50, to.Top + 3, PointerButtons::Left);
    // The pointer is far below the list, which is 200 high, but the button is still down, so the
    // moves keep coming to the list and it scrolls to follow.
    App.PointerMoved(50, 500);
    EXPECT_GT(*List.CurrentRow(), 4u) << "below the view, the drag scrolls on";
    EXPECT_GT(List.ScrollOffset(), 0);
    App.PointerReleased(50, 500, PointerButtons::Left);

    // The rectangle in from was taken with the list at the top, so the list must be back there for
    // it to name row 1 again.
    List.ScrollTo(0);
    Drag(50, from.Top + 3, 50, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(SelectedRows(), std::vector<std::size_t>{1}) << "a move to no number goes nowhere";
    EXPECT_EQ(List.ScrollOffset(), 0);
}

// As in a combo box's popup: the row under the pointer is the current one,
// selected; a click on it is a click, and Enter activates it.
TEST_F(ListViewTest, TheCurrentRowMayFollowThePointer)
{
    const Rectangle third = List.RowArea(2);
    App.PointerMoved(50, third.Top + 3);
    EXPECT_FALSE(List.CurrentRow().has_value()) << "not by default";
    List.SetCurrentFollowsPointer(true);
    // Setting the option does not by itself pick up the row under the pointer; the next move does.
    // One pixel further down in the same row is enough.
    App.PointerMoved(50, third.Top + 4);
    EXPECT_EQ(List.CurrentRow(), std::optional<std::size_t>(2));
    EXPECT_EQ(SelectedRows(), std::vector<std::size_t>{2});
    App.PointerMoved(50, List.RowArea(5).Top + 3);
    EXPECT_EQ(List.CurrentRow(), std::optional<std::size_t>(5));
    // Two pairs for two rows. The move made before the option was set left no signal, or it would
    // stand at the front of this list.
    EXPECT_EQ(TakeSignals(),
              (std::vector<std::string>{"SelectionChanged", "CurrentChanged", "SelectionChanged", "CurrentChanged"}));
    Key(Keys::Enter);
    EXPECT_EQ(TakeSignals(), std::vector<std::string>{"Activated"});
}

// Selected rows are drawn in the theme's highlight with their text in its
// highlighted-text colour, in both themes; the current row of a focused
// list has the focus frame.
TEST_F(ListViewTest, TheSelectionIsDrawnFromTheTheme)
{
    ClickRow(2);
    App.SetFocus(&List);
    const Rectangle selected = List.RowArea(2);
    const Rectangle plain = List.RowArea(4);
    // Tells whether a colour occurs anywhere in a row, by exact match. The scan stays two pixels
    // inside the rectangle so that a frame drawn along the row's edge is not taken for its text or
    // its background.
    const auto has = [&](const std::vector<unsigned char>& pixels, const Rectangle& area, Colour colour) {
        for (int y = static_cast<int>(area.Top) + 2; y < static_cast<int>(area.Bottom) - 2; ++y) {
            for (int x = static_cast<int>(area.Left) + 2; x < static_cast<int>(area.Right) - 2; ++x) {
                if (PixelAt(pixels, 220, x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    };
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        App.Wait();
        const std::vector<unsigned char> pixels = Gl.ReadRows();
        // Four pixels in from the right end is well past a short text such as "Row 2", so the
        // pixel there shows the row's background, or its frame on the top line.
        const int right = static_cast<int>(selected.Right) - 4;
        EXPECT_EQ(PixelAt(pixels, 220, right, static_cast<int>(selected.Top) + 5), theme.Highlight);
        EXPECT_EQ(PixelAt(pixels, 220, right, static_cast<int>(selected.Top)), theme.FocusFrame);
        EXPECT_TRUE(has(pixels, selected, theme.HighlightedText)) << "the selected row's text";
        EXPECT_EQ(PixelAt(pixels, 220, right, static_cast<int>(plain.Top) + 5), theme.Base);
        EXPECT_TRUE(has(pixels, plain, theme.Text)) << "another row's text";
        EXPECT_FALSE(has(pixels, plain, theme.Highlight));
    }
    // The focus frame around the list, which a combo box's list goes without.
    const auto insideEdge = [&] {
        App.Wait();
        const int middle = static_cast<int>((plain.Top + plain.Bottom) / 2);
        return PixelAt(Gl.ReadRows(), 220, static_cast<int>(List.Area().Left) + 1, middle);
    };
    EXPECT_EQ(insideEdge(), Theme::Dark().FocusFrame);
    List.SetFocusFrameAround(false);
    EXPECT_EQ(insideEdge(), Theme::Dark().Base) << "no focus frame around the list";
    EXPECT_EQ(PixelAt(Gl.ReadRows(), 220, static_cast<int>(selected.Right) - 4, static_cast<int>(selected.Top)),
              Theme::Dark().FocusFrame)
        << "the current row's stays";
    List.SetFocusFrameAround(true);
    List.SetEnabled(false);
    App.Wait();
    App.Wait();
    const std::vector<unsigned char> pixels = Gl.ReadRows();
    EXPECT_TRUE(has(pixels, plain, Theme::Dark().DisabledText)) << "a disabled list's text";
    EXPECT_FALSE(has(pixels, selected, Theme::Dark().Highlight)) << "and its selection";
}

// The selection and the current row through the model's changes: rows 5 to
// 7 selected, 7 current, 5 the anchor.
class ListNoticeTest : public ListViewTest {
protected:
    // The base has already built the list when this body runs, so the clicks work on real rows.
    // The second click, with Shift, leaves 5 as the anchor and 7 as the current row.
    ListNoticeTest() : ListViewTest(20)
    {
        List.SetSelectionMode(SelectionMode::Multiple);
        ClickRow(5);
        ClickRow(7, Modifiers::Shift);
        // Empties the record of signals, so that a test sees the ones its own change of the model
        // sends.
        TakeSignals();
    }
};

TEST_F(ListNoticeTest, TheSelectionStaysOnTheSameItems)
{
    struct Case {
        const char* What;
        std::function<void(StringListModel&)> Change;
        std::vector<std::string> Selected;
        std::string Current;
        std::vector<std::string> Signals;
    };
    const std::vector<std::string> both{"SelectionChanged", "CurrentChanged"};
    // The signals tell of a change of items, not of row numbers. Two rows removed above move the
    // selection from rows 5 to 7 to rows 3 to 5, and nothing is sent. When the current row goes,
    // the one after it becomes current without being selected; with 7 to 19 all gone there is none
    // after, so 6 takes over. The sort turns the order round, so the same texts are listed from
    // "Row 7" down.
    const std::vector<Case> cases = {
        {"rows removed above", [](StringListModel& m) { m.Remove(0, 2); }, {"Row 5", "Row 6", "Row 7"}, "Row 7", {}},
        {"a selected row removed",
         [](StringListModel& m) { m.Remove(6); },
         {"Row 5", "Row 7"},
         "Row 7",
         {"SelectionChanged"}},
        {"the current row removed: the next is current",
         [](StringListModel& m) { m.Remove(7); },
         {"Row 5", "Row 6"},
         "Row 8",
         both},
        {"the last rows removed with the current one",
         [](StringListModel& m) { m.Remove(7, 13); },
         {"Row 5", "Row 6"},
         "Row 6",
         both},
        {"rows removed below", [](StringListModel& m) { m.Remove(10, 5); }, {"Row 5", "Row 6", "Row 7"}, "Row 7", {}},
        {"rows inserted above",
         [](StringListModel& m) { m.Insert(0, "new"); },
         {"Row 5", "Row 6", "Row 7"},
         "Row 7",
         {}},
        {"a row inserted inside is not selected",
         [](StringListModel& m) { m.Insert(6, "new"); },
         {"Row 5", "Row 6", "Row 7"},
         "Row 7",
         {}},
        {"a row changed", [](StringListModel& m) { m.SetText(6, "Row 6"); }, {"Row 5", "Row 6", "Row 7"}, "Row 7", {}},
        {"sorted backwards", [](StringListModel& m) { m.Sort(true); }, {"Row 7", "Row 6", "Row 5"}, "Row 7", {}},
        {"a reset", [](StringListModel& m) { m.SetStrings(Numbered(20)); }, {}, "", both},
    };
    for (const Case& c : cases) {
        // The last case left its own changes behind, so the model is filled afresh and the same
        // two clicks are made. Their signals are then thrown away, and the ones compared below
        // come from the change alone.
        Model.SetStrings(Numbered(20));
        ClickRow(5);
        ClickRow(7, Modifiers::Shift);
        TakeSignals();
        c.Change(Model);
        EXPECT_EQ(SelectedTexts(), c.Selected) << c.What;
        EXPECT_EQ(List.CurrentText(), c.Current) << c.What;
        EXPECT_EQ(TakeSignals(), c.Signals) << c.What;
        // The anchor stayed on its item too.
        if (!c.Selected.empty() && c.Current != "") {
            // The place of "Row 5" is looked up after the change, since it may have moved. In the
            // cases that get this far the item is still in the model, so the search finds it.
            const std::size_t anchor = static_cast<std::size_t>(
                std::find(Model.Strings().begin(), Model.Strings().end(), "Row 5") - Model.Strings().begin());
            // The anchor cannot be read directly, so a Shift+click on the current row brings it
            // out. With two rows removed above, "Row 5" is at row 3 and the current row at 5: an
            // anchor that followed selects 3 to 5, but one that stayed at row 5 would select row 5
            // alone and leave row 3 out.
            ClickRow(*List.CurrentRow(), Modifiers::Shift);
            EXPECT_TRUE(List.IsSelected(anchor)) << c.What << ": the anchor";
        }
    }
}

TEST_F(ListNoticeTest, TheRowsInViewStayInViewWhenRowsComeAbove)
{
    List.ScrollToRow(10);
    const double offset = List.ScrollOffset();
    Model.Insert(0, "new");
    // One row more above the view needs one row more of offset to keep the same items in place on
    // the screen.
    EXPECT_EQ(List.ScrollOffset(), offset + List.RowHeight());
    EXPECT_EQ(InView().first, 11u);
    Model.Remove(0, 3);
    // The insert pushed "Row 10" to row 11, and removing "new", "Row 0" and "Row 1" brings it to
    // row 8. It is still on top, and the widget check below shows that it is the same item.
    EXPECT_EQ(InView().first, 8u);
    EXPECT_EQ(Shown(8), "Row 10");
}

// Destroying the model, the view or both, in any order and from the
// signals and notices in progress, leaves nothing dangling.
class ListLifetimeTest : public WidgetTest {
protected:
    ListLifetimeTest()
    {
        // Each reading of the time moves the clock on, so no test in this fixture has to do it,
        // and two clicks on a row are two single clicks.
        App.SetTimeSource([this] { return Clock += 1000; });
    }
    // Takes the list as an argument, since the tests here make and destroy their own. The click is
    // near the row's top left corner, and the row must be in view.
    void ClickRow(ListView& list, std::size_t row)
    {
        const Rectangle area = list.RowArea(row);
        App.PointerMoved(10, area.Top + 2);
        App.PointerPressed(10, area.Top + 2, PointerButtons::Left);
        App.PointerReleased(10, area.Top + 2, PointerButtons::Left);
    }

    clock_t Clock = 0;
    OffscreenContext Gl{220, 220};
};

TEST_F(ListLifetimeTest, TheModelGoesFirstOrTheViewDoes)
{
    auto model = std::make_unique<StringListModel>(Numbered(50));
    auto list = std::make_unique<ListView>(App, Rectangle{0, 0, 200, 200}, 0, *model);
    ClickRow(*list, 3);
    // A view does not own its model. When the model is destroyed first, the view has to let go of
    // it and carry on as an empty list, which the frame below then draws.
    model.reset();
    EXPECT_EQ(list->Model(), nullptr);
    EXPECT_EQ(list->RowCount(), 0u);
    EXPECT_FALSE(list->CurrentRow().has_value());
    App.Wait();
    list.reset();

    model = std::make_unique<StringListModel>(Numbered(50));
    list = std::make_unique<ListView>(App, Rectangle{0, 0, 200, 200}, 0, *model);
    // Now the view goes first. The model's two changes that follow must find no trace of it among
    // those they notify, or they would call into a destroyed view.
    list.reset();
    model->Remove(0, 10);
    model->SetStrings({"a"});

    // The model's end empties the first view's selection, whose signal
    // destroys the second view before the model tells it.
    model = std::make_unique<StringListModel>(Numbered(50));
    list = std::make_unique<ListView>(App, Rectangle{0, 0, 200, 200}, 0, *model);
    auto second = std::make_unique<ListView>(App, Rectangle{0, 0, 200, 200}, 1, *model);
    ClickRow(*list, 3);
    list->Connect(ListView::SelectionChanged, [&](void*) { second.reset(); });
    // The model is telling its views one after the other while that set of views shrinks under it.
    // It has to notice that the second one is gone before it goes on to it.
    model.reset();
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(list->RowCount(), 0u);
}

TEST_F(ListLifetimeTest, ASignalDestroysTheModelOrTheView)
{
    auto model = std::make_unique<StringListModel>(Numbered(50));
    auto first = std::make_unique<ListView>(App, Rectangle{0, 0, 200, 200}, 0, *model);
    // This view has no size, so the clicks below reach the first one. It shares the model, and its
    // row count shows whether the model's notices still reach a second view.
    ListView second(App, {0, 0, 0, 0}, 1, *model);
    first->Connect(ListView::SelectionChanged, [&](void*) { model.reset(); });
    // The model is destroyed in the middle of the press, while the list is still changing its
    // selection. The release then comes to a list that has no model.
    ClickRow(*first, 3);
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(first->RowCount(), 0u);
    EXPECT_EQ(second.RowCount(), 0u);

    // During a notice: the first view's signal destroys it, the second
    // still hears the notice.
    model = std::make_unique<StringListModel>(Numbered(50));
    first = std::make_unique<ListView>(App, Rectangle{0, 0, 200, 200}, 0, *model);
    // The second view lost its model above and is given the new one after the first view was built
    // on it. It therefore stands behind the first view when the model tells them of a change.
    second.SetModel(*model);
    ClickRow(*first, 3);
    // Connected after the click, or the click's own change of the selection would destroy the view
    // at once. Row 3 is selected, so removing it changes the selection and sends the signal in the
    // middle of the notice.
    first->Connect(ListView::SelectionChanged, [&](void*) { first.reset(); });
    model->Remove(3);
    EXPECT_EQ(first, nullptr);
    // 50 rows less the one removed. The count shows that the notice went on to this view after the
    // first one had gone.
    EXPECT_EQ(second.RowCount(), 49u);

    // During a notice: the view's signal destroys the model that notifies.
    first = std::make_unique<ListView>(App, Rectangle{0, 0, 200, 200}, 0, *model);
    ClickRow(*first, 3);
    first->Connect(ListView::SelectionChanged, [&](void*) { model.reset(); });
    // Here the object whose own method is running is destroyed by the signal. After telling its
    // views, Remove may not touch a member unless it knows that the model is still there.
    model->Remove(3);
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(first->RowCount(), 0u);
    App.Wait();
}

TEST_F(ListLifetimeTest, ARowsWidgetOrActivationDestroysTheView)
{
    StringListModel model(Numbered(50));
    auto list = std::make_unique<ListView>(App, Rectangle{0, 0, 200, 200}, 0, model);
    list->Connect(ListView::Activated, [&](void*) { list.reset(); });
    // Gives the list a current row, which Enter needs in order to activate anything. The handler
    // for Activated destroys the list that is sending the signal, so the list may not use its
    // members once the signal has been sent.
    ClickRow(*list, 2);
    App.SetFocus(list.get());
    App.KeyPressed(Keys::Enter, 0);
    EXPECT_EQ(list, nullptr);

    // Check boxes as rows; ticking one destroys the view from the box's own
    // signal.
    list = std::make_unique<ListView>(App, Rectangle{0, 0, 200, 200}, 0, model);
    list->SetRowFactory<CheckBox>(
        [&](GraphicObject& parent) {
            auto box = std::make_unique<CheckBox>(Rectangle(0, 0, 0, 0), 0, parent, "");
            // The box belongs to a row of the list, so the reset destroys the box too, while its
            // own signal is being sent. Box, list and the handling of the pointer all have to
            // stand that.
            box->Connect(CheckBox::Toggled, [&](void*) { list.reset(); });
            return box;
        },
        [&](CheckBox& box, const RowState& state) { box.SetText(model.Text(state.Row)); });
    const Rectangle area = list->RowArea(1);
    // The point is close to the row's top left, where the check box in row 1 takes the click and
    // toggles.
    App.PointerMoved(20, area.Top + 4);
    App.PointerPressed(20, area.Top + 4, PointerButtons::Left);
    App.PointerReleased(20, area.Top + 4, PointerButtons::Left);
    EXPECT_EQ(list, nullptr);
    App.Wait();

    // A row bound again as the view is drawn disabled destroys the view.
    list = std::make_unique<ListView>(App, Rectangle{0, 0, 200, 200}, 0, model);
    App.DrawGUI();
    list->SetRowFactory<Label>(
        [](GraphicObject& parent) { return std::make_unique<Label>(Rectangle(0, 0, 0, 0), 0, parent, ""); },
        [&](Label&, const RowState&) {
            // The rows are also bound while the list is enabled, and then nothing must happen yet.
            // The test for null matters because unique_ptr's reset stores null before it deletes,
            // so a bind that came during or after the destruction would find no list to ask.
            if (list != nullptr && !list->IsEnabled()) {
                list.reset();
            }
        });
    // Disabling changes the state that rows are drawn with. The list binds them again in the draw
    // that follows, so that is when the factory's function destroys it. The last draw shows that
    // nothing of it is left behind.
    list->SetEnabled(false);
    App.DrawGUI();
    EXPECT_EQ(list, nullptr);
    App.DrawGUI();
}

// Check boxes as rows: the factory's widget, bound with each row's state.
TEST_F(ListLifetimeTest, AFactoryMakesTheRowsWidgets)
{
    StringListModel model(Numbered(1000));
    std::vector<bool> ticked(1000, false);
    ListView list(App, {0, 0, 200, 200}, 0, model);
    list.SetRowFactory<CheckBox>(
        [](GraphicObject& parent) { return std::make_unique<CheckBox>(Rectangle(0, 0, 0, 0), 0, parent, ""); },
        [&](CheckBox& box, const RowState& state) {
            box.SetText(model.Text(state.Row));
            box.SetChecked(ticked[state.Row]);
        });
    // Done before the scroll, since the list is not told of changes to this vector. Row 500 gets
    // its box as it comes into view, and the bind reads the tick at that moment.
    ticked[500] = true;
    list.ScrollToRow(500);
    const auto* box = dynamic_cast<const CheckBox*>(list.WidgetOfRow(500));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(box->Text(), "Row 500");
    EXPECT_GE(list.RowHeight(), box->Hint().Preferred.Height) << "rows as tall as the first widget";
    list.UseDefaultRows();
    EXPECT_NE(dynamic_cast<const Label*>(list.WidgetOfRow(500)), nullptr);
    // A factory with no functions in it is refused with an exception when it is set, and not
    // later, when the list needs a widget.
    EXPECT_THROW(list.SetRowFactory(ListView::RowFactory{}), std::invalid_argument);
}

// A factory's Make that replaces the factory, as the list measures its
// rows or fills them: the new factory binds only the widgets it made.
TEST_F(ListLifetimeTest, AFactoryReplacedFromItsOwnMakeBindsOnlyItsOwnWidgets)
{
    // In the second pass the row height is set by hand, so the list need not get it from a widget;
    // in the first it is left to the list. The swap of factories thus falls at a different point
    // of the list's work.
    for (const bool measured : {false, true}) {
        StringListModel model(Numbered(100));
        ListView list(App, {0, 0, 200, 200}, 0, model);
        if (measured) {
            list.SetRowHeight(20);
        }
        int strangers = 0;
        int bound = 0;
        // Takes any GraphicObject instead of a CheckBox, so that a widget of the wrong kind
        // arrives here and can be counted in strangers. A typed bind would leave the test no way
        // to see it.
        const ListView::RowFactory boxes{
            [](GraphicObject& parent) { return std::make_unique<CheckBox>(Rectangle(0, 0, 0, 0), 0, parent, ""); },
            [&](GraphicObject& widget, const RowState& state) {
                ++bound;
                if (auto* box = dynamic_cast<CheckBox*>(&widget)) {
                    box->SetText(model.Text(state.Row));
                } else {
                    ++strangers;
                }
            }};
        int makes = 0;
        list.SetRowFactory<Label>(
            [&](GraphicObject& parent) {
                // The first call returns a label as usual. The second puts the new factory in
                // place and still returns a label, made by a factory that is no longer the list's.
                // The list must drop that label and not hand it to the new bind.
                if (makes++ == 1) {
                    list.SetRowFactory(boxes);
                }
                return std::make_unique<Label>(Rectangle(0, 0, 0, 0), 0, parent, "");
            },
            [](Label&, const RowState&) {});
        App.DrawGUI();
        EXPECT_EQ(strangers, 0) << measured;
        // Guards the check above: with no binds at all, strangers would be 0 as well.
        EXPECT_GT(bound, 0) << measured;
        EXPECT_NE(dynamic_cast<const CheckBox*>(list.WidgetOfRow(0)), nullptr) << measured;
        EXPECT_NE(dynamic_cast<const CheckBox*>(list.WidgetOfRow(3)), nullptr) << measured;
    }
}

// Rows of their own heights, a million of them: the jump to row 900,000
// and the rows around it land where their measured heights put them.
TEST_F(ListLifetimeTest, MeasuredRowsOfAMillion)
{
    CountingModel model(1000000);
    ListView list(App, {0, 0, 200, 200}, 0, model);
    // Rows now get their heights from their widgets. Rows that have not been shown yet have to
    // count with an assumed height, since making a million widgets to measure them is out of the
    // question.
    list.SetMeasuredHeights(true);
    // Taken before the factory is set, while the rows are the plain default ones. A one-line row
    // is expected to come out at just this height further down.
    const float estimate = list.RowHeight();
    // Rows whose number ends in 0 take three lines.
    list.SetRowFactory<Label>(
        [](GraphicObject& parent) {
            auto label = std::make_unique<Label>(Rectangle(0, 0, 0, 0), 0, parent, "", Theme::Of(parent.App()).Font);
            // The list places the labels itself, so a new text in a recycled one should not ask
            // for a layout of the whole window.
            label->SetRequestsLayout(false);
            return label;
        },
        [&](Label& label, const RowState& state) {
            label.SetText(state.Row % 10 == 0 ? "three\nline\nrow" : model.Text(state.Row));
        });
    list.ScrollToRow(900000);
    const Rectangle view = list.Viewport();
    // The jump must end exactly at the row's top, although the heights of nearly all the rows
    // above are assumed and not measured.
    EXPECT_EQ(list.RowArea(900000).Top, view.Top);
    const float tall = list.RowArea(900000).Bottom - list.RowArea(900000).Top;
    const float plain = list.RowArea(900001).Bottom - list.RowArea(900001).Top;
    EXPECT_GT(tall, 2 * plain) << "three lines";
    EXPECT_EQ(plain, estimate);
    EXPECT_EQ(list.RowArea(900001).Top, list.RowArea(900000).Bottom);
    // One pixel below the tall row is the next row. If the hit test used the assumed height for
    // row 900000, it would answer with a later one.
    EXPECT_EQ(list.RowAt(10, view.Top + tall + 1), std::optional<std::size_t>(900001));
    for (std::size_t row = 900000; row < 900006; ++row) {
        const GraphicObject* widget = list.WidgetOfRow(row);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->WindowArea().Top, list.RowArea(row).Top);
    }
    EXPECT_LT(list.WidgetCount(), 20u);
}

// Random scrolls anywhere in a million rows (about 20 million pixels, past
// the integers a float holds exactly), jumps near row 900,000, runs of
// notches longer than the viewport's offset goes before the rows are laid
// out again, pages and clicks: every row in view has a widget of its own,
// with its text, that appears exactly where a plain sum of the rows above
// puts the row, and that the hit test finds there.
TEST_F(ListLifetimeTest, AMillionRowsScrolledAnywhereShowEachRowWhereItIs)
{
    CountingModel model(1000000);
    ListView list(App, {0, 0, 200, 200}, 0, model);
    App.SetFocus(&list);
    std::mt19937 random(11);
    // Kept as a double for the sums further down, where it is multiplied by row numbers of up to a
    // million.
    const double height = list.RowHeight();
    const Rectangle view = list.Viewport();
    // Sends one notch with no frame drawn after it, so a run of them piles up offset before the
    // rows are laid out again.
    const auto notch = [&](float deltaY) {
        App.PointerMoved(100, 100);
        App.PointerScrolled(0, deltaY);
    };
    for (int step = 0; step < 300; ++step) {
        switch (random() % 6) {
        case 0:
            list.ScrollTo(std::uniform_real_distribution<double>(0, list.MaximumScrollOffset())(random));
            break;
        case 1:
            list.ScrollToRow(900000 + random() % 1000);
            break;
        case 2: {
            const float deltaY = random() % 2 == 0 ? 1.0F : -1.0F;
            // Between 1 and 160 notches of three rows each, so up to 480 rows in one go.
            for (std::size_t run = 1 + random() % 160; run > 0; --run) {
                notch(deltaY);
            }
            break;
        }
        case 3:
            App.KeyPressed(random() % 2 == 0 ? Keys::PageDown : Keys::PageUp, 0);
            break;
        case 4:
            notch(random() % 2 == 0 ? 1.0F : -1.0F);
            break;
        default:
            if (const auto top = list.RowAt(5, view.Top + 1)) {
                // One of the eight rows from the top one, all of which fit into the view, so the
                // click lands on a row on screen. The row may be cut off at the top, and the click
                // may then scroll the list.
                const std::size_t row = *top + random() % 8;
                const Rectangle area = list.RowArea(row);
                Click(view.Left + 30, (area.Top + area.Bottom) / 2);
                ASSERT_EQ(list.CurrentRow(), std::optional<std::size_t>(row)) << "step " << step;
            }
            break;
        }
        const double offset = list.ScrollOffset();
        const auto top = list.RowAt(5, view.Top);
        const auto bottom = list.RowAt(5, view.Bottom - 1);
        ASSERT_TRUE(top && bottom) << "step " << step;
        std::set<const GraphicObject*> widgets;
        for (std::size_t row = *top; row <= *bottom; ++row) {
            const auto* label = dynamic_cast<const Label*>(list.WidgetOfRow(row));
            ASSERT_NE(label, nullptr) << "row " << row << " step " << step;
            ASSERT_TRUE(label->Visible);
            ASSERT_EQ(label->Text(), model.Text(row)) << "step " << step;
            // The sum is made in double and turned to float at the end, when the offset has been
            // taken off and the number is small. With rows 20 high, row 900000 starts at
            // 18,000,000, past the 16,777,216 up to which a float holds every integer, so a sum in
            // float could be off by a pixel.
            const auto rowTop =
                static_cast<float>(static_cast<double>(view.Top) + static_cast<double>(row) * height - offset);
            const Rectangle shown = label->WindowArea();
            ASSERT_EQ(shown.Top, rowTop) << "row " << row << " step " << step;
            ASSERT_EQ(shown.Bottom, rowTop + static_cast<float>(height)) << "row " << row << " step " << step;
            ASSERT_EQ(list.RowArea(row).Top, rowTop);
            // The middle of the part of the row that is in view. In a view from 0 to 200, a row
            // from -12 to 8 is tested at (0 + 8) / 2 = 4; its own middle, -2, would be outside the
            // view.
            const float inView = (std::max(shown.Top, view.Top) + std::min(shown.Bottom, view.Bottom)) / 2;
            ASSERT_EQ(App.ObjectAt(view.Left + 30, inView), label) << "row " << row << " step " << step;
            widgets.insert(label);
        }
        ASSERT_EQ(widgets.size(), *bottom - *top + 1) << "a widget for each row";
        std::set<std::size_t> shownRows;
        list.WidgetOfRow(*top)->ForEachSibling([&](GraphicObject* sibling) {
            if (sibling->Visible) {
                const std::optional<std::size_t> row = list.RowOfWidget(*sibling);
                ASSERT_TRUE(row.has_value()) << "a shown widget shows a row";
                ASSERT_TRUE(shownRows.insert(*row).second) << "two widgets for row " << *row;
            }
        });
        ASSERT_LT(list.WidgetCount(), 20u);
    }
}

// A list far down a million rows inside a scrolled scroll area: the two
// offsets add up, and the rows appear, are hit and are clicked where the
// list's own rows say, in the scroll area's viewport.
TEST_F(ListLifetimeTest, AListInsideAScrolledAreaShowsItsRowsWhereTheyAppear)
{
    CountingModel model(1000000);
    ScrollArea area(App, {0, 0, 200, 200}, 0);
    Label title(area.Contents(), "Title");
    ListView list(area.Contents(), model);
    Column column;
    column.Add(title);
    column.Add(list);
    area.SetContentLayout(column);
    // The rest of the test needs an area that can scroll. If all of it fitted, the shift below
    // would be 0 and nothing would be proved about two offsets.
    ASSERT_GT(area.MaximumScrollY(), 0) << "the title and the list's ten rows overflow";
    area.ScrollTo(0, area.MaximumScrollY());
    list.ScrollToRow(900000);
    // The pointer is over the list, so the notches go to the list and not to the area around it.
    // Five of them take it 15 rows further down.
    App.PointerMoved(100, 100);
    for (int notch = 0; notch < 5; ++notch) {
        App.PointerScrolled(0, -1);
    }
    const Rectangle port = area.Viewport();
    // The list's own rectangles leave out the scrolling of the area. This difference turns them
    // into places in the window, and it is below 0 because the area has moved its contents up.
    const float shift = list.WindowArea().Top - list.Area().Top;
    ASSERT_LT(shift, 0) << "the list is scrolled up with the area";
    std::size_t hits = 0;
    // There is no end condition here: the loop stops at the first row that starts below the list's
    // viewport. The rows are asked for again in each turn, so a click that scrolls the list does
    // not leave old rectangles in use.
    for (std::size_t row = *list.RowAt(5, list.Viewport().Top);; ++row) {
        const Rectangle rowArea = list.RowArea(row);
        if (rowArea.Top >= list.Viewport().Bottom) {
            break;
        }
        const GraphicObject* widget = list.WidgetOfRow(row);
        ASSERT_NE(widget, nullptr) << "row " << row;
        ASSERT_EQ(widget->WindowArea().Top, rowArea.Top + shift) << "row " << row;
        // A row may be cut off by the list's viewport and by the area's as well, so the part to
        // click is what is left after both.
        const float top = std::max({widget->WindowArea().Top, port.Top, list.Viewport().Top + shift});
        const float bottom = std::min({widget->WindowArea().Bottom, port.Bottom, list.Viewport().Bottom + shift});
        // Skips rows that are hidden by the area, for which the difference is below 0, and slivers
        // too thin for a middle that is surely inside.
        if (bottom - top < 2) {
            continue;
        }
        ASSERT_EQ(App.ObjectAt(30, (top + bottom) / 2), widget) << "row " << row;
        Click(30, (top + bottom) / 2);
        ASSERT_EQ(list.CurrentRow(), std::optional<std::size_t>(row));
        ++hits;
    }
    // Every check in the loop is passed over for a skipped row, so this makes sure that enough
    // rows were really hit and clicked.
    EXPECT_GT(hits, 5u);
}

// Far down a million rows, the rows are drawn where they are: the selected
// row's highlight fills its rectangle to the pixel, with its text inside,
// and the rows beside it show their own.
TEST_F(ListLifetimeTest, RowsFarDownAMillionAreDrawnWhereTheyAre)
{
    CountingModel model(1000000);
    ListView list(App, {0, 0, 200, 200}, 0, model);
    list.ScrollToRow(900000);
    App.PointerMoved(100, 100);
    // 200 notches of three rows take the list 600 rows beyond the jump, so the rows drawn have
    // been reached by many small steps and not by one exact jump.
    for (int notch = 0; notch < 200; ++notch) {
        App.PointerScrolled(0, -1);
    }
    // Three rows below the top one, so that the rows just above and below it are whole and in
    // view, and their pixels can be read.
    const std::size_t row = *list.RowAt(5, list.Viewport().Top) + 3;
    // Selected by a call, with no click and no focus given to the list. The row's top line is thus
    // expected in the highlight colour, where a focused list would draw the focus frame of the
    // current row.
    list.SetSelected(row, true);
    App.Wait();
    const std::vector<unsigned char> pixels = Gl.ReadRows();
    const Theme& theme = Theme::Of(App);
    const Rectangle selected = list.RowArea(row);
    const int right = static_cast<int>(selected.Right) - 4;
    EXPECT_EQ(PixelAt(pixels, 220, right, static_cast<int>(selected.Top)), theme.Highlight);
    // Bottom is the first line of the next row, so the row's last line is Bottom - 1. The four
    // checks pin the highlight to its two edges: one line too many or too few on either side
    // fails.
    EXPECT_EQ(PixelAt(pixels, 220, right, static_cast<int>(selected.Bottom) - 1), theme.Highlight);
    EXPECT_EQ(PixelAt(pixels, 220, right, static_cast<int>(selected.Top) - 1), theme.Base);
    EXPECT_EQ(PixelAt(pixels, 220, right, static_cast<int>(selected.Bottom)), theme.Base);
    // Counts the pixels of exactly this colour in the whole rectangle. A count, and not a mere yes
    // or no, lets the checks ask for more than a stray pixel of text and for none at all of a
    // wrong colour.
    const auto inks = [&](const Rectangle& area, Colour colour) {
        int count = 0;
        for (int y = static_cast<int>(area.Top); y < static_cast<int>(area.Bottom); ++y) {
            for (int x = static_cast<int>(area.Left); x < static_cast<int>(area.Right); ++x) {
                count += PixelAt(pixels, 220, x, y) == colour ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(inks(selected, theme.HighlightedText), 10) << "the selected row's text in its row";
    EXPECT_GT(inks(list.RowArea(row + 1), theme.Text), 10) << "the next row's text in its row";
    EXPECT_EQ(inks(selected, theme.Text), 0) << "no other row's text over the selected row";
    EXPECT_EQ(inks(list.RowArea(row + 1), theme.Highlight), 0);
    EXPECT_EQ(inks(list.RowArea(row - 1), theme.Highlight), 0);
}

// Random changes of the model and random gestures: the view always agrees
// with a plain list of every row, and its selection and current row stay
// on their items through every change of the model. Each item has a number
// of its own, which its text shows until it changes.
TEST_F(ListLifetimeTest, AgreesWithAPlainListOfEveryRow)
{
    std::mt19937 random(5);
    int made = 0;
    std::vector<int> items;
    std::vector<std::string> texts;
    // Adds a new item to both plain lists at the same place. The number goes up in the second
    // line, after the first has used it, so item and text get the same one. It is not used again,
    // which keeps the items apart.
    const auto add = [&](std::size_t at) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), made);
        texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(at), "Item " + std::to_string(made++));
    };
    for (std::size_t row = 0; row < 60; ++row) {
        add(row);
    }
    StringListModel model(texts);
    ListView list(App, {0, 0, 200, 200}, 0, model);
    list.SetSelectionMode(SelectionMode::Multiple);
    App.SetFocus(&list);
    // Gives the selection as item numbers and not as rows, so it can be compared across inserts,
    // removals and sorts. The at() throws if the selection names a row past the end.
    const auto selectedItems = [&] {
        std::set<int> selected;
        for (const RowSelection::Run& run : list.Selection().Runs()) {
            for (std::size_t row = run.First; row < run.End; ++row) {
                selected.insert(items.at(row));
            }
        }
        return selected;
    };
    const int keys[] = {Keys::Up, Keys::Down, Keys::PageUp, Keys::PageDown, Keys::Home, Keys::End, Keys::Space};
    const unsigned modifiers[] = {0, Modifiers::Shift, Modifiers::Control, Modifiers::Shift | Modifiers::Control};
    for (int step = 0; step < 1500; ++step) {
        // Taken before the step. A change of the model must leave exactly these items selected,
        // less the ones it removes.
        std::set<int> expected = selectedItems();
        std::optional<int> current =
            list.CurrentRow() ? std::optional<int>(items.at(*list.CurrentRow())) : std::nullopt;
        // The plain lists can become empty, and a remainder by 0 is undefined, so the place is
        // then 0.
        const std::size_t at = items.empty() ? 0 : random() % items.size();
        bool modelChange = true;
        // Values 0 to 4 change the model, 5 scrolls, 6 clicks, and the two left over, 7 and 8,
        // press a key.
        switch (random() % 9) {
        case 0: {
            const std::size_t count = 1 + random() % 3;
            for (std::size_t index = 0; index < count; ++index) {
                // The plain list is changed first, as the model is given the text just made for
                // it. Nothing is added to expected: new rows come in unselected, even in the
                // middle of a selected run.
                add(at + index);
                model.Insert(at + index, texts[at + index]);
            }
            break;
        }
        case 1: {
            // Held to the rows from at to the end. In an empty list this is 0, and the model is
            // asked to remove nothing.
            const std::size_t count = std::min<std::size_t>(1 + random() % 4, items.size() - at);
            for (std::size_t index = 0; index < count; ++index) {
                expected.erase(items[at + index]);
                // If the current item goes, the view chooses another one. Which one is not checked
                // here, so the expectation is dropped.
                if (current == items[at + index]) {
                    current.reset();
                }
            }
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(at),
                        items.begin() + static_cast<std::ptrdiff_t>(at + count));
            texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(at),
                        texts.begin() + static_cast<std::ptrdiff_t>(at + count));
            model.Remove(at, count);
            break;
        }
        case 2:
            if (!items.empty()) {
                // The mark is added behind the item's number, so the text changes but stays
                // different from all the others. The sort below depends on that.
                texts[at] += "'";
                model.SetText(at, texts[at]);
            }
            break;
        case 3:
            // Held to one in twenty of these turns, since a reset empties the selection and the
            // other cases would have little to keep. In the other turns nothing changes, and the
            // checks below must hold all the same.
            if (random() % 20 == 0) {
                items.clear();
                texts.clear();
                for (std::size_t row = 0; row < 40; ++row) {
                    add(row);
                }
                expected.clear();
                current.reset();
                model.SetStrings(texts);
            }
            break;
        case 4: {
            model.Sort(random() % 2 == 0);
            std::vector<int> sorted;
            // The order is read back from the model, so the test does not need to know how it
            // compares texts. Each text is looked up in the old list to find its item, which works
            // because no two are alike. The old texts must stay until the loop is done.
            for (const std::string& text : model.Strings()) {
                sorted.push_back(
                    items[static_cast<std::size_t>(std::find(texts.begin(), texts.end(), text) - texts.begin())]);
            }
            items = sorted;
            texts = model.Strings();
            break;
        }
        case 5:
            modelChange = false;
            list.ScrollTo(static_cast<double>(random() % 2000));
            break;
        case 6:
            modelChange = false;
            // An empty list has no row at the top, and then there is nothing to click.
            if (const auto top = list.RowAt(5, list.Viewport().Top)) {
                const Rectangle area = list.RowArea(*top + random() % 5);
                App.PointerMoved(20, area.Top + 2);
                App.PointerPressed(20, area.Top + 2, PointerButtons::Left, modifiers[random() % 4]);
                App.PointerReleased(20, area.Top + 2, PointerButtons::Left);
            }
            break;
        default:
            modelChange = false;
            App.KeyPressed(keys[random() % 7], modifiers[random() % 4]);
            break;
        }
        ASSERT_EQ(list.RowCount(), items.size()) << "step " << step;
        ASSERT_TRUE(model.Strings() == texts);
        // Gestures are meant to change the selection, so it is held to the items from before the
        // step just when the step was a change of the model. The checks after this one apply to
        // every step.
        if (modelChange) {
            ASSERT_EQ(selectedItems(), expected) << "step " << step;
            if (current) {
                ASSERT_TRUE(list.CurrentRow().has_value()) << "step " << step;
                ASSERT_EQ(items.at(*list.CurrentRow()), *current) << "step " << step;
            }
        }
        ASSERT_TRUE(!list.CurrentRow() || *list.CurrentRow() < items.size());
        // Every row in view has a widget with its text, at its place.
        const Rectangle view = list.Viewport();
        if (const auto top = list.RowAt(5, view.Top)) {
            // When few rows are left, they end above the bottom of the view and no row is found
            // there, so the last row is used. A row was found at the top, so size() - 1 cannot
            // wrap around.
            const std::size_t bottom = list.RowAt(5, view.Bottom - 1).value_or(items.size() - 1);
            for (std::size_t row = *top; row <= bottom; ++row) {
                const auto* label = dynamic_cast<const Label*>(list.WidgetOfRow(row));
                ASSERT_NE(label, nullptr) << "row " << row << " step " << step;
                ASSERT_EQ(label->Text(), texts[row]) << "row " << row << " step " << step;
                ASSERT_EQ(label->WindowArea().Top, list.RowArea(row).Top);
            }
        }
        ASSERT_LT(list.WidgetCount(), 20u);
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
