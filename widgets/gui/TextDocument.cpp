/*
 * Keeps a text as paragraphs without their line ends, with a caret, an anchor and a history of
 * edits. Text from outside is split at line ends and made valid UTF-8 before it is stored. Replace
 * clamps its positions, records what it removes and inserts, and changes the paragraphs through
 * Apply; Undo and Redo send the recorded edits through the same Apply. Each change of text leaves
 * in Changed the first paragraph touched and the counts before and after. IsModified compares the
 * history's state with the one last marked clean.
 */
#include <gui/TextDocument.h>

#include <gui/Utf8.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace mox::GUI {

namespace {

// Stands in CleanState for no state at all, so the document stays modified however far it is
// undone. This relies on the history never reaching the value.
constexpr std::uint64_t NoState = std::numeric_limits<std::uint64_t>::max();

// Appends the text, each ill-formed sequence as U+FFFD unless valid says
// the whole text is well formed.
void AppendValid(std::string& out, std::string_view text, bool valid)
{
    // Callers check the whole text once and pass the answer for each line. Splitting cannot spoil
    // it, as CR and LF never occur inside a longer UTF-8 character.
    if (valid) {
        out.append(text);
        return;
    }
    for (std::size_t at = 0; at < text.size();) {
        const Utf8::Sequence sequence = Utf8::Decode(text, at);
        if (sequence.Valid) {
            out.append(text.substr(at, sequence.Length));
        } else {
            Utf8::Append(out, Utf8::ReplacementCharacter);
        }
        at += sequence.Length;
    }
}

// Calls line(text) for each line of the text between its line ends (LF,
// CR LF, a lone CR): one more than it has line ends.
template <class Line>
void ForEachLine(std::string_view text, Line line)
{
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            // The rest is passed on even when empty, so "a\n" gives "a" and "", and an empty text
            // gives one empty line. A document built from this has at least one paragraph.
            line(text.substr(begin));
            return;
        }
        line(text.substr(begin, end - begin));
        // CR LF is one line end, not two. The size is checked first because the text may end in
        // CR.
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        begin = end + (crLf ? 2 : 1);
    }
}

std::string_view Separator(LineEnding ending)
{
    switch (ending) {
    case LineEnding::CrLf:
        return "\r\n";
    case LineEnding::Cr:
        return "\r";
    case LineEnding::Lf:
        break;
    }
    return "\n";
}

// True for bytes of the form 10xxxxxx, which continue a character and never start one.
bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

}  // namespace

// Counts only LF, so the text must be normalised. From paragraph 2, offset 5, "ab\ncde" ends at
// paragraph 3, offset 3; without a break only the offset grows.
TextPosition EndAfter(TextPosition at, std::string_view text)
{
    const std::size_t lastBreak = text.rfind('\n');
    if (lastBreak == std::string_view::npos) {
        return {at.Paragraph, at.Offset + text.size()};
    }
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return {at.Paragraph + breaks, text.size() - lastBreak - 1};
}

TextDocument::TextDocument(std::string_view text)
{
    SetText(text);
}

std::string TextDocument::Normalised(std::string_view text)
{
    const bool valid = Utf8::IsValid(text);
    std::string out;
    // Only an estimate: a replacement character takes three bytes and may stand for one.
    out.reserve(text.size());
    bool first = true;
    ForEachLine(text, [&](std::string_view line) {
        if (!first) {
            out += '\n';
        }
        first = false;
        AppendValid(out, line, valid);
    });
    return out;
}

LineEnding TextDocument::EndingOf(std::string_view text)
{
    // The first line end decides for the whole text, even where others are mixed in; a text with
    // none counts as LF.
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos || text[end] == '\n') {
        return LineEnding::Lf;
    }
    return end + 1 < text.size() && text[end + 1] == '\n' ? LineEnding::CrLf : LineEnding::Cr;
}

const std::string& TextDocument::Paragraph(std::size_t index) const
{
    return Paragraphs.at(index);
}

std::string TextDocument::Text() const
{
    return Text(LineEnding::Lf);
}

std::string TextDocument::Text(LineEnding ending) const
{
    const std::string_view separator = Separator(ending);
    std::string text;
    // Size already counts one byte for each break, so only CR LF adds more: three paragraphs need
    // two extra bytes.
    text.reserve(Size() + (separator.size() - 1) * (Paragraphs.size() - 1));
    for (std::size_t index = 0; index < Paragraphs.size(); ++index) {
        if (index > 0) {
            text.append(separator);
        }
        text.append(Paragraphs[index]);
    }
    return text;
}

