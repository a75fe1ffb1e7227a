/*
 * Keeps one line of text editable and draws it. Editing holds the text, caret and selection, while
 * Shown() is the layout measured and drawn: Editing's own, or one Reshow builds from bullets or
 * from the text with a composition in it. Edits by typing, deleting, clipboard or assistive
 * technology pass through UserEdit, which consults Validator, and then Edit, which reshapes,
 * reports and emits; SetText enters at Edit. Caret moves end in Moved, which scrolls and reports.
 * Reshow has to precede Moved when the shown text changes, because scrolling measures it. Offsets
 * in Editing, in the shown text and in the accessible text differ, so they are converted at each
 * crossing.
 */
#include <gui/TextField.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/TextKeys.h>
#include <gui/Theme.h>
#include <gui/Utf8.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace mox::GUI {

namespace {

// U+2022 BULLET, one for each character of a password.
constexpr std::string_view Bullet = "\xE2\x80\xA2";

bool Has(unsigned modifiers, unsigned modifier)
{
    return (modifiers & modifier) != 0;
}

}  // namespace

TextField::TextField(mox::GUI::Application& App, const Rectangle& area, unsigned plane, std::string_view text)
    : GraphicObject(App, area, plane),
      Editing(Theme::Of(App).Font, text)
{
    Theme::EnsureSet(App);
}

TextField::TextField(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string_view text)
    : GraphicObject(area, plane, parent),
      Editing(Theme::Of(parent.App()).Font, text)
{
    Theme::EnsureSet(App());
}

TextField::TextField(mox::GUI::Application& app, std::string_view text)
    : TextField(app, Implementation::Unplaced(), 0, text)
{
}

TextField::TextField(GraphicObject& parent, std::string_view text)
    : TextField(Implementation::Unplaced(), 0, parent, text)
{
}

TextField::~TextField() = default;

const std::string& TextField::Text() const
{
    return Editing.Text();
}

void TextField::SetText(std::string_view text)
{
    // Goes straight to Edit and not through UserEdit, which is how the program's own text bypasses
    // Validator.
    Edit([&] { return Editing.SetText(text); });
}

const std::string& TextField::Placeholder() const
{
    return PlaceholderText;
}

void TextField::SetPlaceholder(std::string placeholder)
{
    PlaceholderText = std::move(placeholder);
    // Draw shapes the placeholder only when no layout is held, so without this reset the old words
    // would stay on screen.
    PlaceholderLayout.reset();
    RequestRedraw();
}

std::size_t TextField::MaximumLength() const
{
    return Editing.MaximumLength();
}

void TextField::SetMaximumLength(std::size_t length)
{
    // Run as an edit because a lower limit may cut the text, which then has to be reshaped and
    // announced like another change.
    Edit([&] { return Editing.SetMaximumLength(length); });
}

void TextField::SetValidator(std::function<bool(std::string_view)> accepts)
{
    // The present text is not checked here; the function is first asked at the next UserEdit.
    Validator = std::move(accepts);
}

bool TextField::IsPassword() const
{
    return Password;
}

void TextField::SetPassword(bool password)
{
    if (Password == password) {
        return;
    }
    Password = password;
    // HandleComposition takes no composition for a password, and ShownCaret would add
    // ComposedCaret to an offset among the bullets if one were left over.
    Composed.clear();
    Reshow();
    Moved();
}

CursorMoveStyle TextField::MoveStyle() const
{
    return Movement;
}

void TextField::SetCursorMoveStyle(CursorMoveStyle style)
{
    Movement = style;
}

std::size_t TextField::Caret() const
{
    return Editing.Caret();
}

std::size_t TextField::Anchor() const
{
    return Editing.Anchor();
}

std::string_view TextField::SelectedText() const
{
    return Editing.SelectedText();
}

void TextField::Select(std::size_t anchor, std::size_t caret)
{
    // The first move collapses the selection at anchor; the second extends it from there. In the
    // other order the anchor would end up at caret.
    Editing.MoveTo(anchor, false);
    Editing.MoveTo(caret, true);
    Moved();
}

const std::string& TextField::Composition() const
{
    return Composed;
}

float TextField::ScrollOffset() const
{
    return Scroll;
}

void TextField::SelectAll()
{
    Editing.SelectAll();
    Moved();
}

