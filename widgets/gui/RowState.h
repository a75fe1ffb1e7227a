#ifndef MOX_GUI_ROWSTATE_H
#define MOX_GUI_ROWSTATE_H

#include <gui/Export.h>

#include <cstddef>

namespace mox::GUI {

// What a row's widget is told when it shows a row: which row, and whether
// it is selected and the current one.
struct MOX_GUI_API RowState {
    std::size_t Row;
    bool Selected;
    bool Current;
    bool operator==(const RowState& other) const;
    bool operator!=(const RowState& other) const { return !(*this == other); }
};

}  // namespace mox::GUI

#endif
