#ifndef MOX_GUI_SELECTIONMODE_H
#define MOX_GUI_SELECTIONMODE_H

namespace mox::GUI {

// Single: one row at most is selected, the current one once the user moves
// it. Multiple: as a desktop's file lists, Ctrl+click toggles a row,
// Shift+click and Shift with the keys select from the anchor, Ctrl+A all.
enum class SelectionMode { Single, Multiple };

}  // namespace mox::GUI

#endif