std::string TextDocument::TextBetween(TextPosition from, TextPosition to) const
{
    from = Clamped(from);
    to = Clamped(to);
    // The positions may come in either order. Breaks are LF here whatever the file's ending, which
    // is the form Apply and EndAfter work on.
    if (to < from) {
        std::swap(from, to);
    }
    if (from.Paragraph == to.Paragraph) {
        return Paragraphs[from.Paragraph].substr(from.Offset, to.Offset - from.Offset);
    }
    std::string text = Paragraphs[from.Paragraph].substr(from.Offset);
    for (std::size_t index = from.Paragraph + 1; index < to.Paragraph; ++index) {
        text += '\n';
        text += Paragraphs[index];
    }
    text += '\n';
    text.append(Paragraphs[to.Paragraph], 0, to.Offset);
    return text;
}

std::size_t TextDocument::Size() const
{
    std::size_t size = Paragraphs.size() - 1;
    for (const std::string& paragraph : Paragraphs) {
        size += paragraph.size();
    }
    return size;
}

TextPosition TextDocument::End() const
{
    return {Paragraphs.size() - 1, Paragraphs.back().size()};
}

// An offset inside a character goes to its start, so that no edit splits it.
TextPosition TextDocument::Clamped(TextPosition position) const
{
    // Past the last paragraph the offset no longer matters, and the document's end is meant.
    if (position.Paragraph >= Paragraphs.size()) {
        return End();
    }
    const std::string& paragraph = Paragraphs[position.Paragraph];
    std::size_t offset = std::min(position.Offset, paragraph.size());
    while (offset > 0 && offset < paragraph.size() && IsContinuationByte(paragraph[offset])) {
        --offset;
    }
    return {position.Paragraph, offset};
}

void TextDocument::SetEnding(LineEnding ending)
{
    // Touches neither the paragraphs nor the history, so IsModified does not notice a change of
    // ending.
    FileEnding = ending;
}

TextPosition TextDocument::SelectionStart() const
{
    return std::min(CaretPlace, AnchorPlace);
}

TextPosition TextDocument::SelectionEnd() const
{
    return std::max(CaretPlace, AnchorPlace);
}

std::string TextDocument::SelectedText() const
{
    return TextBetween(SelectionStart(), SelectionEnd());
}

void TextDocument::Place(TextPosition caret, bool extend)
{
    CaretPlace = Clamped(caret);
    if (!extend) {
        AnchorPlace = CaretPlace;
    }
    // Moving the caret ends the step being typed, so that typing elsewhere is undone on its own.
    History.Close();
}

void TextDocument::Select(TextPosition anchor, TextPosition caret)
{
    AnchorPlace = Clamped(anchor);
    CaretPlace = Clamped(caret);
    History.Close();
}

// The new paragraphs are made before the old ones go, so that a failure
// leaves the document as it was.
bool TextDocument::SetText(std::string_view text)
{
    const bool valid = Utf8::IsValid(text);
    std::vector<std::string> paragraphs;
    paragraphs.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    ForEachLine(text, [&](std::string_view line) {
        paragraphs.emplace_back();
        AppendValid(paragraphs.back(), line, valid);
    });
    // Compared before the swap, after which the old paragraphs are in the local vector. The ending
    // is not part of the comparison.
    const bool changed = paragraphs != Paragraphs;
    Changed = {0, Paragraphs.size(), paragraphs.size()};
    Paragraphs.swap(paragraphs);
    FileEnding = EndingOf(text);
    CaretPlace = AnchorPlace = Start();
    History.Clear();
    // Taken after the history is cleared, so that a newly set text counts as unmodified.
    CleanState = History.State();
    return changed;
}

