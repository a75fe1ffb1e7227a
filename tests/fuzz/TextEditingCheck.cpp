/*
 * Drives one focused TextField through an Application with input decoded from bytes, and looks for
 * a broken rule after each step. CheckTextEditing silences the trace and runs a session; the
 * session's Run alternates Step, which takes one action and its operands from the Reader, with
 * Check, which inspects the field. Start and Steps follow the undo history meanwhile: the text it
 * began from and a bound on its length. When the bytes run out, UndoAndRedoEverything uses both to
 * walk the history to its two ends.
 */
#include "TextEditingCheck.h"

#include "FuzzInput.h"

#include <gui/Application.h>
#include <gui/EditableText.h>
#include <gui/TextField.h>
#include <gui/TextLayout.h>
#include <gui/Theme.h>
#include <gui/Trace.h>
#include <gui/Utf8.h>

#include <array>
#include <cmath>
#include <ctime>
#include <iostream>
#include <limits>
#include <sstream>
#include <string_view>

namespace mox::GUI::Testing {

namespace {

constexpr std::array<int, 16> KeyTable = {
    Keys::Left, Keys::Right, Keys::Home, Keys::End, Keys::Backspace, Keys::Delete, Keys::Enter, Keys::A,
    Keys::C,    Keys::V,     Keys::X,    Keys::Y,   Keys::Z,         Keys::Up,     Keys::Tab,   Keys::KeypadEnter};

// Ordinary places in the field and the hostile ones.
float Coordinate(std::uint8_t choice)
{
    const std::array<float, 8> special = {std::numeric_limits<float>::quiet_NaN(),
                                          std::numeric_limits<float>::infinity(),
                                          -std::numeric_limits<float>::infinity(),
                                          1e30f,
                                          -1e30f,
                                          std::numeric_limits<float>::max(),
                                          -0.0f,
                                          std::numeric_limits<float>::denorm_min()};
    // Choices 0 to 7 pick a special value; from 8 on the byte counts up from 0, so 8 gives 0 and
    // 255 gives 247.
    return choice < special.size() ? special[choice] : static_cast<float>(choice) - 8;
}

std::string Bytes(Reader& in)
{
    // The first byte gives a length of 0 to 23 and the content follows unfiltered, so malformed
    // UTF-8, zeros and line ends all occur.
    std::string bytes(in.Byte() % 24, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(in.Byte());
    }
    return bytes;
}

bool IsControl(char32_t c)
{
    // Covers the C0 controls with the line ends, DEL, and the C1 controls up to 0x9F; 0xA0, the
    // no-break space, is text.
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Valid UTF-8 with no control character, as EditableText keeps its text.
bool IsOneValidLine(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const Utf8::Sequence sequence = Utf8::Decode(text, at);
        if (!sequence.Valid || IsControl(sequence.Character)) {
            return false;
        }
        at += sequence.Length;
    }
    return true;
}

class EditingSession {
public:
    EditingSession()
    {
        // Time moves only when a step adds to Ticks, so what depends on the clock follows from the
        // input. The lambda holds this, so a session must stay where it was built.
        App.SetTimeSource([this] { return Ticks; });
        App.SetFocus(&Field);
    }