void TextField::Cut()
{
    if (Password || !Editing.HasSelection()) {
        return;
    }
    const Tracker self(*this);
    App().Clipboard().SetText(std::string(Editing.SelectedText()));
    // Editing belongs to the field, so it is touched again only once the tracker says the field
    // outlived the clipboard call. The deletion then takes out the selection just copied.
    if (!self.Gone()) {
        UserEdit([&] { return Editing.DeleteBackward(); });
    }
}

void TextField::Copy()
{
    if (!Password && Editing.HasSelection()) {
        App().Clipboard().SetText(std::string(Editing.SelectedText()));
    }
}

// The clipboard may run the host's code, which may destroy the field.
void TextField::Paste()
{
    const Tracker self(*this);
    const std::string text = App().Clipboard().Text();
    if (!self.Gone()) {
        UserEdit([&] { return Editing.Insert(text); });
    }
}

void TextField::Undo()
{
    // An undo counts as a user's edit: if Validator refuses the text it brings back, the undo
    // itself is taken back.
    UserEdit([&] { return Editing.Undo(); });
}

void TextField::Redo()
{
    UserEdit([&] { return Editing.Redo(); });
}

bool TextField::EmitsSignal(std::string_view name) const
{
    return name == TextChanged || name == Activated || GraphicObject::EmitsSignal(name);
}

SizeHint TextField::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float character = TextLayout(theme.Font, "x").Width();
    const float edges = 2 * (theme.Padding + theme.FrameWidth);
    const float height = theme.Font.LineHeight() + edges;
    const float unbounded = std::numeric_limits<float>::infinity();
    return {{4 * character + edges, height}, {17 * character + edges, height}, {unbounded, height}};
}

void TextField::Draw()
{
    // Comes first because TextLeft, used by the text, selection, underline and caret below,
    // depends on Scroll.
    KeepCaretInView();
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, Hovered, false);
    DrawBox(state);
    // Composed is tested too: a composition begun in an empty field has to be drawn in place of
    // the placeholder.
    if (Editing.Text().empty() && Composed.empty()) {
        if (!PlaceholderLayout) {
            PlaceholderLayout.emplace(theme.Font, PlaceholderText);
        }
        // At the start of the placeholder's own paragraph: the right for Hebrew.
        const Rectangle inner = Inner();
        // The rectangle has no height: with the vertical alignment at Start, its top alone places
        // the line.
        const Rectangle line(inner.Left, TextTop(), inner.Right, TextTop());
        TextPaint.Draw(App(), *PlaceholderLayout, line, Alignment::Start, Alignment::Start, theme.PlaceholderText);
    } else {
        const Rectangle inner = Inner();
        TextPaint.DrawColumns(App(), Shown(), TextLeft(), TextTop(), inner.Left, inner.Right, Look::Ink(theme, state));
    }
    if (state.Focused && Editing.HasSelection()) {
        DrawSelection(ShownOffset(Editing.SelectionStart()), ShownOffset(Editing.SelectionEnd()));
    }
    if (!Composed.empty()) {
        // The composition starts at the caret in the shown text. With "abcd", the caret at 2 and
        // "xy" composed, the line runs from 2 to 4.
        DrawUnderline(ShownOffset(Editing.Caret()), ShownOffset(Editing.Caret()) + Composed.size());
    }
    // Has to follow everything that draws glyphs, and to precede the focus mark and the caret,
    // which it could otherwise paint over.
    CoverPadding(state);
    Look::DrawFocus(theme, state, Area());
    if (state.Focused && state.Enabled) {
        DrawCaret();
    }
}

bool TextField::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left) {
        return false;
    }
    const unsigned clicks = Clicks.Press(App().Now(), event.X, event.Y);
    const std::size_t offset = OffsetAt(event.X, event.Y);
    if (clicks == 2) {
        // Kept for DragByWords, which needs the word first pressed after the selection has moved
        // on.
        PressedWord = Editing.WordAt(offset);
        Editing.SelectWordAt(offset);
    } else if (clicks == 3) {
        Editing.SelectAll();
    } else {
        Editing.MoveTo(offset, Has(event.Modifiers, Modifiers::Shift));
    }
    // A triple click starts no drag; otherwise the next pointer move would shrink the selection of
    // the whole text to the pointer's place.
    Dragging = clicks < 3;
    Moved();
    return true;
}

