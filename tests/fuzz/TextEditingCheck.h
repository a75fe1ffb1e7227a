#ifndef MOX_GUI_TESTS_TEXTEDITINGCHECK_H
#define MOX_GUI_TESTS_TEXTEDITINGCHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mox::GUI::Testing {

// Reads data as a sequence of what a user and a program do to a focused
// text field: keys with modifiers, typed code points (none of UTF-8's too),
// input method compositions, clipboard texts of any bytes, pointer presses,
// drags and releases at any coordinates, SetText, SetMaximumLength, the
// password mode, undo, redo, frames and the clock. After every step the
// text is valid UTF-8 on one line and the caret and the anchor are on caret
// stops; at the end, undoing every step gives back the text the history
// started from, and redoing them the text at the history's far end. Describes the first
// fault, or is empty.
std::string CheckTextEditing(const std::uint8_t* data, std::size_t size);

}  // namespace mox::GUI::Testing

#endif
