#ifndef MOX_GUI_ALIGNMENT_H
#define MOX_GUI_ALIGNMENT_H

namespace mox::GUI {

// Where something smaller than its room sits in it, along one axis: at the
// start (left or top), in the middle, or at the end (right or bottom).
enum class Alignment { Start, Center, End };

}  // namespace mox::GUI

#endif
