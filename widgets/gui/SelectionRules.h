#ifndef MOX_GUI_SELECTIONRULES_H
#define MOX_GUI_SELECTIONRULES_H

#include <gui/Export.h>
#include <gui/RowHeights.h>
#include <gui/RowSelection.h>
#include <gui/SelectionMode.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace mox::GUI::Implementation {

// The selection rules of the views over rows, apart from the views, as
// pure functions of the state before and the gesture: Qt's
// ExtendedSelection for SelectionMode::Multiple. A click selects the row
// alone and anchors there; Ctrl+click toggles it (anchoring there);
// Shift+click selects the anchor's rows to it instead of the selection, and
// Ctrl+Shift+click adds them. The keys move the current row, selecting it
// alone, or from the anchor with Shift; with Ctrl alone, only the current
// row moves, and Ctrl+Space toggles it. In SelectionMode::Single every
// gesture selects its row alone, except that Ctrl on the selected row
// deselects it, as in Qt.

// What a click, a key or the program does to the selection.
enum class SelectionGesture { Select, Toggle, Extend, ExtendAdding, MoveOnly };

// The selected rows, the current row, and the anchor that Shift selects from.
struct SelectionState {
    RowSelection Selected;
    std::optional<std::size_t> Current;
    std::optional<std::size_t> Anchor;
};

// The state after gesture on row, of rowCount rows (row < rowCount): the
// row becomes the current one.
MOX_GUI_API SelectionState Applied(const SelectionState& state, SelectionMode mode, SelectionGesture gesture,
                                   std::size_t row, std::size_t rowCount);

// The gesture of a click with modifiers (Modifiers bits).
MOX_GUI_API SelectionGesture ClickGesture(unsigned modifiers);
// The gesture of a drag that a click with modifiers started: it extends
// from the anchor, adding with Ctrl.
MOX_GUI_API SelectionGesture DragGesture(unsigned modifiers);
// The gesture of a key that moves the current row.
MOX_GUI_API SelectionGesture MoveGesture(unsigned modifiers);
// The gesture of Space on the current row.
MOX_GUI_API SelectionGesture SpaceGesture(SelectionMode mode, unsigned modifiers);
// Whether a press below the rows clears the selection: in Multiple mode,
// without Ctrl or Shift.
MOX_GUI_API bool PressOutsideClears(SelectionMode mode, unsigned modifiers);

// The row a key (Keys) moves the current row to, over rows of heights in a
// viewport page pixels high: by one row, by a page keeping one row of the
// page before in view, to the first or the last row. From no current row,
// the arrows go to the first row. None for another key, or without rows.
MOX_GUI_API std::optional<std::size_t> KeyTarget(int key, std::optional<std::size_t> current, const RowHeights& heights,
                                                 double page);

// The program's changes of the selection, by mode: in Single mode, a row
// selected or the last row of a range is selected alone, and a selection
// that a switch to Single mode keeps is one row, the current one if it is
// selected, else the first.
MOX_GUI_API RowSelection WithRow(const RowSelection& selection, SelectionMode mode, std::size_t row, bool selected);
MOX_GUI_API RowSelection WithRange(const RowSelection& selection, SelectionMode mode, std::size_t first,
                                   std::size_t end);
MOX_GUI_API RowSelection KeptBy(SelectionMode mode, const RowSelection& selection, std::optional<std::size_t> current);

// Where a row of the state, the current row or the anchor, goes when the
// model's rows change: it stays on its item through rows inserted before
// first or removed from first, and through a reorder (order[old] is the new
// index); a removed one goes to the row now in its place, or to the last
// row, and to none when no row is left (rowsLeft, after the removal), and
// FollowRemoval then tells true.
MOX_GUI_API void FollowInsertion(std::optional<std::size_t>& row, std::size_t first, std::size_t count);
MOX_GUI_API bool FollowRemoval(std::optional<std::size_t>& row, std::size_t first, std::size_t count,
                               std::size_t rowsLeft);
MOX_GUI_API void FollowReorder(std::optional<std::size_t>& row, const std::vector<std::size_t>& order);

}  // namespace mox::GUI::Implementation

#endif
