#ifndef MOX_GUI_TEXTDOCUMENT_H
#define MOX_GUI_TEXTDOCUMENT_H

#include <gui/EditHistory.h>
#include <gui/Export.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

// A place in a document: a paragraph, and a byte offset in its UTF-8 text.
// Places compare in reading order.
struct TextPosition {
    std::size_t Paragraph = 0;
    std::size_t Offset = 0;
};

constexpr bool operator==(const TextPosition& a, const TextPosition& b);
constexpr bool operator!=(const TextPosition& a, const TextPosition& b);
constexpr bool operator<(const TextPosition& a, const TextPosition& b);
constexpr bool operator<=(const TextPosition& a, const TextPosition& b);
constexpr bool operator>(const TextPosition& a, const TextPosition& b);
constexpr bool operator>=(const TextPosition& a, const TextPosition& b);
// Where a text inserted at a position ends: past its last line end, in a
// paragraph further on.
MOX_GUI_API TextPosition EndAfter(TextPosition at, std::string_view text);

// How the paragraphs of a text file are ended.
enum class LineEnding { Lf, CrLf, Cr };

// A plain text of many paragraphs being edited, as Qt's QTextDocument is
// for QPlainTextEdit: the paragraphs, the caret and the anchor of the
// selection, and an undo history whose steps may span paragraphs. It knows
// nothing of fonts or layouts and needs no GL context; TextEdit shows one,
// and moves the caret by what its layouts tell.
//
// The text is always valid UTF-8: each ill-formed sequence given becomes
// U+FFFD. Every line end given (LF, CR LF or a lone CR) ends a paragraph;
// inside the document and in Text() paragraphs are joined by "\n", and the
// line ending of the text SetText was given, which Text(ending) can write
// back, is the document's Ending().
class MOX_GUI_API TextDocument {
public:
    // Which paragraphs the last change replaced: Removed of them, from First
    // on, gave way to Inserted new ones.
    struct Change {
        std::size_t First;
        std::size_t Removed;
        std::size_t Inserted;
    };
    // How an edit joins the undo step before it: typing after typing, up to
    // the start of a new word, and deleting on in the same direction make
    // one step; an Other edit is a step of its own.
    using Step = Implementation::EditGrouping;

    explicit TextDocument(std::string_view text = {});

    // The text with line ends as "\n" and ill-formed sequences as U+FFFD.
    static std::string Normalised(std::string_view text);
    // The line ending of the text's first line end; Lf when it has none.
    static LineEnding EndingOf(std::string_view text);

    std::size_t ParagraphCount() const { return Paragraphs.size(); }
    // Without its line end.
    const std::string& Paragraph(std::size_t index) const;
    // The paragraphs joined by "\n", or by the ending given.
    std::string Text() const;
    std::string Text(LineEnding ending) const;
    std::string TextBetween(TextPosition from, TextPosition to) const;
    // How many bytes Text() holds.
    std::size_t Size() const;
    // The place before the first byte and after the last.
    static constexpr TextPosition Start() { return {}; }
    TextPosition End() const;
    // The position moved inside the text: to the end of the last paragraph,
    // or of its own; not to a caret stop, which the document cannot see.
    TextPosition Clamped(TextPosition position) const;
    LineEnding Ending() const { return FileEnding; }
    void SetEnding(LineEnding ending);

    TextPosition Caret() const { return CaretPlace; }
    TextPosition Anchor() const { return AnchorPlace; }
    bool HasSelection() const { return CaretPlace != AnchorPlace; }
    TextPosition SelectionStart() const;
    TextPosition SelectionEnd() const;
    std::string SelectedText() const;
    // Moves the caret (clamped); with extend the anchor stays, otherwise it
    // follows. Ends the typing that an undo step was gathering.
    void Place(TextPosition caret, bool extend);
    void Select(TextPosition anchor, TextPosition caret);

    // Replaces the whole text, takes its line ending as the document's,
    // puts the caret at the start, clears the history and counts the text
    // as unmodified. Returns whether the text changed.
    bool SetText(std::string_view text);
    // Replaces from to to (clamped, in either order) by text, normalised,
    // and records the edit as step says; the caret and the anchor go after
    // the inserted text. Returns whether the text changed.
    bool Replace(TextPosition from, TextPosition to, std::string_view text, Step step = Step::Other);
    // Moves the caret and the anchor that the last edit left, when the text
    // around them calls for another place (an edit that joined two
    // characters into one caret stop); the undo step keeps gathering, and
    // redoing it puts the caret there too.
    void SettleCaret(TextPosition caret);
    // The paragraphs that the last SetText, Replace, Undo or Redo replaced.
    const Change& LastChange() const { return Changed; }

    // Takes back the last step, or makes it again, with the caret and the
    // selection as they were. Return whether there was one.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return History.CanUndo(); }
    bool CanRedo() const { return History.CanRedo(); }

    // Whether the text differs from the one last counted as unmodified:
    // undoing back to it makes it unmodified again, as Qt's documents do.
    bool IsModified() const;
    // Counts the text as it is as unmodified (false), after a save, or as
    // modified whatever the history does (true).
    void SetModified(bool modified);

private:
    using Edit = Implementation::EditStep<TextPosition>;

    // Replaces from to to by normalised text; returns where the text ends.
    TextPosition Apply(TextPosition from, TextPosition to, std::string_view text);
    bool Replay(bool back);

    std::vector<std::string> Paragraphs;
    LineEnding FileEnding = LineEnding::Lf;
    TextPosition CaretPlace;
    TextPosition AnchorPlace;
    Implementation::EditHistory<TextPosition> History;
    Change Changed{0, 0, 0};
    // The history's state of the text counted as unmodified.
    std::uint64_t CleanState = 0;
};

}  // namespace mox::GUI

#include <gui/TextDocument.inl>

#endif
