/*
 * Drives a text edit with keys, text, pointer events, time and direct calls read from the input,
 * and checks after each step what must hold. Run alternates Step and Check until the input ends, a
 * fault turns up or the bound is reached; without a fault it then walks the undo history to both
 * ends. Start and Steps serve that walk: the text the history begins from, and a bound on its
 * length. An empty string means no fault.
 */
#include "TextEditCheck.h"

#include "FuzzInput.h"

#include <gui/Application.h>
#include <gui/TextEdit.h>
#include <gui/TextLayout.h>
#include <gui/Theme.h>
#include <gui/Trace.h>
#include <gui/Utf8.h>

#include <array>
#include <cmath>
#include <ctime>
#include <iostream>
#include <limits>
#include <string_view>

namespace mox::GUI::Testing {

namespace {

constexpr std::array<int, 20> KeyTable = {
    Keys::Left,     Keys::Right,     Keys::Up,     Keys::Down,  Keys::Home,        Keys::End,   Keys::PageUp,
    Keys::PageDown, Keys::Backspace, Keys::Delete, Keys::Enter, Keys::KeypadEnter, Keys::Tab,   Keys::A,
    Keys::C,        Keys::V,         Keys::X,      Keys::Y,     Keys::Z,           Keys::Escape};

// Ordinary places in the edit and the hostile ones.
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
    // Choices 0 to 7 take the hostile values; 8 to 255 give 0 to 247, which covers both edits and
    // some room around them.
    return choice < special.size() ? special[choice] : static_cast<float>(choice) - 8;
}

// Bytes of any kind, line ends among them more often than by chance.
std::string Bytes(Reader& in)
{
    std::string bytes(in.Byte() % 24, '\0');
    for (char& byte : bytes) {
        const std::uint8_t value = in.Byte();
        // Values below 16 fold onto five characters: 0, 5, 10 and 15 give a carriage return, 1, 6
        // and 11 a line feed. The others pass unchanged and need not form valid UTF-8.
        byte = value < 16 ? "\r\n\t a"[value % 5] : static_cast<char>(value);
    }
    return bytes;
}

TextPosition Position(Reader& in)
{
    const std::size_t paragraph = in.Byte() % 8;
    // 7 stands for a paragraph past any end, and the offset is not held to the paragraph's length,
    // so the edit has to cope with both.
    return {paragraph == 7 ? std::numeric_limits<std::size_t>::max() : paragraph, in.Byte()};
}

class EditSession {
public:
    EditSession()
    {
        // The application reads Ticks instead of a real clock, so its time depends on the input
        // alone and a run can be repeated.
        App.SetTimeSource([this] { return Ticks; });
        App.SetFocus(&Edit);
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
            // Counts a step that called SetText too, though it leaves no history: a bound too high
            // by one only adds calls with nothing to undo.
            ++Steps;
        }
        return UndoAndRedoEverything();
    }

private:
    void Step(Reader& in)
    {
        switch (in.Byte() % 16) {
        case 0:
            App.KeyPressed(KeyTable[in.Byte() % KeyTable.size()], in.Byte() % 8);
            break;
        case 1: {
            const char32_t a = in.Byte();
            const char32_t b = in.Byte();
            // Three bytes make 24 bits, so values reach past 0x10FFFF, the last code point. Bytes
            // 01, F6 and 00 give 0x1F600.
            App.TextEntered(a << 16 | b << 8 | in.Byte());
            break;
        }
        case 2:
            App.Clipboard().SetText(Bytes(in));
            break;
        case 3: {
            const float x = Coordinate(in.Byte());
            App.PointerPressed(x, Coordinate(in.Byte()), in.Byte() % 3, in.Byte() % 8);
            break;
        }
        case 4: {
            const float x = Coordinate(in.Byte());
            App.PointerMoved(x, Coordinate(in.Byte()));
            break;
        }
        case 5: {
            const float x = Coordinate(in.Byte());
            App.PointerReleased(x, Coordinate(in.Byte()), in.Byte() % 3);
            break;
        }
        case 6: {
            const float dx = Coordinate(in.Byte());
            App.PointerScrolled(dx, Coordinate(in.Byte()));
            break;
        }
        case 7:
            Ticks += static_cast<clock_t>(in.Byte()) * 4;
            App.FireTimers();
            break;
        case 8:
            Restarting([&] { Edit.SetText(Bytes(in)); });
            break;
        case 9: {
            const TextPosition from = Position(in);
            const TextPosition to = Position(in);
            Edit.Replace(from, to, Bytes(in));
            break;
        }
        case 10: {
            const TextPosition anchor = Position(in);
            Edit.Select(anchor, Position(in));
            break;
        }
        case 11:
            Edit.ScrollTo(Coordinate(in.Byte()) * 10);
            break;
        case 12: {
            const std::uint8_t what = in.Byte();
            if (what % 4 == 0) {
                Edit.SetWrapping(!Edit.Wraps());
            } else if (what % 4 == 1) {
                Edit.SetReadOnly(!Edit.IsReadOnly());
            } else if (what % 4 == 2) {
                // Half of these choices send an empty composition and read no bytes for it: 2 and
                // 10 do, while 6 and 14 read a text.
                const std::string preedit = what % 8 == 2 ? std::string() : Bytes(in);
                App.TextComposing(preedit, in.Byte());
            } else {
                Edit.SetCursorMoveStyle(Edit.MoveStyle() == CursorMoveStyle::Visual ? CursorMoveStyle::Logical
                                                                                    : CursorMoveStyle::Visual);
            }
            break;
        }
        case 13:
            Edit.SetArea(Rectangle::FromSize(10, 10, static_cast<float>(in.Byte()) * 2, in.Byte()));
            break;
        case 14:
            in.Byte() % 2 == 0 ? Edit.Undo() : Edit.Redo();
            break;
        default:
            App.DrawGUI();
            break;
        }
    }