void TextField::HandlePointerCancel()
{
    Dragging = false;
}

bool TextField::HandlePointerRelease(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left) {
        return false;
    }
    Dragging = false;
    return true;
}

bool TextField::HandlePointerMove(const PointerEvent& event)
{
    // Dragging alone is not enough: once another object holds the pointer grab, moves no longer
    // belong to this selection.
    if (!Dragging || App().PointerGrab() != this) {
        return false;
    }
    const std::size_t offset = OffsetAt(event.X, event.Y);
    if (Clicks.Count() == 2) {
        DragByWords(offset);
    } else {
        Editing.MoveTo(offset, true);
    }
    Moved();
    return true;
}

// After a double click, a drag selects whole words, from the word pressed to
// the word under the pointer, on either side.
void TextField::DragByWords(std::size_t offset)
{
    const EditableText::Span word = Editing.WordAt(offset);
    // The anchor switches ends so that the pressed word stays selected. In "one two three" with
    // "two" (4 to 7) pressed, dragging to "one" selects from 7 back to 0, and dragging to "three"
    // from 4 to 13.
    if (word.Start < PressedWord.Start) {
        Editing.MoveTo(PressedWord.End, false);
        Editing.MoveTo(word.Start, true);
    } else {
        Editing.MoveTo(PressedWord.Start, false);
        Editing.MoveTo(std::max(word.End, PressedWord.End), true);
    }
}

bool TextField::HandleKeyPress(const KeyEvent& event)
{
    if (event.Key == Keys::Enter || event.Key == Keys::KeypadEnter) {
        // A held Enter activates once; its repeats are still consumed, so they do not pass on as
        // unhandled keys. Nothing of the field is used after Emit, since a callback may destroy
        // it.
        if (!event.Repeat) {
            Emit(Activated);
        }
        return true;
    }
    // The first of the three to return true ends the search, so a command key takes precedence
    // over editing and moving.
    return Implementation::RunCommandKey(*this, event) || HandleEditingKey(event) || HandleMovingKey(event);
}

bool TextField::HandleText(char32_t codepoint)
{
    // Control characters such as tab (0x09) and values that are no Unicode scalar, such as the
    // surrogate 0xD800, are left unhandled and never reach the encoder.
    if (codepoint < 0x20 || !Utf8::IsScalarValue(codepoint)) {
        return false;
    }
    // Typed text takes the place of the composition. Edit calls Reshow even when the edit is
    // refused, so the composed text leaves the screen either way.
    Composed.clear();
    const std::string typed = Utf8::Encode(codepoint);
    UserEdit([&] { return Editing.Type(typed); });
    return true;
}

bool TextField::HandleComposition(const CompositionEvent& event)
{
    if (Password) {
        return false;
    }
    // A preedit is reduced to one line, and its caret is taken from the same result so that it
    // fits the reduced text. ComposedCaret counts bytes from the start of Composed.
    EditableText::OneLineComposition line = EditableText::ComposedLine(event.Preedit, event.Caret);
    Composed = std::move(line.Text);
    ComposedCaret = line.Caret;
    Reshow();
    Moved();
    return true;
}

void TextField::HandlePointerEnter()
{
    Hovered = true;
    RequestRedraw();
}

void TextField::HandlePointerLeave()
{
    Hovered = false;
    RequestRedraw();
}

void TextField::HandleFocus(bool gained)
{
    if (!gained) {
        // Losing the focus drops the composition without inserting it. It must be cleared before
        // Reshow, which would otherwise build it into the layout again.
        Composed.clear();
        Dragging = false;
        Reshow();
    }
    RequestRedraw();
}

bool TextField::AcceptsFocus() const
{
    return true;
}

bool TextField::HandleEditingKey(const KeyEvent& event)
{
    // Deleting by word would show where the words of a hidden text end, so in a password Ctrl
    // deletes one character. The key counts as handled even if there was nothing to delete.
    const bool byWord = Has(event.Modifiers, Modifiers::Control) && !Password;
    if (event.Key == Keys::Backspace) {
        UserEdit([&] { return Editing.DeleteBackward(byWord); });
        return true;
    }
    if (event.Key == Keys::Delete) {
        UserEdit([&] { return Editing.DeleteForward(byWord); });
        return true;
    }
    return false;
}