// The history has room for the edit before the text changes, so a failure
// leaves everything as it was.
bool TextDocument::Replace(TextPosition from, TextPosition to, std::string_view text, Step step)
{
    from = Clamped(from);
    to = Clamped(to);
    if (to < from) {
        std::swap(from, to);
    }
    std::string inserted = Normalised(text);
    // Nothing removed and nothing inserted makes no step. Replacing text by the same text still
    // does, and returns true.
    if (inserted.empty() && from == to) {
        return false;
    }
    // The removed text and the caret are saved while they are still the old ones; undo needs both.
    Edit edit{step, from, TextBetween(from, to), std::move(inserted), CaretPlace, AnchorPlace, {}, {}};
    History.Prepare();
    const TextPosition end = Apply(from, to, edit.Inserted);
    edit.CaretAfter = edit.AnchorAfter = end;
    CaretPlace = AnchorPlace = end;
    History.Record(std::move(edit));
    return true;
}

void TextDocument::SettleCaret(TextPosition caret)
{
    // Corrects where the last edit left the caret, and writes it into that edit so that Redo
    // returns there too. Unlike Place, it does not close the step.
    CaretPlace = AnchorPlace = Clamped(caret);
    if (Edit* last = History.Last()) {
        last->CaretAfter = last->AnchorAfter = CaretPlace;
    }
}

bool TextDocument::Undo()
{
    return Replay(true);
}

bool TextDocument::Redo()
{
    return Replay(false);
}

bool TextDocument::IsModified() const
{
    // Undoing back to the saved state makes the document unmodified again.
    return History.State() != CleanState;
}

// A save ends the typing step, so that what is typed after it is a step
// that undo can take back to the saved text.
void TextDocument::SetModified(bool modified)
{
    CleanState = modified ? NoState : History.State();
    History.Close();
}

// One paragraph's text changes in place; otherwise the new paragraphs are
// made first and take the old ones' places, in storage reserved before.
TextPosition TextDocument::Apply(TextPosition from, TextPosition to, std::string_view text)
{
    const TextPosition end = EndAfter(from, text);
    // The positions must already be clamped and in order, as Replace does and as recorded edits
    // are.
    if (from.Paragraph == to.Paragraph && end.Paragraph == from.Paragraph) {
        Paragraphs[from.Paragraph].replace(from.Offset, to.Offset - from.Offset, text);
        Changed = {from.Paragraph, 1, 1};
        return end;
    }
    std::vector<std::string> made;
    made.reserve(end.Paragraph - from.Paragraph + 1);
    ForEachLine(text, [&](std::string_view line) { made.emplace_back(line); });
    // What stood before from and after to is joined to the new text. Replacing from offset 1 of
    // "abc" to offset 2 of "def" by "X" makes the one paragraph "aXf"; front and back are then the
    // same string.
    made.front().insert(0, Paragraphs[from.Paragraph], 0, from.Offset);
    made.back().append(Paragraphs[to.Paragraph], to.Offset);
    const std::size_t removed = to.Paragraph - from.Paragraph + 1;
    // Must come before first is taken, since growing the vector later would leave that iterator
    // dangling.
    Paragraphs.reserve(Paragraphs.size() - removed + made.size());
    const auto first = Paragraphs.begin() + static_cast<std::ptrdiff_t>(from.Paragraph);
    // Paragraphs present both before and after are overwritten, and only the difference is erased
    // or inserted. In the example above two go and one comes, so one is overwritten and one
    // erased.
    const std::size_t kept = std::min(removed, made.size());
    std::move(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(kept), first);
    if (removed > made.size()) {
        Paragraphs.erase(first + static_cast<std::ptrdiff_t>(kept), first + static_cast<std::ptrdiff_t>(removed));
    } else {
        Paragraphs.insert(first + static_cast<std::ptrdiff_t>(kept),
                          std::make_move_iterator(made.begin() + static_cast<std::ptrdiff_t>(kept)),
                          std::make_move_iterator(made.end()));
    }
    Changed = {from.Paragraph, removed, made.size()};
    return end;
}

bool TextDocument::Replay(bool back)
{
    return History.Replay(back, [&](const Edit& edit) {
        // The text that stands in the document now, which gives the stretch to replace: undoing
        // "ab" typed at offset 3 puts the removed text in place of offsets 3 to 5. Edits must be
        // replayed in strict order, or From no longer fits.
        const std::string& present = back ? edit.Inserted : edit.Removed;
        Apply(edit.From, EndAfter(edit.From, present), back ? edit.Removed : edit.Inserted);
        CaretPlace = back ? edit.CaretBefore : edit.CaretAfter;
        AnchorPlace = back ? edit.AnchorBefore : edit.AnchorAfter;
    });
}

}  // namespace mox::GUI