    std::string Run(Reader& in)
    {
        // A bound of its own: each step reads at least one byte.
        for (std::size_t step = 0; !in.Done() && step < 4096; ++step) {
            Step(in);
            std::string fault = Check();
            if (!fault.empty()) {
                return "step " + std::to_string(step) + ": " + fault;
            }
            // A step that restarted the history set Steps to 0 and is still counted here, so the
            // count can be one too high but not too low.
            ++Steps;
        }
        return UndoAndRedoEverything();
    }

private:
    void Step(Reader& in)
    {
        switch (in.Byte() % 14) {
        case 0:
            App.KeyPressed(KeyTable[in.Byte() % KeyTable.size()], in.Byte() % 8);
            break;
        case 1: {
            // Separate reads, because the operands of | have no fixed order of evaluation. Bytes
            // 0x01, 0xF6, 0x00 make U+1F600; values reach 0xFFFFFF, past the last code point.
            const char32_t a = in.Byte();
            const char32_t b = in.Byte();
            App.TextEntered(a << 16 | b << 8 | in.Byte());
            break;
        }
        case 2: {
            // Read before the call, so that its bytes come ahead of the caret's. The caret may be
            // up to 255, far beyond the 23 bytes a preedit can have.
            const std::string preedit = Bytes(in);
            App.TextComposing(preedit, in.Byte());
            break;
        }
        case 3:
            App.Clipboard().SetText(Bytes(in));
            break;
        case 4: {
            const float x = Coordinate(in.Byte());
            App.PointerPressed(x, Coordinate(in.Byte()), in.Byte() % 3, in.Byte() % 8);
            break;
        }
        case 5: {
            const float x = Coordinate(in.Byte());
            App.PointerMoved(x, Coordinate(in.Byte()));
            break;
        }
        case 6: {
            const float x = Coordinate(in.Byte());
            App.PointerReleased(x, Coordinate(in.Byte()), in.Byte() % 3);
            break;
        }
        case 7:
            ChangeKeepingTheCheck([&] { Field.SetText(Bytes(in)); });
            break;
        case 8: {
            const std::uint8_t length = in.Byte();
            // A shorter limit can cut the text, which is why this goes through
            // ChangeKeepingTheCheck as SetText does.
            ChangeKeepingTheCheck([&] { Field.SetMaximumLength(length == 255 ? EditableText::Unlimited : length); });
            break;
        }
        case 9:
            Field.SetPassword(!Field.IsPassword());
            break;
        case 10:
            App.DrawGUI();
            break;
        case 11:
            in.Byte() % 2 == 0 ? Field.Undo() : Field.Redo();
            break;
        case 12:
            Ticks += static_cast<clock_t>(in.Byte()) * 4;
            break;
        default: {
            const std::size_t anchor = in.Byte();
            Field.Select(anchor, in.Byte());
            break;
        }
        }
    }

    // SetText and SetMaximumLength clear the history when they change the
    // text: it starts again from the text they leave.
    template <class Change>
    void ChangeKeepingTheCheck(Change change)
    {
        const std::string before = Field.Text();
        change();
        // When the text stays the same, Start and Steps stay too, and the earlier steps must still
        // undo to the old start.
        if (Field.Text() != before) {
            Start = Field.Text();
            Steps = 0;
        }
    }

    std::string Check() const
    {
        const std::string& text = Field.Text();
        if (!IsOneValidLine(text)) {
            return "the text is not valid UTF-8 on one line";
        }
        if (!IsOneValidLine(Field.Composition())) {
            return "the composition is not valid UTF-8 on one line";
        }
        // A layout of the text itself, in password mode too, gives the caret stops to compare
        // with. It is built only after the text has proved to be valid.
        const TextLayout layout(Theme::Of(App).Font, text);
        if (!layout.IsCaretStop(Field.Caret()) || !layout.IsCaretStop(Field.Anchor())) {
            return "the caret " + std::to_string(Field.Caret()) + " or the anchor " + std::to_string(Field.Anchor()) +
                " is off the caret stops";
        }
        if (!std::isfinite(Field.ScrollOffset()) || Field.ScrollOffset() < 0) {
            return "scrolled by " + std::to_string(Field.ScrollOffset());
        }
        return {};
    }

    // Each step made one undo step at most. Steps undone last stay to redo:
    // the history's far end is where all of them are made again.
    std::string UndoAndRedoEverything()
    {
        App.TextComposing("", 0);
        // With Steps at 3 this makes 4 redos, then 7 undos and 7 redos. The surplus calls must
        // leave the text alone at either end of the history.
        for (std::size_t redo = 0; redo <= Steps; ++redo) {
            Field.Redo();
        }
        const std::string last = Field.Text();
        for (std::size_t undo = 0; undo <= 2 * Steps; ++undo) {
            Field.Undo();
        }
        if (Field.Text() != Start) {
            return "undoing everything gives another text than the history's start";
        }
        for (std::size_t redo = 0; redo <= 2 * Steps; ++redo) {
            Field.Redo();
        }
        if (Field.Text() != last) {
            return "redoing everything gives another text than the last";
        }
        return Check();
    }

    clock_t Ticks = 1000;
    // Declared after Ticks, which its time source reads, and before Field, which is built on it
    // and so is destroyed first.
    Application App;
    TextField Field{App, Rectangle(10, 10, 110, 40), 0};
    std::string Start;
    // Steps since the history last started again: an upper bound on its undo steps, not their
    // exact number.
    std::size_t Steps = 0;
};

}  // namespace

std::string CheckTextEditing(const std::uint8_t* data, std::size_t size)
{
    SetTraceOutput(nullptr);
    Reader in(data, size);
    // The session is a temporary, so it is destroyed within this statement, before the trace
    // output is turned on again.
    std::string fault = EditingSession().Run(in);
    SetTraceOutput(&std::cout);
    return fault;
}

}  // namespace mox::GUI::Testing