bool TextField::HandleMovingKey(const KeyEvent& event)
{
    const bool extend = Has(event.Modifiers, Modifiers::Shift);
    const bool byWord = Has(event.Modifiers, Modifiers::Control);
    // Bullets read left to right whatever the text they hide.
    const bool rightToLeft = Editing.IsRightToLeft() && !Password;
    switch (event.Key) {
    case Keys::Left:
    case Keys::Right: {
        const bool right = event.Key == Keys::Right;
        // Turns a screen direction into a reading direction: Right is forward in a left-to-right
        // paragraph, and Left is forward in a right-to-left one (false != true).
        const bool forward = right != rightToLeft;
        if (byWord && Password) {
            forward ? Editing.MoveToEnd(extend) : Editing.MoveToStart(extend);
        } else if (byWord) {
            Editing.MoveByWord(forward, extend);
        } else if (Movement == CursorMoveStyle::Visual && !Password) {
            // Takes right, not forward: a visual move follows the screen, whatever the paragraph's
            // direction.
            Editing.MoveVisually(right, extend);
        } else {
            Editing.MoveByCharacter(forward, extend);
        }
        break;
    }
    case Keys::Home:
        Editing.MoveToStart(extend);
        break;
    case Keys::End:
        Editing.MoveToEnd(extend);
        break;
    default:
        // Leaves before Moved and reports the key as unhandled, since no caret was moved.
        return false;
    }
    Moved();
    return true;
}

// The order matters: the old text is saved before the edit, the layout is rebuilt before anything
// measures it, the text change is told before the new caret, and the signal comes last because its
// callback may destroy the field.
template <class EditOperation>
void TextField::Edit(EditOperation edit)
{
    // The copy is made only while accessibility is followed; its absence later also means that no
    // text change is told.
    const std::optional<std::string> before =
        IsAccessibilityFollowed() ? std::optional<std::string>(AccessibleTextContent()) : std::nullopt;
    const bool changed = edit();
    // Needed even when edit returns false: HandleText may have cleared the composition beforehand.
    Reshow();
    if (changed && before) {
        TellTextChange(*before);
    }
    Moved();
    if (changed) {
        EmitTextChanged();
    }
}

// A refused edit puts back the whole editing state as it was before it.
template <class EditOperation>
void TextField::UserEdit(EditOperation edit)
{
    // Without a validator no edit can be refused, so the copy of the editing state is spared.
    if (!Validator) {
        Edit(edit);
        return;
    }
    EditableText before = Editing;
    // Returning false after a refusal makes Edit treat it as no change, so neither the text change
    // nor the signal goes out. With a digits-only validator and "12", typing "a" makes "12a",
    // which is refused, and "12" is put back.
    Edit([&] {
        // An edit that changed nothing is not put to the validator.
        if (!edit()) {
            return false;
        }
        if (Validator(Editing.Text())) {
            return true;
        }
        Editing = std::move(before);
        return false;
    });
}

void TextField::HandleAreaChange()
{
    KeepCaretInView();
}

void TextField::Moved()
{
    // Measures Shown(), so a caller that changed what is shown must have called Reshow already.
    KeepCaretInView();
    RequestRedraw();
    TellCaret();
}

void TextField::TellTextChange(const std::string& before)
{
    // Both texts are in their accessible form: for a password, bullets are compared with bullets,
    // and the characters typed are not passed on.
    Implementation::TextTold::Edit(before, AccessibleTextContent(),
                                   [this](const AccessibleEvent& event) { TellAccessibility(event); });
}

void TextField::TellCaret()
{
    if (IsAccessibilityFollowed()) {
        Announced.Caret(AccessibleCaret(), AccessibleAnchor(),
                        [this](const AccessibleEvent& event) { TellAccessibility(event); });
    }
}

void TextField::Describe(AccessibleDescription& about) const
{
    about.Role = Password ? AccessibleRole::PasswordText : AccessibleRole::TextEntry;
    about.States.Set(AccessibleState::Editable).Set(AccessibleState::SingleLine);
}

