// The views' selection rules on their own: what each gesture does in each
// mode, which gesture a click, a drag, a key or Space makes with the
// modifiers held, where the keys move the current row, the program's own
// changes, and where the current row and the anchor go as the model changes.
#include <gui/InputEvents.h>
#include <gui/SelectionRules.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Implementation::Applied;
using Implementation::ClickGesture;
using Implementation::DragGesture;
using Implementation::FollowInsertion;
using Implementation::FollowRemoval;
using Implementation::FollowReorder;
using Implementation::KeptBy;
using Implementation::KeyTarget;
using Implementation::MoveGesture;
using Implementation::PressOutsideClears;
using Implementation::RowHeights;
using Implementation::SelectionGesture;
using Implementation::SelectionState;
using Implementation::SpaceGesture;
using Implementation::WithRange;
using Implementation::WithRow;
using Rows = std::vector<std::size_t>;
using Row = std::optional<std::size_t>;

// Builds the selection one row at a time, each as the half-open range from the row to the one
// after it, so a list such as 2, 3, 7 can hold neighbours and gaps alike. An empty list gives an
// empty selection.
RowSelection SelectionOf(const Rows& rows)
{
    RowSelection selection;
    for (const std::size_t row : rows) {
        selection.Add(row, row + 1);
    }
    return selection;
}

