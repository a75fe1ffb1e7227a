/*
 * Holds the rules by which clicks and keys change a list's selection, as functions that keep no
 * state of their own. One group turns modifiers into a gesture and a key into a target row;
 * Applied then takes the gesture and the row and returns the next selection, current row and
 * anchor, leaving its input as it was. The last group changes a remembered row index in place, so
 * that it follows its row when rows are inserted, removed or reordered. Ranges of rows are
 * half-open throughout.
 */
#include <gui/SelectionRules.h>

#include <gui/InputEvents.h>

#include <algorithm>

namespace mox::GUI::Implementation {

namespace {

bool Has(unsigned modifiers, unsigned bit)
{
    return (modifiers & bit) != 0;
}

RowSelection Only(std::size_t row)
{
    RowSelection selection;
    selection.Add(row, row + 1);
    return selection;
}

// The row a page before or after from, keeping one row of the page before
// in view, and a row at least, also from a row taller than the page.
std::size_t PageFrom(std::size_t from, bool down, const RowHeights& heights, double page)
{
    // Keeps page - 1 below from going negative.
    page = std::max(page, 1.0);
    if (down) {
        const std::size_t next = std::min(from + 1, heights.Count() - 1);
        // With rows 20 high and a page of 100, row 3 starts at 60, and 60 + 99 = 159 falls in row
        // 7. From a row 300 high the sum stays in the same row, so next takes over.
        return std::max(heights.RowAt(heights.Top(from) + page - 1), next);
    }
    const std::size_t previous = from > 0 ? from - 1 : 0;
    return std::min(heights.RowAt(heights.Top(from) + heights.Height(from) - page), previous);
}

}  // namespace

// Expects row to be an existing row, and so rowCount to be at least 1: rowCount - 1 would wrap at
// 0.
SelectionState Applied(const SelectionState& state, SelectionMode mode, SelectionGesture gesture, std::size_t row,
                       std::size_t rowCount)
{
    // In Single mode extending and moving select the row reached, so the gesture choosers need not
    // know the mode for them.
    if (mode == SelectionMode::Single && gesture != SelectionGesture::Toggle) {
        gesture = SelectionGesture::Select;
    }
    SelectionState next = state;
    next.Current = row;
    switch (gesture) {
    case SelectionGesture::Select:
        next.Selected = Only(row);
        next.Anchor = row;
        break;
    case SelectionGesture::Toggle:
        // Toggling a row on replaces the selected one, while toggling the selected row off leaves
        // nothing selected.
        if (mode == SelectionMode::Single && !next.Selected.Contains(row)) {
            next.Selected.Clear();
        }
        next.Selected.Toggle(row);
        next.Anchor = row;
        break;
    case SelectionGesture::Extend:
    case SelectionGesture::ExtendAdding: {
        // Without an anchor the range is the row alone; an anchor past the end, such as 9 in a
        // list of 6 rows, becomes the last row, 5.
        const std::size_t anchor = std::min(state.Anchor.value_or(row), rowCount - 1);
        if (gesture == SelectionGesture::Extend) {
            next.Selected.Clear();
        }
        next.Selected.Add(std::min(anchor, row), std::max(anchor, row) + 1);
        // The anchor stays put while the other end moves: from anchor 2, extending to 6 and then
        // to 4 leaves 2 to 4 selected.
        next.Anchor = anchor;
        break;
    }
    case SelectionGesture::MoveOnly:
        break;
    }
    return next;
}

SelectionGesture ClickGesture(unsigned modifiers)
{
    if (Has(modifiers, Modifiers::Shift)) {
        return DragGesture(modifiers);
    }
    return Has(modifiers, Modifiers::Control) ? SelectionGesture::Toggle : SelectionGesture::Select;
}

// Needs no Shift, since a drag extends from the anchor that Select or Toggle set at the pressed
// row.
SelectionGesture DragGesture(unsigned modifiers)
{
    return Has(modifiers, Modifiers::Control) ? SelectionGesture::ExtendAdding : SelectionGesture::Extend;
}

SelectionGesture MoveGesture(unsigned modifiers)
{
    const bool control = Has(modifiers, Modifiers::Control);
    if (Has(modifiers, Modifiers::Shift)) {
        return control ? SelectionGesture::ExtendAdding : SelectionGesture::Extend;
    }
    // Control moves the current row without selecting it, so that Control with Space can toggle it
    // there.
    return control ? SelectionGesture::MoveOnly : SelectionGesture::Select;
}

SelectionGesture SpaceGesture(SelectionMode mode, unsigned modifiers)
{
    const bool toggles = mode == SelectionMode::Multiple && Has(modifiers, Modifiers::Control);
    return toggles ? SelectionGesture::Toggle : SelectionGesture::Select;
}

bool PressOutsideClears(SelectionMode mode, unsigned modifiers)
{
    return mode == SelectionMode::Multiple && !Has(modifiers, Modifiers::Control) && !Has(modifiers, Modifiers::Shift);
}

// Gives nothing for an empty list or a key that does not move. With no current row, Up and Down go
// to row 0, and the page keys count from it.
std::optional<std::size_t> KeyTarget(int key, std::optional<std::size_t> current, const RowHeights& heights,
                                     double page)
{
    const std::size_t count = heights.Count();
    if (count == 0) {
        return std::nullopt;
    }
    const std::size_t from = current.value_or(0);
    switch (key) {
    case Keys::Up:
        return current && from > 0 ? from - 1 : 0;
    case Keys::Down:
        return current ? std::min(from + 1, count - 1) : 0;
    case Keys::PageUp:
        return PageFrom(from, false, heights, page);
    case Keys::PageDown:
        return PageFrom(from, true, heights, page);
    case Keys::Home:
        return 0;
    case Keys::End:
        return count - 1;
    default:
        return std::nullopt;
    }
}

RowSelection WithRow(const RowSelection& selection, SelectionMode mode, std::size_t row, bool selected)
{
    RowSelection next = mode == SelectionMode::Single && selected ? RowSelection() : selection;
    if (selected) {
        next.Add(row, row + 1);
    } else {
        next.Remove(row, row + 1);
    }
    return next;
}

RowSelection WithRange(const RowSelection& selection, SelectionMode mode, std::size_t first, std::size_t end)
{
    if (end <= first) {
        return selection;
    }
    if (mode == SelectionMode::Single) {
        // Ends as selecting the rows one by one would: the range from 2 up to 5 leaves row 4.
        return Only(end - 1);
    }
    RowSelection next = selection;
    next.Add(first, end);
    return next;
}

RowSelection KeptBy(SelectionMode mode, const RowSelection& selection, std::optional<std::size_t> current)
{
    if (mode == SelectionMode::Multiple || selection.Count() <= 1) {
        return selection;
    }
    // At least two rows are selected here, so there is a first run to fall back on when the
    // current row is not among them.
    return Only(current && selection.Contains(*current) ? *current : selection.Runs().front().First);
}

void FollowInsertion(std::optional<std::size_t>& row, std::size_t first, std::size_t count)
{
    // A row inserted at the index itself pushes it down too: 2 rows inserted at 4 move row 4 to 6.
    if (row && *row >= first) {
        *row += count;
    }
}

// Returns true only when the row itself was removed. Expects rowsLeft to be the count after the
// removal.
bool FollowRemoval(std::optional<std::size_t>& row, std::size_t first, std::size_t count, std::size_t rowsLeft)
{
    if (!row || *row < first) {
        return false;
    }
    // Subtracting first avoids an overflow of first + count. With 3 rows removed from 2 on, row 6
    // becomes 3.
    if (*row - first >= count) {
        *row -= count;
        return false;
    }
    // Takes the row that moved up into the gap, or the last one: with 3 rows removed from 2 on,
    // row 4 becomes 2, or 1 when only 2 rows are left.
    row = rowsLeft == 0 ? std::nullopt : std::optional<std::size_t>(std::min(first, rowsLeft - 1));
    return true;
}

// Expects order to map old index to new: with {2, 0, 1}, row 0 becomes 2. A row beyond order stays
// as it is.
void FollowReorder(std::optional<std::size_t>& row, const std::vector<std::size_t>& order)
{
    if (row && *row < order.size()) {
        row = order[*row];
    }
}

}  // namespace mox::GUI::Implementation