std::string TextField::AccessibleTextContent() const
{
    if (!Password) {
        return Editing.Text();
    }
    std::string bullets;
    // One bullet for each caret stop, not for each byte: "añb" takes 4 bytes in Editing but gives
    // 3 bullets, 9 bytes here.
    for (std::size_t stop = Editing.Length(); stop > 0; --stop) {
        bullets += Bullet;
    }
    return bullets;
}

std::size_t TextField::AccessibleCaret() const
{
    return AccessibleOffset(Editing.Caret());
}

std::size_t TextField::AccessibleAnchor() const
{
    return AccessibleOffset(Editing.Anchor());
}

bool TextField::SelectAccessibleText(std::size_t anchor, std::size_t caret)
{
    if (!IsEnabled()) {
        return false;
    }
    // The offsets come in as positions in the accessible text, which for a password are bytes
    // among bullets, while Select expects Editing's.
    Select(EditingOffset(anchor), EditingOffset(caret));
    return true;
}

std::optional<std::size_t> TextField::AccessibleOffsetAt(float x, float y) const
{
    if (!Implementation::Contains(Area(), x, y)) {
        return std::nullopt;
    }
    // The caret stop nearest the point, or the one before it when the point
    // lies on that one's character: a character, not a gap, is asked for.
    const std::size_t nearest = OffsetAt(x, y);
    // With stops at 0, 10 and 20, a point at 17 is nearest to 20, but lies on the character from
    // 10 to 20, so the stop at 10 is the answer. A point at 12 is nearest to 10, is not on the
    // character before it, and keeps 10.
    const std::size_t stop = Editing.StopsBefore(nearest);
    if (stop > 0) {
        const std::size_t before = AccessibleOffset(Editing.OffsetOfStop(stop - 1));
        const Rectangle character = AccessibleCharacterArea(before);
        if (x >= character.Left && x < character.Right) {
            return before;
        }
    }
    return AccessibleOffset(nearest);
}

// From the character's caret stop to the next one, a line of text high.
Rectangle TextField::AccessibleCharacterArea(std::size_t offset) const
{
    const std::size_t start = EditingOffset(offset);
    const std::size_t end = Editing.OffsetOfStop(Editing.StopsBefore(start) + 1);
    const float from = Shown().CaretPosition(ShownOffset(start)).X;
    const float to = Shown().CaretPosition(ShownOffset(end)).X;
    const float left = TextLeft();
    const float top = TextTop();
    // In right-to-left text the next stop lies to the left: from 30 and to 20 still give a
    // rectangle from 20 to 30.
    return {left + std::min(from, to), top, left + std::max(from, to), top + Shown().Height()};
}

bool TextField::InsertAccessibleText(std::size_t offset, std::string_view text)
{
    if (!IsEnabled()) {
        return false;
    }
    const std::string before = Editing.Text();
    UserEdit([&] {
        // The caret is moved inside the edit, after UserEdit has saved the state, so a refusal
        // puts the caret back as well.
        Editing.MoveTo(EditingOffset(offset), false);
        return Editing.Insert(text);
    });
    return Editing.Text() != before;
}

bool TextField::DeleteAccessibleText(std::size_t start, std::size_t end)
{
    if (!IsEnabled()) {
        return false;
    }
    const std::string before = Editing.Text();
    UserEdit([&] {
        // Selecting the range inside the edit lets a refusal restore the user's own selection;
        // DeleteBackward then removes what is selected.
        Editing.MoveTo(EditingOffset(start), false);
        Editing.MoveTo(EditingOffset(end), true);
        return Editing.DeleteBackward();
    });
    return Editing.Text() != before;
}

std::size_t TextField::AccessibleOffset(std::size_t offset) const
{
    // In the password "éab" the offset 3, before "b", has two stops before it and becomes 6, as a
    // bullet takes 3 bytes.
    return Password ? Editing.StopsBefore(offset) * Bullet.size() : offset;
}

std::size_t TextField::EditingOffset(std::size_t offset) const
{
    // The division rounds down to the start of a bullet: 7 gives stop 2. For plain text an offset
    // past the end is cut to the end.
    return Password ? Editing.OffsetOfStop(offset / Bullet.size()) : std::min(offset, Editing.Text().size());
}

void TextField::EmitTextChanged()
{
    Emit(TextChanged);
}

const TextLayout& TextField::Shown() const
{
    // The reference is to a layout that Reshow may replace, so it should not be held across an
    // edit.
    return ShownLayout ? *ShownLayout : Editing.Layout();
}

