#include <gui/EditableText.h>

#include <gui/Utf8.h>

#include <algorithm>
#include <utility>

namespace mox::GUI {

namespace {

// Line breaks and tabs, which become spaces on one line.
bool IsSpacingControl(char32_t c)
{
    return c == '\t' || c == '\n' || c == 0x0B || c == 0x0C || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The text as valid UTF-8 on one line: each maximal ill-formed subsequence
// becomes U+FFFD, a line break (CR LF counts as one) or a tab a space, and
// any other control character goes.
std::string OneValidLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8::Sequence sequence = Utf8::Decode(text, at);
        const char32_t c = sequence.Character;
        if (!sequence.Valid) {
            Utf8::Append(line, Utf8::ReplacementCharacter);
        } else if (IsSpacingControl(c)) {
            if (c != '\n' || at == 0 || text[at - 1] != '\r') {
                line += ' ';
            }
        } else if (!IsControl(c)) {
            line.append(text.substr(at, sequence.Length));
        }
        at += sequence.Length;
    }
    return line;
}

}  // namespace

// Shaped is built from TextFont and Content, so those two must stay declared before it in the
// class. The caret and the anchor start together at the end.
EditableText::EditableText(Font font, std::string_view text)
    : TextFont(std::move(font)),
      Content(OneValidLine(text)),
      Shaped(TextFont, Content),
      CaretOffset(Content.size()),
      AnchorOffset(Content.size())
{
}

std::string EditableText::OneLine(std::string_view text)
{
    return OneValidLine(text);
}

EditableText::OneLineComposition EditableText::ComposedLine(std::string_view preedit, std::size_t caret)
{
    std::string text = OneValidLine(preedit);
    const std::size_t before = std::min(OneValidLine(preedit.substr(0, caret)).size(), text.size());
    return {std::move(text), before};
}

std::size_t EditableText::SelectionStart() const
{
    return std::min(CaretOffset, AnchorOffset);
}

std::size_t EditableText::SelectionEnd() const
{
    return std::max(CaretOffset, AnchorOffset);
}

