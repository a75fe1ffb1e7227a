#ifndef MOX_GUI_TEXTEDIT_H
#define MOX_GUI_TEXTEDIT_H

#include <gui/AccessibleInterfaces.h>
#include <gui/ClickCounter.h>
#include <gui/EditableText.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/Look.h>
#include <gui/ParagraphLayouts.h>
#include <gui/ScrollBar.h>
#include <gui/TextDifference.h>
#include <gui/TextDocument.h>
#include <gui/TextLayout.h>
#include <gui/TextPainter.h>
#include <gui/TextWords.h>
#include <gui/Timer.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace mox::GUI {

class Application;

// Many lines of editable plain text, as Qt's QPlainTextEdit and GTK's
// GtkTextView: a TextDocument of paragraphs, each laid out on its own (and
// only once it comes into view or the caret reaches it), wrapped at the
// widget's width or, with SetWrapping(false), scrolled sideways; a
// vertical scroll bar and the wheel scroll it, and the caret is kept in
// view. A document of a hundred thousand lines costs the layouts of the
// lines in view.
//
// The keys are the text field's (see TextField), across lines and
// paragraphs: Up and Down move a line keeping the caret's column on the
// screen (its goal) over shorter lines, Page Up and Page Down a page, Home
// and End to the ends of the line on the screen, Ctrl+Home and Ctrl+End to
// the ends of the text, Shift with each selects; Enter splits the
// paragraph, Tab types a tab, and Ctrl+Tab (Shift+Tab, or Tab when it is
// read-only) moves the focus on, as in Qt. A double click selects a word,
// a triple click a paragraph with its line end; a drag selects, scrolling
// when it goes past the top or the bottom. Undo and redo take back steps
// as the text field groups them, across paragraphs; a paste's line ends
// become "\n". A read-only edit moves and selects, copies, and changes
// nothing; it shows no caret. An input method's composition shows
// underlined at the caret, inside its paragraph, until it commits (see
// Application::TextComposing).
//
// Signals, emitted with a null pointer:
// - "TextChanged" after every change of the text, by the user or a call;
// - "CursorPositionChanged" when the caret moves (CaretLine, CaretColumn).
// A callback may destroy the edit; it then does nothing more.
//
// Assistive technologies see a multi-line text (read-only when it is),
// named by the label beside it, with its text, its paragraphs ended by
// "\n", its caret and selection, which they may edit as typing does.
class MOX_GUI_API TextEdit : public GraphicObject, public AccessibleText {
public:
    static constexpr char TextChanged[] = "TextChanged";
    static constexpr char CursorPositionChanged[] = "CursorPositionChanged";

    TextEdit(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string_view text = {});
    TextEdit(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string_view text = {});
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit TextEdit(mox::GUI::Application& app, std::string_view text = {});
    explicit TextEdit(GraphicObject& parent, std::string_view text = {});
    ~TextEdit() override;

    // The paragraphs, their text, the caret, the selection and the history.
    const TextDocument& Document() const;
    // The text, paragraphs joined by "\n"; Document().Text(ending) writes
    // it with other line ends.
    std::string Text() const;
    // Replaces the text (its line ends taken as the document's), with the
    // caret at the start, no undo history, unmodified and scrolled to the
    // top; emits "TextChanged" if the text changed.
    void SetText(std::string_view text);
    // Whether the text differs from the one last counted as unmodified (see
    // TextDocument::IsModified), and counts it so (after a save) or not.
    bool IsModified() const;
    void SetModified(bool modified);
    // Shown, in the theme's disabled text colour, while the text is empty.
    const std::string& Placeholder() const;
    void SetPlaceholder(std::string placeholder);
    bool IsReadOnly() const;
    void SetReadOnly(bool readOnly);
    // Whether lines wrap at the widget's width (true by default) or scroll
    // sideways.
    bool Wraps() const;
    void SetWrapping(bool wraps);
    // How Left and Right move: Visual by default.
    CursorMoveStyle MoveStyle() const;
    void SetCursorMoveStyle(CursorMoveStyle style);

    TextPosition Caret() const;
    TextPosition Anchor() const;
    std::string SelectedText() const;
    // Selects from anchor to caret, each moved to the caret stop at or
    // before it, and scrolls the caret into view.
    void Select(TextPosition anchor, TextPosition caret);
    void SetCaret(TextPosition caret);
    // The input method's text being composed, shown but not in Text().
    const std::string& Composition() const;
    // The caret's paragraph and how many caret stops (what a reader counts
    // as characters) lie before it in it, both from 0: "Ln 3, Col 14" is
    // line 2, column 13.
    std::size_t CaretLine() const;
    std::size_t CaretColumn() const;

