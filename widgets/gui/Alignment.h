#ifndef MOX_GUI_ALIGNMENT_H
#define MOX_GUI_ALIGNMENT_H

namespace mox::GUI {

// Where something smaller than its room sits in it, along one axis: at the
// start (left or top), in the middle, or at the end (right or bottom).
//
// Across text, Start and End follow each paragraph's direction, as Pango's
// and Qt's do: a right-to-left paragraph's start is its right. Left and
// Right stay where they say whatever the text; along a vertical axis, and
// for what is not text (the members of a layout), they are Start and End.
enum class Alignment { Start, Center, End, Left, Right };

}  // namespace mox::GUI

#endif