std::string_view EditableText::SelectedText() const
{
    return std::string_view(Content).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

std::size_t EditableText::Length() const
{
    return StopsBetween(0, Content.size());
}

std::size_t EditableText::StopsBefore(std::size_t offset) const
{
    return StopsBetween(0, std::min(offset, Content.size()));
}

std::size_t EditableText::OffsetOfStop(std::size_t index) const
{
    return Shaped.CaretStopAt(index);
}

bool EditableText::IsRightToLeft() const
{
    return Shaped.Lines().front().RightToLeft;
}

void EditableText::SetFont(Font font)
{
    TextLayout layout(font, Content);
    TextFont = std::move(font);
    Shaped = std::move(layout);
    Spare.reset();
    CaretOffset = SnapToStop(CaretOffset);
    AnchorOffset = SnapToStop(AnchorOffset);
}

bool EditableText::SetText(std::string_view text)
{
    // Replacing everything keeps no old stops, so the new text may use the full maximum length.
    const std::string line = Fitting(OneValidLine(text), 0, Content.size());
    if (line == Content) {
        return false;
    }
    Apply(0, Content.size(), line);
    CaretOffset = AnchorOffset = Content.size();
    ClearHistory();
    return true;
}

bool EditableText::SetMaximumLength(std::size_t length)
{
    MaximumStops = length;
    if (Length() <= length) {
        return false;
    }
    // Found in the old layout, so it must be read before Apply replaces that. With a maximum of 4,
    // "abcdef" is cut at 4: a caret at 6 moves to 4, while an anchor at 2 stays.
    const std::size_t end = OffsetOfStop(length);
    Apply(end, Content.size() - end, {});
    CaretOffset = std::min(CaretOffset, end);
    AnchorOffset = std::min(AnchorOffset, end);
    // The recorded edits hold positions in the longer text and could not be replayed on the cut
    // one.
    ClearHistory();
    return true;
}

void EditableText::MoveTo(std::size_t offset, bool extend)
{
    Place(SnapToStop(offset), extend);
}

void EditableText::MoveByCharacter(bool forward, bool extend)
{
    // With 2 to 5 selected, forward goes to 5 and backward to 2, wherever the caret is, and no
    // further step is taken.
    if (HasSelection() && !extend) {
        Place(forward ? SelectionEnd() : SelectionStart(), false);
        return;
    }
    if (forward) {
        Place(CaretOffset < Content.size() ? Shaped.NextCaretStop(CaretOffset) : CaretOffset, extend);
    } else {
        Place(CaretOffset > 0 ? Shaped.PreviousCaretStop(CaretOffset) : 0, extend);
    }
}

void EditableText::MoveVisually(bool right, bool extend)
{
    if (HasSelection() && !extend) {
        const bool endIsRight = Shaped.CaretPosition(SelectionEnd()).X >= Shaped.CaretPosition(SelectionStart()).X;
        Place(right == endIsRight ? SelectionEnd() : SelectionStart(), false);
        return;
    }
    Place(Shaped.NeighbourOnScreen(CaretOffset, right), extend);
}

// Unlike MoveByCharacter, this starts from the caret even when there is a selection.
void EditableText::MoveByWord(bool forward, bool extend)
{
    Place(forward ? NextWordEnd(CaretOffset) : PreviousWordStart(CaretOffset), extend);
}

void EditableText::MoveToStart(bool extend)
{
    Place(0, extend);
}

void EditableText::MoveToEnd(bool extend)
{
    Place(Content.size(), extend);
}

void EditableText::SelectAll()
{
    AnchorOffset = 0;
    CaretOffset = Content.size();
    History.Close();
}

void EditableText::SelectWordAt(std::size_t offset)
{
    const Span word = WordAt(offset);
    AnchorOffset = word.Start;
    CaretOffset = word.End;
    History.Close();
}

EditableText::Span EditableText::WordAt(std::size_t offset) const
{
    const TextWords::Segment segment = Words().SegmentAt(offset);
    return {SnapToStop(segment.Start), SnapToStop(segment.End)};
}

bool EditableText::Type(std::string_view text)
{
    return Replace(SelectionStart(), SelectionEnd(), text, EditKind::Typing);
}

bool EditableText::Insert(std::string_view text)
{
    return Replace(SelectionStart(), SelectionEnd(), text, EditKind::Other);
}

bool EditableText::DeleteBackward(bool byWord)
{
    // Removing a selection is an edit of kind Other, so it does not join a run of single
    // deletions.
    if (HasSelection()) {
        return Replace(SelectionStart(), SelectionEnd(), {}, EditKind::Other);
    }
    if (CaretOffset == 0) {
        return false;
    }
    const std::size_t start = byWord ? PreviousWordStart(CaretOffset) : Shaped.PreviousCaretStop(CaretOffset);
    return Replace(start, CaretOffset, {}, EditKind::DeletingBackward);
}

bool EditableText::DeleteForward(bool byWord)
{
    if (HasSelection()) {
        return Replace(SelectionStart(), SelectionEnd(), {}, EditKind::Other);
    }
    if (CaretOffset == Content.size()) {
        return false;
    }
    const std::size_t end = byWord ? NextWordEnd(CaretOffset) : Shaped.NextCaretStop(CaretOffset);
    return Replace(CaretOffset, end, {}, EditKind::DeletingForward);
}

bool EditableText::Undo()
{
    return Replay(true);
}

bool EditableText::Redo()
{
    return Replay(false);
}

bool EditableText::Replay(bool back)
{
    return History.Replay(back, [&](const Edit& edit) {
        const std::string& removed = back ? edit.Inserted : edit.Removed;
        Apply(edit.From, removed.size(), back ? edit.Removed : edit.Inserted);
        CaretOffset = back ? edit.CaretBefore : edit.CaretAfter;
        AnchorOffset = back ? edit.AnchorBefore : edit.AnchorAfter;
    });
}

// Replaces start to end by text, as cut to fit, and records the edit. The
// history has room for it before the text changes, so a failure leaves
// everything as it was.
bool EditableText::Replace(std::size_t start, std::size_t end, std::string_view text, EditKind kind)
{
    std::string inserted = Fitting(OneValidLine(text), start, end);
    if (inserted.empty() && start == end) {
        return false;
    }
    Edit edit{kind, start, Content.substr(start, end - start), std::move(inserted), CaretOffset, AnchorOffset, 0, 0};
    History.Prepare();
    Apply(start, end - start, edit.Inserted);
    // The edit may join graphemes across its end, as a letter typed before
    // a lone accent does: the caret goes after the one they make.
    const std::size_t after = SnapForward(start + edit.Inserted.size());
    edit.CaretAfter = edit.AnchorAfter = after;
    CaretOffset = AnchorOffset = after;
    History.Record(std::move(edit));
    return true;
}

// The longest start of text that keeps the whole within the maximum length
// once it replaces start to end, cut at a caret stop of its own.
std::string EditableText::Fitting(std::string_view text, std::size_t start, std::size_t end) const
{
    if (MaximumStops == Unlimited) {
        return std::string(text);
    }
    const std::size_t kept = Length() - StopsBetween(start, end);
    const std::size_t room = kept < MaximumStops ? MaximumStops - kept : 0;
    // A caret stop holds at least one code point.
    if (Utf8::CountCharacters(text) <= room) {
        return std::string(text);
    }
    const TextLayout piece(TextFont, text);
    std::size_t cut = 0;
    for (std::size_t stop = 0; stop < room && cut < text.size(); ++stop) {
        cut = piece.NextCaretStop(cut);
    }
    return std::string(text.substr(0, cut));
}

// Replaces removed bytes at position by inserted and shapes the new text;
// the text and its layout change together or not at all. The new ones are
// made in the storage of the ones before the last edit, then swapped in.
// A long text's spares go back to the heap.
void EditableText::Apply(std::size_t position, std::size_t removed, const std::string& inserted)
{
    SpareContent.assign(Content);
    SpareContent.replace(position, removed, inserted);
    if (Spare) {
        Spare->SetText(SpareContent);
    } else {
        Spare.emplace(TextFont, SpareContent);
    }
    Content.swap(SpareContent);
    std::swap(Shaped, *Spare);
    FoundWords.reset();
    if (Content.size() > KeptSpareBytes) {
        std::string().swap(SpareContent);
        Spare.reset();
    }
}

std::size_t EditableText::StopsBetween(std::size_t start, std::size_t end) const
{
    return Shaped.CountCaretStops(start, end);
}

std::size_t EditableText::SnapToStop(std::size_t offset) const
{
    if (offset >= Content.size()) {
        return Content.size();
    }
    if (offset == 0) {
        return 0;
    }
    // An offset is a stop if stepping back and then forward returns to it. With stops at 0 and 3,
    // offset 2 steps back to 0 and forward to 3, so it snaps to 0.
    const std::size_t before = Shaped.PreviousCaretStop(offset);
    return Shaped.NextCaretStop(before) == offset ? offset : before;
}

std::size_t EditableText::SnapForward(std::size_t offset) const
{
    return Shaped.IsCaretStop(offset) ? offset : Shaped.NextCaretStop(offset);
}

std::size_t EditableText::NextWordEnd(std::size_t offset) const
{
    return SnapToStop(Words().NextWordEnd(offset));
}

std::size_t EditableText::PreviousWordStart(std::size_t offset) const
{
    return SnapToStop(Words().PreviousWordStart(offset));
}

// Found at the first word step after a change of the text, and kept until
// the next one.
const TextWords& EditableText::Words() const
{
    if (!FoundWords) {
        FoundWords.emplace(Content);
    }
    return *FoundWords;
}

void EditableText::Place(std::size_t caret, bool extend)
{
    CaretOffset = caret;
    if (!extend) {
        AnchorOffset = caret;
    }
    History.Close();
}

void EditableText::ClearHistory()
{
    History.Clear();
}

}  // namespace mox::GUI
