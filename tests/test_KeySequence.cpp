// Shortcut keys read from and written as Qt's portable text, and matched
// against key presses.
#include <gui/Input.h>
#include <gui/KeySequence.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace mox::GUI::Testing {
namespace {

// Checks shortcut keys as text and against key events, by tables of cases. Parsed text is compared
// with the expected sequence, then written out and parsed again, so reading and writing are held
// to the same meaning. Text without a valid key has to throw. Matching compares the key and the
// modifiers but leaves the lock bits out.
TEST(KeySequenceTest, ParsesPortableTextAndWritesItBackInQtsOrder)
{
    struct Case {
        const char* text;
        KeySequence sequence;
        const char* written;
    };
    const Case cases[] = {
        {"Ctrl+S", {'S', Modifiers::Control}, "Ctrl+S"},
        {"ctrl+shift+z", {Keys::Z, Modifiers::Control | Modifiers::Shift}, "Ctrl+Shift+Z"},
        {"Shift+Ctrl+Z", {Keys::Z, Modifiers::Control | Modifiers::Shift}, "Ctrl+Shift+Z"},
        {"Alt+F4", {Keys::F4, Modifiers::Alt}, "Alt+F4"},
        {"F10", {Keys::F10, 0}, "F10"},
        {"F25", {Keys::F1 + 24, 0}, "F25"},
        {"Meta+Alt+Control+Shift+1",
         {'1', Modifiers::Super | Modifiers::Alt | Modifiers::Control | Modifiers::Shift},
         "Meta+Ctrl+Alt+Shift+1"},
        {"Delete", {Keys::Delete, 0}, "Del"},
        {"Ctrl+PageDown", {Keys::PageDown, Modifiers::Control}, "Ctrl+PgDown"},
        {"Return", {Keys::Enter, 0}, "Enter"},
        {"Escape", {Keys::Escape, 0}, "Esc"},
        {"Ctrl+.", {'.', Modifiers::Control}, "Ctrl+."},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        const KeySequence parsed = KeySequence::Parse(c.text);
        EXPECT_EQ(parsed, c.sequence) << c.text;
        EXPECT_EQ(parsed.Text(), c.written) << c.text;
        // Needed because the written name can differ from the one read: "Delete" becomes "Del",
        // which the parser must know too.
        EXPECT_EQ(KeySequence::Parse(parsed.Text()), parsed) << "the written text reads back: " << c.text;
    }
}

TEST(KeySequenceTest, TextThatNamesNoKeyThrows)
{
    // F25 is accepted by the test above, so F0 and F26 lie just outside the range, and the long
    // number would also overflow a 32-bit integer. In "S+Ctrl" the modifier stands where the key
    // belongs.
    for (const char* text : {"Ctrl+", "Ctrl", "Hyper+S", "F0", "F26", "F1000000000000", "S+Ctrl", "Ctrl++", "Sp"}) {
        EXPECT_THROW(KeySequence::Parse(text), std::invalid_argument) << text;
    }
}

TEST(KeySequenceTest, MatchesItsKeyWithExactlyItsModifiersWhateverTheLocks)
{
    constexpr unsigned CapsLock = 0x10;
    constexpr unsigned NumLock = 0x20;
    const KeySequence save = KeySequence::Parse("Ctrl+S");
    struct Case {
        KeyEvent event;
        bool matches;
    };
    const Case cases[] = {
        {{'S', Modifiers::Control, false}, true},
        {{'S', Modifiers::Control | CapsLock | NumLock, false}, true},
        {{'S', Modifiers::Control, true}, true},
        {{'S', Modifiers::Control | Modifiers::Shift, false}, false},
        {{'S', 0, false}, false},
        {{Keys::A, Modifiers::Control, false}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(save.Matches(c.event), c.matches) << c.event.Key << " " << c.event.Modifiers;
    }
    // The event has no key and no modifiers either, so a plain comparison of the two could report
    // a match.
    EXPECT_FALSE(KeySequence().Matches({0, 0, false})) << "the empty sequence matches nothing";
}

}  // namespace
}  // namespace mox::GUI::Testing