void TextField::Reshow()
{
    // Must follow a change of the text, the font, Password or Composed; until then Shown()
    // describes the old text and the offset conversions do not match it.
    if (Password) {
        std::string bullets;
        for (std::size_t stop = Editing.Length(); stop > 0; --stop) {
            bullets += Bullet;
        }
        ShownLayout.emplace(Editing.Layout().LayoutFont(), bullets);
    } else if (!Composed.empty()) {
        std::string composing = Editing.Text();
        // The composition goes into a copy, so Editing and Text() do not contain it.
        composing.insert(Editing.Caret(), Composed);
        ShownLayout.emplace(Editing.Layout().LayoutFont(), composing);
    } else {
        ShownLayout.reset();
    }
}

std::size_t TextField::ShownOffset(std::size_t offset) const
{
    if (Password) {
        return Editing.StopsBefore(offset) * Bullet.size();
    }
    // An offset at the caret itself stays before the composition. With "abcd", the caret at 2 and
    // "xy" composed, 2 stays 2 and 3 becomes 5.
    if (!Composed.empty() && offset > Editing.Caret()) {
        return offset + Composed.size();
    }
    return offset;
}

std::size_t TextField::TextOffset(std::size_t shown) const
{
    if (Password) {
        return Editing.OffsetOfStop(shown / Bullet.size());
    }
    if (Composed.empty() || shown <= Editing.Caret()) {
        return shown;
    }
    // Undoes ShownOffset, and maps places within the composition to the caret. In the same example
    // 3 gives 2, 4 gives 4 - 2 = 2, and 5 gives 3.
    return shown < Editing.Caret() + Composed.size() ? Editing.Caret() : shown - Composed.size();
}

std::size_t TextField::ShownCaret() const
{
    // ComposedCaret keeps its last value when Composed is cleared, so it counts only while there
    // is a composition. With the caret at 2 and ComposedCaret 1 the result is 3.
    return ShownOffset(Editing.Caret()) + (Composed.empty() ? 0 : ComposedCaret);
}

Rectangle TextField::Inner() const
{
    const Theme& theme = Theme::Of(App());
    return Painter::Inset(Area(), theme.FrameWidth + theme.Padding);
}

// A right-to-left paragraph that fits stands at the right, as it is read.
float TextField::TextLeft() const
{
    const Rectangle inner = Inner();
    // In an inner area from 10 to 110, a shown width of 60 leaves room 40, so an unscrolled
    // right-to-left text starts at 50. Text that is too wide gives a negative room and starts at
    // the left edge less Scroll, in either direction.
    const float room = inner.Right - inner.Left - Shown().Width();
    const bool atRight = Editing.IsRightToLeft() && room > 0;
    return inner.Left - Scroll + (atRight ? room : 0);
}

float TextField::TextTop() const
{
    const Rectangle area = Area();
    // Rounded to a whole coordinate: an area from 0 to 25 with a text 16 high gives 4.5, hence 5.
    return std::round((area.Top + area.Bottom - Shown().Height()) / 2);
}

std::size_t TextField::OffsetAt(float x, float y) const
{
    // The point is taken into the layout's own coordinates first, and the shown offset found there
    // is then turned into one of Editing's.
    return TextOffset(Shown().OffsetAt(x - TextLeft(), y - TextTop()));
}

// Scrolls as little as shows the caret, and never past the end of the text.
void TextField::KeepCaretInView()
{
    const Rectangle inner = Inner();
    // The caret's width is set aside so that a caret after the last character still fits inside.
    const float room = std::max(0.0f, inner.Right - inner.Left - CaretWidth());
    const float width = Shown().Width();
    if (width <= room) {
        Scroll = 0;
        return;
    }
    const float caret = Shown().CaretPosition(ShownCaret()).X;
    // With room 100, width 250 and the caret at 180, a Scroll of 0 rises to 80, just enough to
    // show the caret; with the caret back at 60 it falls to 60.
    Scroll = std::clamp(Scroll, caret - room, caret);
    // Takes up the slack after a deletion: at width 120 and room 100, Scroll is at most 20. Here
    // width is greater than room, so the bounds are in order.
    Scroll = std::clamp(Scroll, 0.0f, width - room);
}

