#ifndef MOX_GUI_TEXTFIELD_H
#define MOX_GUI_TEXTFIELD_H

#include <gui/AccessibleInterfaces.h>
#include <gui/ClickCounter.h>
#include <gui/EditableText.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/Look.h>
#include <gui/TextDifference.h>
#include <gui/TextLayout.h>
#include <gui/TextPainter.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mox::GUI {

class Application;

// A single line of editable text, drawn from its application's theme.
//
// The pointer places the caret (Shift extends the selection), a drag
// selects, a double click selects a word (and a drag then whole words) and
// a triple click everything.
// With the focus: the arrows move by character and, with Ctrl, by word;
// Home and End go to the ends; Shift with any of these selects; Backspace
// and Delete delete a character or, with Ctrl, a word; Ctrl+A selects all;
// Ctrl+X, Ctrl+C and Ctrl+V cut, copy and paste through the application's
// clipboard; Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo; Enter activates.
// The arrows move across the screen, as in Qt and GTK, also where
// directions mix (SetCursorMoveStyle(CursorMoveStyle::Logical) moves them
// through the text in reading order instead, the other way in a
// right-to-left paragraph); where directions meet the caret is split, the
// strong one (full height) where a character of the paragraph's direction
// typed appears, the weak one (its upper half) where one of the other
// direction does. The text scrolls to keep the caret in view. An input method's composition shows underlined at the
// caret until it commits (see Application::TextComposing).
//
// Signals, emitted with a null pointer:
// - "TextChanged" after every change of the text, by the user or SetText;
// - "Activated" when Enter is pressed.
// A callback may destroy the field; it then does nothing more.
//
// Assistive technologies see a text entry (password text for a password
// field, which shows them its bullets), named by the label beside it, with
// its text, caret and selection, which they may edit as typing does: into
// the undo history, through the validator, with "TextChanged".
class MOX_GUI_API TextField : public GraphicObject, public AccessibleText {
public:
    static constexpr char TextChanged[] = "TextChanged";
    static constexpr char Activated[] = "Activated";

    TextField(mox::GUI::Application& App, const Rectangle& area, unsigned plane, std::string_view text = {});
    TextField(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string_view text = {});
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit TextField(mox::GUI::Application& app, std::string_view text = {});
    explicit TextField(GraphicObject& parent, std::string_view text = {});
    ~TextField() override;

    const std::string& Text() const;
    // Replaces the text (cut to the maximum length), with the caret at its
    // end and no undo history; emits "TextChanged" if the text changed.
    void SetText(std::string_view text);
    // Shown, in the theme's disabled text colour, while the text is empty.
    const std::string& Placeholder() const;
    void SetPlaceholder(std::string placeholder);
    // The most characters (caret stops) the text may hold; a longer text is
    // cut, with "TextChanged". EditableText::Unlimited by default.
    std::size_t MaximumLength() const;
    void SetMaximumLength(std::size_t length);
    // A password field shows a bullet for each character, and neither cuts
    // nor copies; Ctrl+arrows go to the ends.
    bool IsPassword() const;
    void SetPassword(bool password);
    // How Left and Right move: Visual by default.
    CursorMoveStyle MoveStyle() const;
    void SetCursorMoveStyle(CursorMoveStyle style);
    // Refuses each edit of the user (typing, deleting, cutting, pasting,
    // undo and redo) whose text accepts says no to, as a validator refuses
    // it in Qt's QLineEdit: the text, the caret, the selection and the
    // history stay as they were, and nothing is emitted. SetText is not
    // checked. accepts answers a question: it must not change or destroy
    // the field. An empty function accepts every text, as at the start.
    void SetValidator(std::function<bool(std::string_view)> accepts);

    // The caret and the selection's anchor, byte offsets in Text().
    std::size_t Caret() const;
    std::size_t Anchor() const;
    std::string_view SelectedText() const;
    // Selects from anchor to caret, each moved to the caret stop at or before it.
    void Select(std::size_t anchor, std::size_t caret);
    // The input method's text being composed, shown but not in Text().
    const std::string& Composition() const;
    // How far the text is scrolled to the left, in pixels.
    float ScrollOffset() const;