    // Replaces the selection by text, as a paste does, at the caret: an
    // undo step of its own. Does nothing when read-only.
    void Insert(std::string_view text);
    // Replaces from to to by text, as one undo step, with the caret after
    // it: what an assistive technology asks for. Does nothing when
    // read-only.
    void Replace(TextPosition from, TextPosition to, std::string_view text);

    // What the keys do, for a menu or a program.
    void SelectAll();
    void Cut();
    void Copy();
    void Paste();
    void Undo();
    void Redo();

    // Where the caret stands, and the caret stop nearest a point, in the
    // coordinates of the edit's rectangle.
    Rectangle CaretArea() const;
    TextPosition PositionAt(float x, float y) const;
    // How far the text is scrolled, down and to the left, in pixels, and
    // the furthest it scrolls down.
    double ScrollY() const;
    float ScrollX() const;
    double MaximumScrollY() const;
    void ScrollTo(double y);
    const ScrollBar& VerticalBar() const;
    const ScrollBar& HorizontalBar() const;

    // About 40 characters by 10 lines of the theme's font, with the frame,
    // the padding and the scroll bar; any size from 4 characters by a line.
    SizeHint Hint() const override;
    // Whether the edit asks a layout for the height of all its lines at the
    // width it gets, as a wrapping label does (false by default): for a few
    // lines of notes in a form, rather than a document that scrolls.
    bool GrowsWithText() const;
    void SetGrowsWithText(bool grows);
    bool HasHeightForWidth() const override;
    float HeightForWidth(float width) const override;
    bool EmitsSignal(std::string_view name) const override;

    void Describe(AccessibleDescription& about) const override;
    std::string AccessibleTextContent() const override;
    std::size_t AccessibleCaret() const override;
    std::size_t AccessibleAnchor() const override;
    bool SelectAccessibleText(std::size_t anchor, std::size_t caret) override;
    std::optional<std::size_t> AccessibleOffsetAt(float x, float y) const override;
    Rectangle AccessibleCharacterArea(std::size_t offset) const override;
    bool InsertAccessibleText(std::size_t offset, std::string_view text) override;
    bool DeleteAccessibleText(std::size_t start, std::size_t end) override;

protected:
    void Draw() override;

    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandlePointerRelease(const PointerEvent& event) override;
    bool HandlePointerMove(const PointerEvent& event) override;
    void HandlePointerCancel() override;
    bool HandlePointerScroll(const ScrollEvent& event) override;
    void HandlePointerEnter() override;
    void HandlePointerLeave() override;
    bool HandleKeyPress(const KeyEvent& event) override;
    bool HandleText(char32_t codepoint) override;
    bool HandleComposition(const CompositionEvent& event) override;
    void HandleFocus(bool gained) override;
    bool AcceptsFocus() const override;
    void HandleAreaChange() override;
    void HandleThemeChange() override;

private:
    // A paragraph's line on the screen.
    struct LineOnScreen {
        std::size_t Paragraph;
        std::size_t Line;
    };

    void Start();

    // Keys.
    bool HandleEditingKey(const KeyEvent& event);
    bool HandleMovingKey(const KeyEvent& event);
    bool HandleFocusKey(const KeyEvent& event);

    // Moves: each returns the new place of the caret.
    TextPosition Horizontally(TextPosition from, bool right, bool byWord);
    TextPosition ByCharacter(TextPosition from, bool forward);
    TextPosition ByWord(TextPosition from, bool forward);
    TextPosition Vertically(TextPosition from, bool down);
    TextPosition ToLineEdge(TextPosition from, bool end);
    void MoveCaret(TextPosition caret, bool extend, bool keepGoal = false);
    void MoveByPage(bool down, bool extend);
    void CollapseOrMove(bool right, bool extend, bool byWord);
    // Selects from anchor to caret, brings the caret into view and tells
    // of its move.
    void SelectSpan(TextPosition anchor, TextPosition caret);
    std::pair<TextPosition, TextPosition> WordAt(TextPosition place) const;
    std::pair<TextPosition, TextPosition> ParagraphAt(TextPosition place) const;