    // SetText clears the history: it starts again from the text it leaves.
    template <class Change>
    void Restarting(Change change)
    {
        change();
        // Read back from the edit and not taken from the bytes, as the edit may hold them changed:
        // Check accepts no invalid UTF-8.
        Start = Edit.Text();
        Steps = 0;
    }

    std::string Check() const
    {
        const TextDocument& document = Edit.Document();
        for (std::size_t index = 0; index < document.ParagraphCount(); ++index) {
            const std::string& paragraph = document.Paragraph(index);
            if (!Utf8::IsValid(paragraph) || paragraph.find_first_of("\r\n") != std::string::npos) {
                return "paragraph " + std::to_string(index) + " is not valid UTF-8 without line ends";
            }
        }
        for (const TextPosition place : {Edit.Caret(), Edit.Anchor()}) {
            // The bounds come first, as the layout below reads the paragraph. An offset equal to
            // the size is the paragraph's end and allowed. A document without paragraphs fails
            // here too.
            if (place.Paragraph >= document.ParagraphCount() ||
                place.Offset > document.Paragraph(place.Paragraph).size()) {
                return "a place outside the text: " + std::to_string(place.Paragraph) + ", " +
                    std::to_string(place.Offset);
            }
            // Laid out anew from the document's text, so the answer does not rest on any layout
            // the edit may have kept.
            const TextLayout layout(Theme::Of(App).Font, document.Paragraph(place.Paragraph));
            if (!layout.IsCaretStop(place.Offset)) {
                return "the caret or the anchor is off the caret stops at " + std::to_string(place.Offset);
            }
        }
        const double y = Edit.ScrollY();
        // NaN needs the isfinite test, as it would pass both comparisons. The slack of 1e-6
        // forgives rounding at the far end.
        if (!std::isfinite(y) || y < 0 || y > Edit.MaximumScrollY() + 1e-6) {
            return "scrolled down by " + std::to_string(y) + " of " + std::to_string(Edit.MaximumScrollY());
        }
        if (!std::isfinite(Edit.ScrollX()) || Edit.ScrollX() < 0) {
            return "scrolled across by " + std::to_string(Edit.ScrollX());
        }
        if (Edit.CaretLine() != Edit.Caret().Paragraph) {
            return "the caret's line is not its paragraph";
        }
        const std::string& composition = Edit.Composition();
        if (!Utf8::IsValid(composition) || composition.find_first_of("\r\n") != std::string::npos) {
            return "the composition is not valid UTF-8 on one line";
        }
        return {};
    }

    // Each step made one undo step at most. Steps undone last stay to redo:
    // the history's far end is where all of them are made again.
    std::string UndoAndRedoEverything()
    {
        // A run may end with the edit read-only, and the calls below must be able to change the
        // text.
        Edit.SetReadOnly(false);
        for (std::size_t redo = 0; redo <= Steps; ++redo) {
            Edit.Redo();
        }
        const std::string last = Edit.Text();
        // Twice the bound and one more: 3 steps give 7 calls. Those past the end of the history
        // must change nothing, or the comparison fails.
        for (std::size_t undo = 0; undo <= 2 * Steps; ++undo) {
            Edit.Undo();
        }
        if (Edit.Text() != Start) {
            return "undoing everything gives another text than the history's start";
        }
        for (std::size_t redo = 0; redo <= 2 * Steps; ++redo) {
            Edit.Redo();
        }
        if (Edit.Text() != last) {
            return "redoing everything gives another text than the last";
        }
        return Check();
    }

    // The order of these members matters: the time source of App reads Ticks, and the edits are
    // built on App, so they must be destroyed before it.
    clock_t Ticks = 1000;
    Application App;
    TextEdit Edit{App, Rectangle(10, 10, 210, 130), 0};
    TextEdit Other{App, Rectangle(10, 140, 210, 160), 0};
    std::string Start;
    std::size_t Steps = 0;
};

}  // namespace

std::string CheckTextEdit(const std::uint8_t* data, std::size_t size)
{
    SetTraceOutput(nullptr);
    Reader in(data, size);
    // The session is a temporary that ends with this statement, so whatever its destructors trace
    // is silenced too.
    std::string fault = EditSession().Run(in);
    SetTraceOutput(&std::cout);
    return fault;
}

}  // namespace mox::GUI::Testing
