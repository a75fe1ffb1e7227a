#ifndef MOX_GUI_TESTS_TEXTEDITCHECK_H
#define MOX_GUI_TESTS_TEXTEDITCHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mox::GUI::Testing {

// Reads data as a sequence of what a user and a program do to a focused
// text edit: keys with modifiers, typed code points (none of UTF-8's too),
// clipboard texts of any bytes (line ends of every kind), pointer presses,
// drags, releases and wheel turns at any coordinates, the clock with its
// timers (a drag's scrolling), SetText, Replace and Select at any
// positions, ScrollTo any height, wrapping, read-only and the cursor's
// style turned on and off, input method compositions of any bytes with
// their caret anywhere, widths from none to wide, undo, redo and frames.
// After every step each paragraph is valid UTF-8 with no line end, and so
// is the composition, the caret and the anchor are on caret stops of their
// paragraphs, and the view is scrolled within the text; at the end,
// undoing every step gives back the text the history started from, and
// redoing them the text at its far end. Describes the first fault, or is
// empty.
std::string CheckTextEdit(const std::uint8_t* data, std::size_t size);

}  // namespace mox::GUI::Testing

#endif
