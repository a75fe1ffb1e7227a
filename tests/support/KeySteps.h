/*
 * Decodes UTF-8 one code point at a time and turns written key names into KeyEvent values.
 * DecodeOne advances the caller's index, so repeated calls walk a text; ParseKey strips the
 * modifier prefixes and looks up the rest in a fixed table.
 */
#ifndef MOX_GUI_TESTS_KEYSTEPS_H
#define MOX_GUI_TESTS_KEYSTEPS_H

#include <gui/InputEvents.h>

#include <map>
#include <string>
#include <utility>

namespace mox::GUI::Testing {

// The code point that starts at at in a well-formed UTF-8 text; at moves
// past it.
inline char32_t DecodeOne(const std::string& text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // For the bytes E2 82 AC the length is 3 and the mask 0x0F, leaving 2; the two following bytes
    // add six bits each, giving 0x20AC.
    char32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int index = 1; index < length; ++index) {
        codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[at + index]) & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return codepoint;
}

// A key as the text widgets' tables write it: "Ctrl+Shift+Left".
inline KeyEvent ParseKey(std::string name)
{
    static const std::map<std::string, int> keys = {
        {"Left", Keys::Left},
        {"Right", Keys::Right},
        {"Up", Keys::Up},
        {"Down", Keys::Down},
        {"Home", Keys::Home},
        {"End", Keys::End},
        {"PageUp", Keys::PageUp},
        {"PageDown", Keys::PageDown},
        {"Backspace", Keys::Backspace},
        {"Delete", Keys::Delete},
        {"Enter", Keys::Enter},
        {"Tab", Keys::Tab},
        {"A", Keys::A},
        {"C", Keys::C},
        {"V", Keys::V},
        {"X", Keys::X},
        {"Y", Keys::Y},
        {"Z", Keys::Z},
    };
    unsigned modifiers = 0;
    // Ctrl+ is stripped before Shift+, so names must put Ctrl first: "Shift+Ctrl+A" leaves
    // "Ctrl+A", for which at throws std::out_of_range.
    for (const auto& [prefix, bit] : {std::pair{"Ctrl+", Modifiers::Control}, std::pair{"Shift+", Modifiers::Shift}}) {
        const std::string text = prefix;
        while (name.compare(0, text.size(), text) == 0) {
            modifiers |= bit;
            name.erase(0, text.size());
        }
    }
    return {keys.at(name), modifiers, false};
}

}  // namespace mox::GUI::Testing

#endif
