#ifndef MOX_GUI_TEXTKEYS_H
#define MOX_GUI_TEXTKEYS_H

#include <gui/InputEvents.h>

namespace mox::GUI::Implementation {

// Ctrl with a letter, as the text widgets take it: Ctrl+A selects all,
// Ctrl+X, Ctrl+C and Ctrl+V cut, copy and paste, Ctrl+Z undoes, and
// Ctrl+Shift+Z and Ctrl+Y redo. Calls the editor's operation of that name
// (SelectAll, Cut, Copy, Paste, Undo, Redo) and returns true, or returns
// false for any other key.
template <class Editor>
bool RunCommandKey(Editor& editor, const KeyEvent& event);

}  // namespace mox::GUI::Implementation

#include <gui/TextKeys.inl>

#endif
