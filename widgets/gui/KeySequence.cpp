/*
 * Turns shortcuts into text and back, and compares them with key events. Parse cuts a text at its
 * plus signs, looks up the last part as a key and those before it as modifiers, and throws on a
 * name it does not know. Text writes a sequence back in one fixed order. The lookup helpers answer
 * 0 for an unknown name, which Parse relies on to tell a failure.
 */
#include <gui/KeySequence.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <stdexcept>

namespace mox::GUI {

namespace {

// Matches masks an event's modifiers with this, which drops the lock keys' bits.
constexpr unsigned HeldModifiers = Modifiers::Shift | Modifiers::Control | Modifiers::Alt | Modifiers::Super;

// GLFW's codes for the printable keys are their characters.
constexpr int FirstFunctionKey = Keys::F1;
// F25, the last function key that is read or written by number.
constexpr int LastFunctionKey = Keys::F1 + 24;

struct Name {
    const char* Text;
    int Key;
};

// The name a sequence is written with comes first among a key's names.
constexpr Name KeyNames[] = {
    {"Space", Keys::Space},
    {"Esc", Keys::Escape},
    {"Escape", Keys::Escape},
    {"Tab", Keys::Tab},
    {"Backspace", Keys::Backspace},
    {"Enter", Keys::Enter},
    {"Return", Keys::Enter},
    {"Ins", Keys::Insert},
    {"Insert", Keys::Insert},
    {"Del", Keys::Delete},
    {"Delete", Keys::Delete},
    {"Home", Keys::Home},
    {"End", Keys::End},
    {"PgUp", Keys::PageUp},
    {"PageUp", Keys::PageUp},
    {"PgDown", Keys::PageDown},
    {"PageDown", Keys::PageDown},
    {"Left", Keys::Left},
    {"Right", Keys::Right},
    {"Up", Keys::Up},
    {"Down", Keys::Down},
};

struct ModifierName {
    const char* Text;
    unsigned Bit;
};

// In the order they are written.
constexpr ModifierName ModifierNames[] = {
    {"Meta", Modifiers::Super},
    {"Ctrl", Modifiers::Control},
    {"Alt", Modifiers::Alt},
    {"Shift", Modifiers::Shift},
};

// Understood when reading but never written: Text goes through ModifierNames only.
constexpr ModifierName ModifierAliases[] = {
    {"Control", Modifiers::Control},
    {"Super", Modifiers::Super},
};

// The sizes are compared first, so std::equal cannot run past the end of b. The casts are needed
// because std::tolower is undefined for a negative char.
bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The printable keys that GLFW names by their character.
bool IsCharacterKey(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
        std::string_view("',-./;=[\\]`").find(c) != std::string_view::npos;
}

int KeyNamed(std::string_view text)
{
    // Comes first, so that a lone "f" is the letter key and not a function key without its number.
    // Letters go to upper case, as the key codes have it.
    if (text.size() == 1 && IsCharacterKey(text[0])) {
        return std::toupper(static_cast<unsigned char>(text[0]));
    }
    for (const Name& name : KeyNames) {
        if (SameText(text, name.Text)) {
            return name.Key;
        }
    }
    if (text.size() >= 2 && (text[0] == 'F' || text[0] == 'f')) {
        int number = 0;
        for (const char digit : text.substr(1)) {
            // Checking the number before it grows by another digit keeps a long run of digits from
            // overflowing it.
            if (std::isdigit(static_cast<unsigned char>(digit)) == 0 || number > LastFunctionKey) {
                return 0;
            }
            number = number * 10 + (digit - '0');
        }
        // "F12" gives F1 + 11. "F0" and "F26" fall outside the range and give 0.
        const int key = FirstFunctionKey + number - 1;
        return number >= 1 && key <= LastFunctionKey ? key : 0;
    }
    return 0;
}

unsigned ModifierNamed(std::string_view text)
{
    for (const ModifierName& name : ModifierNames) {
        if (SameText(text, name.Text)) {
            return name.Bit;
        }
    }
    for (const ModifierName& name : ModifierAliases) {
        if (SameText(text, name.Text)) {
            return name.Bit;
        }
    }
    return 0;
}

std::string KeyText(int key)
{
    // The range is checked before the cast, which would cut a larger code down to a wrong
    // character: 321 would become 65, an "A".
    if (key > 0 && key < 128 && IsCharacterKey(static_cast<char>(key))) {
        return {static_cast<char>(key)};
    }
    if (key >= FirstFunctionKey && key <= LastFunctionKey) {
        return "F" + std::to_string(key - FirstFunctionKey + 1);
    }
    // The first match wins, so Escape is written "Esc". A key without a name gets its code, as in
    // "Key283", which Parse does not read back.
    const auto name =
        std::find_if(std::begin(KeyNames), std::end(KeyNames), [key](const Name& n) { return n.Key == key; });
    return name != std::end(KeyNames) ? name->Text : "Key" + std::to_string(key);
}

}  // namespace

KeySequence KeySequence::Parse(std::string_view text)
{
    KeySequence sequence;
    if (text.empty()) {
        return sequence;
    }
    // "Ctrl+Shift+Z" takes off "Ctrl", then "Shift", and leaves "Z" as the key. Spaces are not
    // trimmed, so "Ctrl + S" throws. A plus is always a separator, so "Ctrl+" ends with an empty
    // key name and throws too.
    for (;;) {
        const std::size_t plus = text.find('+');
        const std::string_view part = text.substr(0, plus);
        if (plus == std::string_view::npos) {
            sequence.Key = KeyNamed(part);
            break;
        }
        const unsigned bit = ModifierNamed(part);
        if (bit == 0) {
            throw std::invalid_argument("KeySequence: no modifier is named \"" + std::string(part) + "\"");
        }
        // A modifier named twice, as in "Ctrl+Control+S", sets the same bit again and does no
        // harm.
        sequence.Modifiers |= bit;
        text.remove_prefix(plus + 1);
    }
    if (sequence.Key == 0) {
        throw std::invalid_argument("KeySequence: no key is named \"" + std::string(text) + "\"");
    }
    return sequence;
}

std::string KeySequence::Text() const
{
    if (IsEmpty()) {
        return {};
    }
    std::string text;
    // The table sets the order, whatever order was read: "shift+ctrl+z" comes back as
    // "Ctrl+Shift+Z".
    for (const ModifierName& name : ModifierNames) {
        if ((Modifiers & name.Bit) != 0) {
            text += name.Text;
            text += '+';
        }
    }
    return text + KeyText(Key);
}

// An empty sequence matches nothing, not even an event whose key is 0. Ctrl+S matches with Caps
// Lock on but not with Shift held as well.
bool KeySequence::Matches(const KeyEvent& event) const
{
    return !IsEmpty() && event.Key == Key && (event.Modifiers & HeldModifiers) == Modifiers;
}

bool operator==(const KeySequence& a, const KeySequence& b)
{
    return a.Key == b.Key && a.Modifiers == b.Modifiers;
}

bool operator!=(const KeySequence& a, const KeySequence& b)
{
    return !(a == b);
}

}  // namespace mox::GUI