// A new theme may bring a new font, which the text is shaped again in.
void TextField::HandleThemeChange()
{
    const Font& font = Theme::Of(App()).Font;
    // Colours are read from the theme at each drawing, so only a different font calls for new
    // layouts. SetFont goes before Reshow, which takes its font from Editing's layout.
    if (font != Editing.Layout().LayoutFont()) {
        Editing.SetFont(font);
        PlaceholderLayout.reset();
        Reshow();
    }
}

void TextField::DrawBox(const Look::State& state) const
{
    const Theme& theme = Theme::Of(App());
    Painter::FillRectangle(Area(), BoxColour(state));
    Painter::DrawFrame(Area(), theme.FrameWidth, Look::Edge(theme, state));
}

// A disabled field shows the window through it.
Colour TextField::BoxColour(const Look::State& state) const
{
    const Theme& theme = Theme::Of(App());
    // Shared by DrawBox and CoverPadding, so the padding painted again matches the box beneath.
    return state.Enabled ? theme.Base : theme.Window;
}

// The shown text from start to end, run by visual run: the highlight over
// the text already drawn there, then the text again in the highlighted
// colour, clipped to the run.
void TextField::DrawSelection(std::size_t start, std::size_t end)
{
    const Theme& theme = Theme::Of(App());
    const float left = TextLeft();
    const float top = TextTop();
    const float bottom = top + Shown().Height();
    VisitRuns(start, end, [&](float runLeft, float runRight) {
        Painter::FillRectangle(Rectangle(runLeft, top, runRight, bottom), theme.Highlight);
        // The clip lasts until the end of this visit, so each run is clipped by itself. The line
        // is drawn from the same left and top as before, which puts the highlighted glyphs exactly
        // over the first ones.
        const Painter::ColumnClip clip(runLeft, runRight);
        SelectedTextPaint.DrawColumns(App(), Shown(), left, top, runLeft, runRight, theme.HighlightedText);
    });
}

void TextField::DrawUnderline(std::size_t start, std::size_t end) const
{
    const Theme& theme = Theme::Of(App());
    const float baseline = TextTop() + std::round(Shown().LayoutFont().Ascent()) + 1;
    // At least one pixel thick: a FrameWidth of 0.4 rounds to 0 and would leave no underline.
    const float thickness = std::max(1.0f, std::round(theme.FrameWidth));
    VisitRuns(start, end, [&](float left, float right) {
        Painter::FillRectangle(Rectangle(left, baseline, right, baseline + thickness), theme.Text);
    });
}

// The runs of the shown text from start to end, on screen and cut to the
// inner area.
template <class Visit>
void TextField::VisitRuns(std::size_t start, std::size_t end, Visit visit) const
{
    const Rectangle inner = Inner();
    const float left = TextLeft();
    // One range of bytes may cover several separate stretches on screen where directions mix, so
    // visit may be called more than once, or not at all.
    Shown().VisitCovered(start, end, [&](std::size_t, float runLeft, float runRight) {
        const float from = std::max(inner.Left, left + runLeft);
        const float to = std::min(inner.Right, left + runRight);
        // Drops runs scrolled out of view: with the inner area from 10 to 110 and left at -20, a
        // run from 0 to 25 gives from 10 and to 5.
        if (from < to) {
            visit(from, to);
        }
    });
}

float TextField::CaretWidth() const
{
    return Look::CaretWidth(Theme::Of(App()));
}

void TextField::DrawCaret() const
{
    Look::DrawCaret(Theme::Of(App()), Shown().CaretsAt(ShownCaret()), TextLeft(), TextTop());
}

// Glyphs scrolled out of the inner area would show over the padding beside
// it: the padding is painted again over them.
void TextField::CoverPadding(const Look::State& state) const
{
    const Theme& theme = Theme::Of(App());
    const Rectangle outer = Painter::Inset(Area(), theme.FrameWidth);
    const Rectangle inner = Inner();
    // The inner rectangle takes its top and bottom from outer, which leaves only the strips at the
    // left and right to paint. Outer starts inside the frame, so the frame is not painted over.
    Painter::FillAround(outer, Rectangle(inner.Left, outer.Top, inner.Right, outer.Bottom), BoxColour(state));
}

}  // namespace mox::GUI