    // What the keys do, for a menu or a program.
    void SelectAll();
    void Cut();
    void Copy();
    void Paste();
    void Undo();
    void Redo();

    // A line of the theme's font high, with the padding and frame around,
    // and about 17 characters wide; any width from 4 characters.
    SizeHint Hint() const override;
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
    // Keeps the caret in view at the new size, so that what the field tells
    // of its characters' places holds before it is drawn again.
    void HandleAreaChange() override;

    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandlePointerRelease(const PointerEvent& event) override;
    bool HandlePointerMove(const PointerEvent& event) override;
    void HandlePointerCancel() override;
    void HandlePointerEnter() override;
    void HandlePointerLeave() override;
    bool HandleKeyPress(const KeyEvent& event) override;
    bool HandleText(char32_t codepoint) override;
    bool HandleComposition(const CompositionEvent& event) override;
    void HandleFocus(bool gained) override;
    bool AcceptsFocus() const override;
    void HandleThemeChange() override;

private:
    void DragByWords(std::size_t offset);
    bool HandleEditingKey(const KeyEvent& event);
    bool HandleMovingKey(const KeyEvent& event);
    // Runs an edit of the text and tells of it: after an edit that changed
    // the text, "TextChanged".
    template <class EditOperation>
    void Edit(EditOperation edit);
    // An edit of the user's, which the validator may refuse.
    template <class EditOperation>
    void UserEdit(EditOperation edit);
    void Moved();
    void EmitTextChanged();
    // Tells assistive technologies what an edit took out of before and put
    // in, and where the caret and the selection went.
    void TellTextChange(const std::string& before);
    void TellCaret();
    // Between Editing's offsets and those of the text assistive
    // technologies see (a password field's bullets).
    std::size_t AccessibleOffset(std::size_t offset) const;
    std::size_t EditingOffset(std::size_t offset) const;

    // What is drawn: the text itself, or bullets, or the text with the
    // composition at the caret; and the offsets between the two.
    const TextLayout& Shown() const;
    void Reshow();
    std::size_t ShownOffset(std::size_t offset) const;
    std::size_t TextOffset(std::size_t shown) const;
    std::size_t ShownCaret() const;

    Rectangle Inner() const;
    float TextLeft() const;
    float TextTop() const;
    std::size_t OffsetAt(float x, float y) const;
    void KeepCaretInView();

    void DrawBox(const Look::State& state) const;
    Colour BoxColour(const Look::State& state) const;
    void DrawSelection(std::size_t start, std::size_t end);
    void DrawUnderline(std::size_t start, std::size_t end) const;
    template <class Visit>
    void VisitRuns(std::size_t start, std::size_t end, Visit visit) const;
    float CaretWidth() const;
    void DrawCaret() const;
    void CoverPadding(const Look::State& state) const;

    EditableText Editing;
    std::function<bool(std::string_view)> Validator;
    std::string PlaceholderText;
    bool Password = false;
    CursorMoveStyle Movement = CursorMoveStyle::Visual;
    std::string Composed;
    std::size_t ComposedCaret = 0;
    // The layout drawn when it is not Editing's own: bullets, or the text
    // with the composition.
    std::optional<TextLayout> ShownLayout;
    std::optional<TextLayout> PlaceholderLayout;
    TextPainter TextPaint;
    TextPainter SelectedTextPaint;
    float Scroll = 0;
    bool Dragging = false;
    bool Hovered = false;
    Implementation::ClickCounter Clicks;
    // The word a double click selected, which a drag then grows from.
    EditableText::Span PressedWord{0, 0};
    // The caret and the anchor assistive technologies were last told of.
    Implementation::TextTold Announced;
};

}  // namespace mox::GUI

#endif
