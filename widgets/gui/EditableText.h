#ifndef MOX_GUI_EDITABLETEXT_H
#define MOX_GUI_EDITABLETEXT_H

#include <gui/EditHistory.h>
#include <gui/Export.h>
#include <gui/Font.h>
#include <gui/TextLayout.h>
#include <gui/TextWords.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

// How the arrow keys move the caret through text where directions mix:
// across the screen, as Qt and GTK do by default (Visual), or through the
// text in reading order (Logical).
enum class CursorMoveStyle { Visual, Logical };

// One line of text being edited: the text, the caret and the anchor of the
// selection, the undo history and a maximum length. It draws nothing and
// needs no GL context; TextField shows one.
//
// Offsets are byte offsets in the UTF-8 text, and the caret and the anchor
// are always at caret stops of its layout (grapheme boundaries that are also
// boundaries of the shaped clusters), so an accent with its letter or a
// Devanagari conjunct moves and deletes as one. The text is always valid
// UTF-8 on one line: each ill-formed sequence given becomes U+FFFD, a line
// break or a tab a space, and any other control character is dropped.
// MoveByCharacter goes through the text in reading order, MoveVisually
// across the screen.
//
// The layout is shaped once per change of the text, never by a move.
class MOX_GUI_API EditableText {
public:
    static constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

    explicit EditableText(Font font, std::string_view text = {});

    // The text as an EditableText keeps it: valid UTF-8 on one line.
    static std::string OneLine(std::string_view text);
    // An input method's composition as a line shows it, and its caret in
    // it (a byte offset in the preedit), where it falls in that line.
    struct OneLineComposition {
        std::string Text;
        std::size_t Caret;
    };
    static OneLineComposition ComposedLine(std::string_view preedit, std::size_t caret);

    const std::string& Text() const { return Content; }
    // The layout of the whole text on one line.
    const TextLayout& Layout() const { return Shaped; }
    std::size_t Caret() const { return CaretOffset; }
    std::size_t Anchor() const { return AnchorOffset; }
    bool HasSelection() const { return CaretOffset != AnchorOffset; }
    std::size_t SelectionStart() const;
    std::size_t SelectionEnd() const;
    std::string_view SelectedText() const;
    // How many caret stops the text holds: what a user counts as characters.
    std::size_t Length() const;
    // The caret stops before offset, and the offset of the stop with that
    // index (the text's size past the last).
    std::size_t StopsBefore(std::size_t offset) const;
    std::size_t OffsetOfStop(std::size_t index) const;
    // Whether the paragraph reads right to left (its first strong character
    // is right-to-left), where the arrow keys go the other way.
    bool IsRightToLeft() const;

    // Shapes the text in another font; the caret, the selection and the
    // history stay (the caret and the anchor at the stop at or before them).
    void SetFont(Font font);
    // Replaces the whole text (cut to the maximum length), puts the caret at
    // its end and clears the history. Returns whether the text changed; the
    // same text again changes nothing.
    bool SetText(std::string_view text);
    // The most caret stops the text may hold; Unlimited by default. A text
    // already longer is cut, and the history cleared. Returns whether the
    // text changed.
    bool SetMaximumLength(std::size_t length);
    std::size_t MaximumLength() const { return MaximumStops; }

    // Moves the caret; with extend the anchor stays (Shift), otherwise it
    // follows and the selection ends. An offset between caret stops goes to
    // the stop before it.
    void MoveTo(std::size_t offset, bool extend);
    // To the next or previous caret stop; without extend, a selection
    // collapses to its end or start instead.
    void MoveByCharacter(bool forward, bool extend);
    // To the caret stop next to the caret on the screen, on the right or
    // on the left, as the layout places the strong carets; at the line's
    // end it stays. Without extend, a selection collapses to its edge on
    // that side.
    void MoveVisually(bool right, bool extend);
    // To the end of this or the next word, or to the start of this or the
    // previous word.
    void MoveByWord(bool forward, bool extend);
    void MoveToStart(bool extend);
    void MoveToEnd(bool extend);
    void SelectAll();
    // A stretch of the text, from Start to End.
    struct Span {
        std::size_t Start;
        std::size_t End;
    };
    // The word at offset, or the run of spaces or punctuation there; the
    // last one at the end of the text.
    Span WordAt(std::size_t offset) const;
    // Selects WordAt(offset), the caret at its end.
    void SelectWordAt(std::size_t offset);

    // Each edit replaces the selection, if any, and returns whether the text
    // changed. Typed text groups with the typing just before it into one
    // undo step, up to the start of a new word; an insertion (a paste, a
    // composed text) is a step of its own. Text beyond the maximum length is
    // cut at a caret stop.
    bool Type(std::string_view text);
    bool Insert(std::string_view text);
    // Deletes the selection or, without one, the caret stop (or with byWord
    // the word) before or after the caret.
    bool DeleteBackward(bool byWord = false);
    bool DeleteForward(bool byWord = false);

    // Takes back the last edit, or makes it again, with the caret and
    // selection as they were. Return whether there was one.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return History.CanUndo(); }
    bool CanRedo() const { return History.CanRedo(); }

private:
    using EditKind = Implementation::EditGrouping;
    using Edit = Implementation::EditStep<std::size_t>;

    bool Replace(std::size_t start, std::size_t end, std::string_view text, EditKind kind);
    std::string Fitting(std::string_view text, std::size_t start, std::size_t end) const;
    bool Replay(bool back);
    void Apply(std::size_t position, std::size_t removed, const std::string& inserted);
    void Reshape();
    std::size_t StopsBetween(std::size_t start, std::size_t end) const;
    std::size_t SnapToStop(std::size_t offset) const;
    std::size_t SnapForward(std::size_t offset) const;
    std::size_t NextWordEnd(std::size_t offset) const;
    std::size_t PreviousWordStart(std::size_t offset) const;
    const TextWords& Words() const;
    void Place(std::size_t caret, bool extend);
    void ClearHistory();

    // Past this size the spares of an edit are not kept.
    static constexpr std::size_t KeptSpareBytes = std::size_t(1) << 16;

    Font TextFont;
    std::string Content;
    TextLayout Shaped;
    // The text and layout before the last edit, kept for their storage.
    std::string SpareContent;
    std::optional<TextLayout> Spare;
    std::size_t CaretOffset = 0;
    std::size_t AnchorOffset = 0;
    std::size_t MaximumStops = Unlimited;
    Implementation::EditHistory<std::size_t> History;
    // The words of Content, once a word step asked for them.
    mutable std::optional<TextWords> FoundWords;
};

}  // namespace mox::GUI

#endif
