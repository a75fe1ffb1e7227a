#ifndef MOX_GUI_ORIENTATION_H
#define MOX_GUI_ORIENTATION_H

namespace mox::GUI {

// The axis a slider or a scroll bar runs along.
enum class Orientation { Horizontal, Vertical };

}  // namespace mox::GUI

#endif
