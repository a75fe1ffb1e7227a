#ifndef MOX_GUI_KEYSEQUENCE_H
#define MOX_GUI_KEYSEQUENCE_H

#include <gui/Export.h>
#include <gui/Input.h>

#include <string>
#include <string_view>

namespace mox::GUI {

// A key with the modifiers held with it, as an action's shortcut: Ctrl+S,
// Ctrl+Shift+Z, F4. Written and read in Qt's portable text, modifiers
// first in the order Meta, Ctrl, Alt, Shift: "Ctrl+Shift+Z", "Alt+F4",
// "Del". Key codes and modifier bits are GLFW's, as in KeyEvent.
struct MOX_GUI_API KeySequence {
    // 0: no key, the empty sequence.
    int Key = 0;
    unsigned Modifiers = 0;

    KeySequence() = default;
    KeySequence(int key, unsigned modifiers) : Key(key), Modifiers(modifiers) {}

    // Reads a portable text such as "Ctrl+S"; modifiers and key names are
    // not case sensitive. An empty text gives the empty sequence; a text
    // that names no key throws std::invalid_argument.
    static KeySequence Parse(std::string_view text);

    bool IsEmpty() const { return Key == 0; }
    // The portable text, as a menu shows it beside its item: "Ctrl+Q".
    std::string Text() const;
    // Whether a key press is this key with exactly these modifiers; Caps
    // Lock and Num Lock do not count.
    bool Matches(const KeyEvent& event) const;
};

MOX_GUI_API bool operator==(const KeySequence& a, const KeySequence& b);
MOX_GUI_API bool operator!=(const KeySequence& a, const KeySequence& b);

}  // namespace mox::GUI

#endif