    // Edits.
    void Type(std::string_view text);
    void DeleteBackward(bool byWord);
    void DeleteForward(bool byWord);
    // Runs an edit of the document and tells of it: the layouts follow its
    // change, the caret settles on a stop and comes into view, and the
    // signals go out.
    template <class Operation>
    void Edit(Operation operation);
    void FollowChange(double scrolled);
    void Told(TextPosition caretBefore, bool textChanged);
    // Tells assistive technologies what an edit replaced in before, the text
    // then, and where the caret and the selection went.
    void TellTextChange(const std::string& before);
    void TellCaret();
    // Between positions and byte offsets of Text().
    std::size_t FlatOffset(TextPosition position) const;
    TextPosition PositionOf(std::size_t offset) const;
    void EmitCursorMoved();

    // Layouts and places.
    const TextLayout& LayoutOf(std::size_t paragraph) const;
    const TextWords& WordsOf(std::size_t paragraph) const;
    TextPosition Snapped(TextPosition position) const;
    std::size_t LineOf(const TextLayout& layout, std::size_t offset) const;
    float LineLeft(const TextLayout::Line& line) const;
    float AlignWidth() const;
    float CaretX(TextPosition position) const;
    double CaretTop(TextPosition position) const;
    TextPosition AtLine(LineOnScreen line, float x) const;
    LineOnScreen LineAtHeight(double y) const;

    // Geometry.
    Rectangle Inner() const;
    Rectangle TextArea() const;
    float WrapWidth() const;
    float WrapWidthIn(float textWidth) const;
    bool ShowsHorizontalBar() const;
    float WidestLine() const;
    void PlaceBars();
    void UpdateBars();
    void Relayout();
    void KeepCaretInView();
    void ScrollBy(double dy, float dx);
    void SetScroll(double y, float x);
    double PageHeight() const;

    // Pointer.
    void DragTo(float x, float y);
    void AutoScroll();
    bool IsDragOutside() const;

    // The composition: the caret's paragraph laid out with it, which then
    // takes that layout's height in view, and the places between the two
    // layouts of that paragraph.
    void ShowComposition();
    void GiveBackComposedHeight();
    std::size_t ShownOffset(std::size_t paragraph, std::size_t offset) const;
    std::pair<const TextLayout*, std::size_t> ShownCaret() const;

    // Drawing.
    void LayOutView();
    void DrawBox(const Look::State& state) const;
    void DrawPlaceholder();
    void DrawParagraph(std::size_t paragraph, const Look::State& state);
    void DrawSelectionOn(std::size_t paragraph, const TextLayout& layout, TextPainter& paint, std::size_t line,
                         float left, float top);
    void DrawCompositionOn(const TextLayout& layout, std::size_t line, float left, float top) const;
    void DrawCaret() const;
    void CoverPadding(const Look::State& state) const;
    float CaretWidth() const;

    TextDocument Doc;
    mutable Implementation::ParagraphLayouts Layouts;
    // The words of one paragraph, once a word step or a double click there
    // asked for them, until the next change.
    mutable std::optional<TextWords> Words;
    mutable std::size_t WordsParagraph = 0;
    std::string PlaceholderText;
    std::optional<TextLayout> PlaceholderLayout;
    TextPainter PlaceholderPaint;
    bool ReadOnly = false;
    bool Wrapping = true;
    bool Grows = false;
    CursorMoveStyle Movement = CursorMoveStyle::Visual;
    // The x the caret keeps over lines moved through with Up, Down and the
    // pages, in the text's coordinates; none until the first such move.
    std::optional<float> GoalX;
    // The view's top: a paragraph and how far into it, so that paragraphs
    // above it that are laid out anew move nothing in view.
    std::size_t TopParagraph = 0;
    double TopOffset = 0;
    float HorizontalScroll = 0;
    ScrollBar Vertical;
    ScrollBar Horizontal;
    bool Hovered = false;
    bool Dragging = false;
    float DragX = 0;
    float DragY = 0;
    Implementation::ClickCounter Clicks;
    // The caret and the anchor assistive technologies were last told of.
    Implementation::TextTold Announced;
    // What a double or a triple click selected, which a drag grows from.
    TextPosition PressedStart;
    TextPosition PressedEnd;
    Timer Scrolling;
    std::string Composed;
    std::size_t ComposedCaret = 0;
    // The paragraph shown with the composition (none while there is none),
    // its text and layout then, and their painter.
    std::optional<std::size_t> ComposedParagraph;
    std::string ComposedText;
    std::optional<TextLayout> ComposedLayout;
    TextPainter ComposedPaint;
};

}  // namespace mox::GUI

#endif