// Flattens the runs back into single rows, with End excluded: a run from 2 to 4 gives 2 and 3. The
// tests compare these lists, so they do not depend on how neighbouring rows are grouped into runs,
// but they do depend on order: the expected rows are written ascending.
Rows RowsOf(const RowSelection& selection)
{
    Rows rows;
    for (const RowSelection::Run& run : selection.Runs()) {
        for (std::size_t row = run.First; row < run.End; ++row) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Ten rows; before each gesture, the rows selected, the current row and the
// anchor; after it, the same.
TEST(SelectionRules, EachGestureInEachMode)
{
    // There is no expected current row here, because in each case it becomes On, the row the
    // gesture lands on, even where the selection stays as it was.
    struct Case {
        const char* What;
        SelectionMode Mode;
        Rows Selected;
        Row Current;
        Row Anchor;
        SelectionGesture Gesture;
        std::size_t On;
        Rows ExpectedSelected;
        Row ExpectedAnchor;
    };
    constexpr auto single = SelectionMode::Single;
    constexpr auto multiple = SelectionMode::Multiple;
    // Extend replaces the selection with the rows from the anchor to On, both included: anchor 3
    // and row 6 give 3 to 6 and drop 2 and 8, and the anchor stays for the next extension.
    // ExtendAdding keeps what was selected besides. Toggle moves the anchor to its row even when
    // it takes that row out. In single mode the gestures end with On alone, except a Toggle on the
    // selected row, which leaves nothing selected.
    const std::vector<Case> cases = {
        {"a click selects alone and anchors", multiple, {1, 2}, 2, 1, SelectionGesture::Select, 5, {5}, 5},
        {"Ctrl+click adds a row", multiple, {1}, 1, 1, SelectionGesture::Toggle, 4, {1, 4}, 4},
        {"Ctrl+click takes a row out", multiple, {1, 4}, 4, 4, SelectionGesture::Toggle, 1, {4}, 1},
        {"Shift+click selects from the anchor", multiple, {2, 8}, 8, 3, SelectionGesture::Extend, 6, {3, 4, 5, 6}, 3},
        {"Shift+click above the anchor", multiple, {}, 7, 7, SelectionGesture::Extend, 5, {5, 6, 7}, 7},
        {"Ctrl+Shift+click adds the range", multiple, {0}, 0, 3, SelectionGesture::ExtendAdding, 5, {0, 3, 4, 5}, 3},
        {"Shift with no anchor anchors at the row",
         multiple,
         {1},
         std::nullopt,
         std::nullopt,
         SelectionGesture::Extend,
         6,
         {6},
         6},
        {"an anchor past the end is the last row", multiple, {}, 2, 15, SelectionGesture::Extend, 7, {7, 8, 9}, 9},
        {"Ctrl and a key move the current row alone", multiple, {1, 2}, 2, 1, SelectionGesture::MoveOnly, 6, {1, 2}, 1},
        {"single: a click selects alone", single, {3}, 3, 3, SelectionGesture::Select, 5, {5}, 5},
        {"single: Shift selects alone", single, {3}, 3, 3, SelectionGesture::Extend, 6, {6}, 6},
        {"single: Ctrl+Shift selects alone", single, {3}, 3, 3, SelectionGesture::ExtendAdding, 6, {6}, 6},
        {"single: Ctrl and a key select alone", single, {3}, 3, 3, SelectionGesture::MoveOnly, 4, {4}, 4},
        {"single: Ctrl+click on another row selects it", single, {3}, 3, 3, SelectionGesture::Toggle, 7, {7}, 7},
        {"single: Ctrl+click on the selected row deselects", single, {3}, 3, 3, SelectionGesture::Toggle, 3, {}, 3},
    };
    for (const Case& test : cases) {
        const SelectionState before{SelectionOf(test.Selected), test.Current, test.Anchor};
        // The 10 is the number of rows, which bounds a stale anchor: 15 becomes 9, so extending to
        // row 7 selects 7, 8 and 9 and the anchor is stored as 9.
        const SelectionState after = Applied(before, test.Mode, test.Gesture, test.On, 10);
        EXPECT_EQ(RowsOf(after.Selected), test.ExpectedSelected) << test.What;
        // Holds for MoveOnly in multiple mode too: the current row goes to 6 while rows 1 and 2
        // stay selected and the anchor stays at 1.
        EXPECT_EQ(after.Current, Row(test.On)) << test.What;
        EXPECT_EQ(after.Anchor, test.ExpectedAnchor) << test.What;
    }
}

TEST(SelectionRules, TheModifiersMakeTheGesture)
{
    struct Case {
        unsigned Modifiers;
        SelectionGesture Click;
        SelectionGesture Drag;
        SelectionGesture Move;
    };
    const unsigned both = Modifiers::Control | Modifiers::Shift;
    // A plain drag extends because the press before it has already selected its row and anchored
    // there. With Control the press toggles and the drag then adds its range, so rows selected
    // earlier survive the drag. Shift and Control together add a range whichever way it is made,
    // and Alt changes nothing against no modifier.
    const std::vector<Case> cases = {
        {0, SelectionGesture::Select, SelectionGesture::Extend, SelectionGesture::Select},
        {Modifiers::Control, SelectionGesture::Toggle, SelectionGesture::ExtendAdding, SelectionGesture::MoveOnly},
        {Modifiers::Shift, SelectionGesture::Extend, SelectionGesture::Extend, SelectionGesture::Extend},
        {both, SelectionGesture::ExtendAdding, SelectionGesture::ExtendAdding, SelectionGesture::ExtendAdding},
        {Modifiers::Alt, SelectionGesture::Select, SelectionGesture::Extend, SelectionGesture::Select},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ClickGesture(test.Modifiers), test.Click) << test.Modifiers;
        EXPECT_EQ(DragGesture(test.Modifiers), test.Drag) << test.Modifiers;
        EXPECT_EQ(MoveGesture(test.Modifiers), test.Move) << test.Modifiers;
    }
    // Space toggles with Control in multiple mode; in single mode the same keys select, so
    // Control+Space there cannot deselect the row, unlike Control+click.
    EXPECT_EQ(SpaceGesture(SelectionMode::Multiple, Modifiers::Control), SelectionGesture::Toggle);
    EXPECT_EQ(SpaceGesture(SelectionMode::Multiple, 0), SelectionGesture::Select);
    EXPECT_EQ(SpaceGesture(SelectionMode::Single, Modifiers::Control), SelectionGesture::Select);
    // A press beside the rows clears a multiple selection when no modifier is held. Control or
    // Shift means that the user is building on the selection, so it stays, and single mode keeps
    // its row.
    EXPECT_TRUE(PressOutsideClears(SelectionMode::Multiple, 0));
    EXPECT_FALSE(PressOutsideClears(SelectionMode::Multiple, Modifiers::Control));
    EXPECT_FALSE(PressOutsideClears(SelectionMode::Multiple, Modifiers::Shift));
    EXPECT_FALSE(PressOutsideClears(SelectionMode::Single, 0));
}

// Twenty rows of 10 pixels in a viewport 35 high (three and a half rows),
// and the same with row 5 measured 40 high.
TEST(SelectionRules, TheKeysMoveTheCurrentRow)
{
    RowHeights uniform;
    uniform.Reset(20, 10);
    RowHeights measured;
    measured.Reset(20, 10);
    measured.SetMeasured(true);
    measured.SetHeight(5, 40);
    // Heights is a reference, so the two RowHeights above must outlive the cases; a temporary put
    // in the table would dangle.
    struct Case {
        const char* What;
        const RowHeights& Heights;
        int Key;
        Row From;
        Row Expected;
    };
    // The page targets agree with looking 35 pixels down from the current row's top, or up from
    // its bottom. From row 4, 40 + 35 = 75 lies in row 7; from row 10, 110 - 35 = 75 lies in row 7
    // as well. With the tall row 5 at 50 to 90, Page Down from it finds 85, still row 5, so the
    // move is made at least one row, to 6. Without a current row, paging starts at row 0: 35 lies
    // in row 3.
    const std::vector<Case> cases = {
        {"Down", uniform, Keys::Down, 4, 5},
        {"Down at the end stays", uniform, Keys::Down, 19, 19},
        {"Down from none goes to the first", uniform, Keys::Down, std::nullopt, 0},
        {"Up", uniform, Keys::Up, 4, 3},
        {"Up at the start stays", uniform, Keys::Up, 0, 0},
        {"Up from none goes to the first", uniform, Keys::Up, std::nullopt, 0},
        {"Page Down keeps a row of the page before", uniform, Keys::PageDown, 4, 7},
        {"Page Down stops at the last row", uniform, Keys::PageDown, 18, 19},
        {"Page Down from none pages from the first", uniform, Keys::PageDown, std::nullopt, 3},
        {"Page Up", uniform, Keys::PageUp, 10, 7},
        {"Page Up stops at the first row", uniform, Keys::PageUp, 2, 0},
        {"Page Down over a tall row", measured, Keys::PageDown, 3, 5},
        {"Page Down from a row taller than the page", measured, Keys::PageDown, 5, 6},
        {"Page Up from a row taller than the page", measured, Keys::PageUp, 5, 4},
        {"Page Up to the tall row", measured, Keys::PageUp, 8, 5},
        {"Home", uniform, Keys::Home, 12, 0},
        {"End", uniform, Keys::End, 2, 19},
        {"another key moves nothing", uniform, Keys::Left, 4, std::nullopt},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(KeyTarget(test.Key, test.From, test.Heights, 35), test.Expected) << test.What;
    }
    // Never reset, so it holds no rows. Down without a current row otherwise goes to row 0, which
    // does not exist here, so there must be no target at all.
    RowHeights none;
    EXPECT_EQ(KeyTarget(Keys::Down, std::nullopt, none, 35), std::nullopt) << "no rows";
    // With no height the look ahead stays within row 4 itself; the minimum of one row still lets
    // the paging keys move, to 5 and to 3.
    EXPECT_EQ(KeyTarget(Keys::PageDown, 4, uniform, 0), Row(5)) << "a page of no height moves a row";
    EXPECT_EQ(KeyTarget(Keys::PageUp, 4, uniform, 0), Row(3));
}

TEST(SelectionRules, TheProgramsChangesFollowTheMode)
{
    // Const and used again on each line below: these functions return a new selection and leave
    // the one they are given as it was.
    const RowSelection some = SelectionOf({2, 3, 7});
    EXPECT_EQ(RowsOf(WithRow(some, SelectionMode::Multiple, 5, true)), (Rows{2, 3, 5, 7}));
    EXPECT_EQ(RowsOf(WithRow(some, SelectionMode::Multiple, 3, false)), (Rows{2, 7}));
    EXPECT_EQ(RowsOf(WithRow(some, SelectionMode::Single, 5, true)), (Rows{5})) << "alone";
    // Taking a row out does not reduce the rest to one row, even in single mode: 2 and 7 both
    // stay.
    EXPECT_EQ(RowsOf(WithRow(some, SelectionMode::Single, 3, false)), (Rows{2, 7}));
    // The range is half-open: 4 to 6 adds rows 4 and 5, and in single mode its last row is
    // therefore 5, not 6.
    EXPECT_EQ(RowsOf(WithRange(some, SelectionMode::Multiple, 4, 6)), (Rows{2, 3, 4, 5, 7}));
    EXPECT_EQ(RowsOf(WithRange(some, SelectionMode::Single, 4, 6)), (Rows{5})) << "the range's last row alone";
    EXPECT_EQ(RowsOf(WithRange(some, SelectionMode::Multiple, 6, 6)), (Rows{2, 3, 7})) << "an empty range";
    // A range whose end lies before its start counts as empty, and an empty range changes nothing;
    // in single mode it does not clear the selection either.
    EXPECT_EQ(RowsOf(WithRange(some, SelectionMode::Single, 6, 4)), (Rows{2, 3, 7}));
    EXPECT_EQ(RowsOf(KeptBy(SelectionMode::Multiple, some, 3)), (Rows{2, 3, 7}));
    EXPECT_EQ(RowsOf(KeptBy(SelectionMode::Single, some, 3)), (Rows{3})) << "the current row, selected";
    // Row 5 is current but not selected, so it cannot be the one kept, and the first selected row,
    // 2, is. Without a current row the same fallback applies.
    EXPECT_EQ(RowsOf(KeptBy(SelectionMode::Single, some, 5)), (Rows{2})) << "else the first";
    EXPECT_EQ(RowsOf(KeptBy(SelectionMode::Single, some, std::nullopt)), (Rows{2}));
}

// Ten rows before each change; the current row at each place around it.
TEST(SelectionRules, TheCurrentRowAndTheAnchorStayOnTheirItems)
{
    // Removed is what FollowRemoval returns: whether the row's own item was among those taken
    // away.
    struct Case {
        const char* What;
        Row Before;
        std::size_t First;
        std::size_t Count;
        Row AfterInsertion;
        Row AfterRemoval;
        bool Removed;
    };
    // Inserting 3 rows at 4 pushes row 4 itself down to 7. Removing rows 4 to 6 leaves rows 4, 5
    // and 7 all at 4, the first two because their items are gone and the last because its item
    // moved up, so the new index alone cannot tell them apart and the flag must.
    const std::vector<Case> cases = {
        {"above the change", 2, 4, 3, 2, 2, false},
        {"at its first row", 4, 4, 3, 7, 4, true},
        {"inside it", 5, 4, 3, 8, 4, true},
        {"right below it", 7, 4, 3, 10, 4, false},
        {"further below", 9, 4, 3, 12, 6, false},
        {"none", std::nullopt, 4, 3, std::nullopt, std::nullopt, false},
        {"the last rows removed: the new last row", 8, 7, 3, 11, 6, true},
        {"every row removed: none", 3, 0, 10, 13, std::nullopt, true},
    };
    for (const Case& test : cases) {
        // Both functions change the row in place, so insertion and removal each start from a fresh
        // copy of Before.
        Row inserted = test.Before;
        FollowInsertion(inserted, test.First, test.Count);
        EXPECT_EQ(inserted, test.AfterInsertion) << test.What;
        Row removed = test.Before;
        // The last argument is the number of rows left after the removal. It bounds the result:
        // with rows 7 to 9 gone, 7 are left, so row 8 ends at 6 and not at 7, and with none left
        // the row is reset.
        EXPECT_EQ(FollowRemoval(removed, test.First, test.Count, 10 - test.Count), test.Removed) << test.What;
        EXPECT_EQ(removed, test.AfterRemoval) << test.What;
    }
    // Indexed by the old row and holding the new one: row 0 goes to 2 and row 2 goes to 1. Read
    // the other way round, row 2 would go to 0. Row 5 lies beyond the list and stays where it is.
    const std::vector<std::size_t> order = {2, 0, 1};
    for (const auto& [before, after] :
         std::vector<std::pair<Row, Row>>{{0, 2}, {2, 1}, {5, 5}, {std::nullopt, std::nullopt}}) {
        Row row = before;
        FollowReorder(row, order);
        EXPECT_EQ(row, after);
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
