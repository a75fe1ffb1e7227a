#include <gui/TextEdit.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/TextKeys.h>
#include <gui/Theme.h>
#include <gui/Utf8.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace mox::GUI {

namespace {

constexpr float LinesPerNotch = 3;
constexpr float PreferredColumns = 40;
constexpr float PreferredLines = 10;
constexpr float MinimumColumns = 4;
// How often a drag past the top or the bottom scrolls, and how far at most
// a step: a page.
constexpr std::chrono::milliseconds AutoScrollInterval{50};
constexpr float Unbounded = std::numeric_limits<float>::infinity();

bool Has(unsigned modifiers, unsigned modifier)
{
    return (modifiers & modifier) != 0;
}

// Calls visit(left, right) for each visual run of the line's glyphs whose
// text lies from start to end, in the layout's coordinates.
template <class Visit>
void ForEachRunOnLine(const TextLayout& layout, const TextLayout::Line& line, std::size_t start, std::size_t end,
                      Visit visit)
{
    std::optional<float> runLeft;
    auto glyph = layout.Glyphs().begin() + static_cast<std::ptrdiff_t>(line.FirstGlyph);
    for (std::size_t index = 0; index < line.GlyphCount; ++index, ++glyph) {
        const PlacedGlyph here = *glyph;
        const bool inside = here.Cluster >= start && here.Cluster < end;
        if (inside && !runLeft) {
            runLeft = here.X;
        } else if (!inside && runLeft) {
            visit(*runLeft, here.X);
            runLeft.reset();
        }
    }
    if (runLeft) {
        visit(*runLeft, line.Width);
    }
}

}  // namespace

TextEdit::TextEdit(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string_view text)
    : GraphicObject(app, area, plane),
      Doc(text),
      Layouts(Doc, Theme::Of(app).Font, Unbounded),
      Vertical(area, 0, *this, Orientation::Vertical),
      Horizontal(area, 0, *this, Orientation::Horizontal),
      Scrolling(app)
{
    Start();
}

TextEdit::TextEdit(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string_view text)
    : GraphicObject(area, plane, parent),
      Doc(text),
      Layouts(Doc, Theme::Of(parent.App()).Font, Unbounded),
      Vertical(area, 0, *this, Orientation::Vertical),
      Horizontal(area, 0, *this, Orientation::Horizontal),
      Scrolling(parent.App())
{
    Start();
}

TextEdit::TextEdit(mox::GUI::Application& app, std::string_view text)
    : TextEdit(app, Implementation::Unplaced(), 0, text)
{
}

TextEdit::TextEdit(GraphicObject& parent, std::string_view text) : TextEdit(Implementation::Unplaced(), 0, parent, text)
{
}

TextEdit::~TextEdit() = default;

void TextEdit::Start()
{
    Theme::EnsureSet(App());
    Vertical.Connect(ScrollBar::ValueChanged, [this] {
        if (Vertical.Value() != static_cast<float>(ScrollY())) {
            SetScroll(Vertical.Value(), HorizontalScroll);
        }
    });
    Horizontal.Connect(ScrollBar::ValueChanged, [this] {
        if (Horizontal.Value() != HorizontalScroll) {
            SetScroll(ScrollY(), Horizontal.Value());
        }
    });
    PlaceBars();
    Relayout();
}

const TextDocument& TextEdit::Document() const
{
    return Doc;
}

std::string TextEdit::Text() const
{
    return Doc.Text();
}

void TextEdit::SetText(std::string_view text)
{
    const std::optional<std::string> shown = IsAccessibilityFollowed() ? std::optional(Doc.Text()) : std::nullopt;
    const TextPosition before = Doc.Caret();
    const bool changed = Doc.SetText(text);
    TopParagraph = 0;
    TopOffset = 0;
    HorizontalScroll = 0;
    GoalX.reset();
    Relayout();
    if (changed && shown) {
        TellTextChange(*shown);
    }
    TellCaret();
    Told(before, changed);
}

bool TextEdit::IsModified() const
{
    return Doc.IsModified();
}

void TextEdit::SetModified(bool modified)
{
    Doc.SetModified(modified);
}

const std::string& TextEdit::Placeholder() const
{
    return PlaceholderText;
}

void TextEdit::SetPlaceholder(std::string placeholder)
{
    PlaceholderText = std::move(placeholder);
    PlaceholderLayout.reset();
    RequestRedraw();
}

bool TextEdit::IsReadOnly() const
{
    return ReadOnly;
}

void TextEdit::SetReadOnly(bool readOnly)
{
    ReadOnly = readOnly;
    if (ReadOnly) {
        Composed.clear();
        ShowComposition();
    }
    RequestRedraw();
}

bool TextEdit::Wraps() const
{
    return Wrapping;
}

void TextEdit::SetWrapping(bool wraps)
{
    if (Wrapping == wraps) {
        return;
    }
    Wrapping = wraps;
    HorizontalScroll = 0;
    Relayout();
    KeepCaretInView();
    RequestLayout();
}

CursorMoveStyle TextEdit::MoveStyle() const
{
    return Movement;
}

void TextEdit::SetCursorMoveStyle(CursorMoveStyle style)
{
    Movement = style;
}

TextPosition TextEdit::Caret() const
{
    return Doc.Caret();
}

TextPosition TextEdit::Anchor() const
{
    return Doc.Anchor();
}

std::string TextEdit::SelectedText() const
{
    return Doc.SelectedText();
}

void TextEdit::Select(TextPosition anchor, TextPosition caret)
{
    SelectSpan(Snapped(anchor), Snapped(caret));
}

void TextEdit::SetCaret(TextPosition caret)
{
    const TextPosition place = Snapped(caret);
    SelectSpan(place, place);
}

const std::string& TextEdit::Composition() const
{
    return Composed;
}

std::size_t TextEdit::CaretLine() const
{
    return Doc.Caret().Paragraph;
}

std::size_t TextEdit::CaretColumn() const
{
    const TextPosition caret = Doc.Caret();
    return LayoutOf(caret.Paragraph).CountCaretStops(0, caret.Offset);
}

void TextEdit::Insert(std::string_view text)
{
    if (!ReadOnly) {
        Edit([&] { return Doc.Replace(Doc.SelectionStart(), Doc.SelectionEnd(), text); });
    }
}

void TextEdit::Replace(TextPosition from, TextPosition to, std::string_view text)
{
    if (!ReadOnly) {
        Edit([&] { return Doc.Replace(from, to, text); });
    }
}

void TextEdit::SelectAll()
{
    SelectSpan(TextDocument::Start(), Doc.End());
}

void TextEdit::Cut()
{
    if (ReadOnly || !Doc.HasSelection()) {
        return;
    }
    const Tracker self(*this);
    App().Clipboard().SetText(Doc.SelectedText());
    if (!self.Gone()) {
        Edit([&] { return Doc.Replace(Doc.SelectionStart(), Doc.SelectionEnd(), {}); });
    }
}

void TextEdit::Copy()
{
    if (Doc.HasSelection()) {
        App().Clipboard().SetText(Doc.SelectedText());
    }
}

// The clipboard may run the host's code, which may destroy the edit.
void TextEdit::Paste()
{
    if (ReadOnly) {
        return;
    }
    const Tracker self(*this);
    const std::string text = App().Clipboard().Text();
    if (!self.Gone()) {
        Insert(text);
    }
}

void TextEdit::Undo()
{
    if (!ReadOnly) {
        Edit([&] { return Doc.Undo(); });
    }
}

void TextEdit::Redo()
{
    if (!ReadOnly) {
        Edit([&] { return Doc.Redo(); });
    }
}

// After the composition's own caret while there is one, where an input
// method places its window.
Rectangle TextEdit::CaretArea() const
{
    const TextPosition caret = Doc.Caret();
    const auto [layout, offset] = ShownCaret();
    const TextLayout::Caret place = layout->CaretPosition(offset);
    const Rectangle area = TextArea();
    const float x = area.Left - HorizontalScroll + LineLeft(layout->Lines()[LineOf(*layout, offset)]) + place.X;
    const auto top = static_cast<float>(area.Top + Layouts.Top(caret.Paragraph) - ScrollY());
    return {x, top + place.Top, x + CaretWidth(), top + place.Bottom};
}

TextPosition TextEdit::PositionAt(float x, float y) const
{
    const Rectangle area = TextArea();
    const double height = y - area.Top + ScrollY();
    return AtLine(LineAtHeight(height), x - area.Left + HorizontalScroll);
}

double TextEdit::ScrollY() const
{
    return Layouts.Top(TopParagraph) + TopOffset;
}

float TextEdit::ScrollX() const
{
    return HorizontalScroll;
}

double TextEdit::MaximumScrollY() const
{
    return std::max(0.0, Layouts.Total() - PageHeight());
}

void TextEdit::ScrollTo(double y)
{
    SetScroll(y, HorizontalScroll);
}

const ScrollBar& TextEdit::VerticalBar() const
{
    return Vertical;
}

const ScrollBar& TextEdit::HorizontalBar() const
{
    return Horizontal;
}

SizeHint TextEdit::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float character = TextLayout(theme.Font, "x").Width();
    const float line = theme.Font.LineHeight();
    const float across = 2 * (theme.Padding + theme.FrameWidth) + theme.Padding + ScrollBar::Thickness(theme);
    const float down = 2 * (theme.Padding + theme.FrameWidth);
    return {{MinimumColumns * character + across, line + down},
            {PreferredColumns * character + across, PreferredLines * line + down},
            {Unbounded, Unbounded}};
}

bool TextEdit::GrowsWithText() const
{
    return Grows;
}

void TextEdit::SetGrowsWithText(bool grows)
{
    Grows = grows;
    RequestLayout();
}

bool TextEdit::HasHeightForWidth() const
{
    return Grows;
}

// Every paragraph laid out at that width, none kept.
float TextEdit::HeightForWidth(float width) const
{
    if (!Grows) {
        return GraphicObject::HeightForWidth(width);
    }
    const Theme& theme = Theme::Of(App());
    const float wrap = WrapWidthIn(width - (2 * theme.FrameWidth + 3 * theme.Padding + ScrollBar::Thickness(theme)));
    double height = 0;
    for (std::size_t paragraph = 0; paragraph < Doc.ParagraphCount(); ++paragraph) {
        height += TextLayout(Layouts.LayoutFont(), Doc.Paragraph(paragraph), wrap).Height();
    }
    return static_cast<float>(height) + 2 * (theme.Padding + theme.FrameWidth);
}

bool TextEdit::EmitsSignal(std::string_view name) const
{
    return name == TextChanged || name == CursorPositionChanged || GraphicObject::EmitsSignal(name);
}

void TextEdit::Draw()
{
    LayOutView();
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, Hovered, false);
    DrawBox(state);
    if (Doc.ParagraphCount() == 1 && Doc.Paragraph(0).empty() && Composed.empty()) {
        DrawPlaceholder();
    } else {
        const double bottom = ScrollY() + PageHeight();
        for (std::size_t paragraph = TopParagraph; paragraph < Doc.ParagraphCount() && Layouts.Top(paragraph) < bottom;
             ++paragraph) {
            DrawParagraph(paragraph, state);
        }
    }
    if (state.Focused && state.Enabled && !ReadOnly) {
        DrawCaret();
    }
    CoverPadding(state);
    Look::DrawFocus(theme, state, Area());
}

bool TextEdit::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left) {
        return false;
    }
    const unsigned clicks = Clicks.Press(App().Now(), event.X, event.Y);
    const TextPosition place = PositionAt(event.X, event.Y);
    Dragging = true;
    DragX = event.X;
    DragY = event.Y;
    if (clicks == 1) {
        MoveCaret(place, Has(event.Modifiers, Modifiers::Shift));
        return true;
    }
    const std::pair<TextPosition, TextPosition> span = clicks == 2 ? WordAt(place) : ParagraphAt(place);
    PressedStart = span.first;
    PressedEnd = span.second;
    SelectSpan(span.first, span.second);
    return true;
}

bool TextEdit::HandlePointerRelease(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left) {
        return false;
    }
    Dragging = false;
    Scrolling.Stop();
    return true;
}

bool TextEdit::HandlePointerMove(const PointerEvent& event)
{
    if (!Dragging || App().PointerGrab() != this) {
        return false;
    }
    DragX = event.X;
    DragY = event.Y;
    const Tracker self(*this);
    DragTo(event.X, event.Y);
    if (!self.Gone() && IsDragOutside() && !Scrolling.IsActive()) {
        Scrolling.Start(AutoScrollInterval, [this] { AutoScroll(); });
    }
    return true;
}

void TextEdit::HandlePointerCancel()
{
    Dragging = false;
    Scrolling.Stop();
}

bool TextEdit::HandlePointerScroll(const ScrollEvent& event)
{
    if (!std::isfinite(event.DeltaX) || !std::isfinite(event.DeltaY)) {
        return false;
    }
    const double y = ScrollY();
    const float x = HorizontalScroll;
    const float step = LinesPerNotch * Layouts.LayoutFont().LineHeight();
    ScrollBy(-event.DeltaY * step, -event.DeltaX * step);
    return ScrollY() != y || HorizontalScroll != x;
}

void TextEdit::HandlePointerEnter()
{
    Hovered = true;
    RequestRedraw();
}

void TextEdit::HandlePointerLeave()
{
    Hovered = false;
    RequestRedraw();
}

bool TextEdit::HandleKeyPress(const KeyEvent& event)
{
    return HandleFocusKey(event) || Implementation::RunCommandKey(*this, event) || HandleEditingKey(event) ||
        HandleMovingKey(event);
}

bool TextEdit::HandleText(char32_t codepoint)
{
    if (ReadOnly || codepoint < 0x20 || codepoint == 0x7F || !Utf8::IsScalarValue(codepoint)) {
        return false;
    }
    Composed.clear();
    Type(Utf8::Encode(codepoint));
    return true;
}

// Shown on the caret's line as the text field shows it: on one line,
// without controls.
bool TextEdit::HandleComposition(const CompositionEvent& event)
{
    if (ReadOnly) {
        return false;
    }
    EditableText::OneLineComposition line = EditableText::ComposedLine(event.Preedit, event.Caret);
    Composed = std::move(line.Text);
    ComposedCaret = line.Caret;
    ShowComposition();
    UpdateBars();
    KeepCaretInView();
    RequestRedraw();
    return true;
}

void TextEdit::HandleFocus(bool gained)
{
    if (!gained) {
        Composed.clear();
        ShowComposition();
        Dragging = false;
        Scrolling.Stop();
    }
    RequestRedraw();
}

bool TextEdit::AcceptsFocus() const
{
    return true;
}

void TextEdit::HandleAreaChange()
{
    PlaceBars();
    if (Layouts.Width() != WrapWidth()) {
        Relayout();
    }
    SetScroll(ScrollY(), HorizontalScroll);
}

// A new theme may bring a new font, and a new thickness of the bars.
void TextEdit::HandleThemeChange()
{
    PlaceBars();
    Relayout();
}

// Tab and Enter type unless the edit is read-only; Ctrl+Tab leaves it.
bool TextEdit::HandleFocusKey(const KeyEvent& event)
{
    const bool shift = Has(event.Modifiers, Modifiers::Shift);
    if (event.Key == Keys::Tab) {
        if (Has(event.Modifiers, Modifiers::Control)) {
            App().MoveFocus(shift);
            return true;
        }
        if (shift || ReadOnly || Has(event.Modifiers, Modifiers::Alt)) {
            return false;
        }
        Type("\t");
        return true;
    }
    if (event.Key == Keys::Enter || event.Key == Keys::KeypadEnter) {
        if (ReadOnly) {
            return false;
        }
        Type("\n");
        return true;
    }
    return false;
}

bool TextEdit::HandleEditingKey(const KeyEvent& event)
{
    if (ReadOnly || (event.Key != Keys::Backspace && event.Key != Keys::Delete)) {
        return false;
    }
    const bool byWord = Has(event.Modifiers, Modifiers::Control);
    event.Key == Keys::Backspace ? DeleteBackward(byWord) : DeleteForward(byWord);
    return true;
}

bool TextEdit::HandleMovingKey(const KeyEvent& event)
{
    const bool extend = Has(event.Modifiers, Modifiers::Shift);
    const bool control = Has(event.Modifiers, Modifiers::Control);
    const TextPosition caret = Doc.Caret();
    switch (event.Key) {
    case Keys::Left:
    case Keys::Right:
        CollapseOrMove(event.Key == Keys::Right, extend, control);
        return true;
    case Keys::Up:
    case Keys::Down:
        GoalX = GoalX.value_or(CaretX(caret));
        MoveCaret(Vertically(caret, event.Key == Keys::Down), extend, true);
        return true;
    case Keys::PageUp:
    case Keys::PageDown:
        MoveByPage(event.Key == Keys::PageDown, extend);
        return true;
    case Keys::Home:
        MoveCaret(control ? TextDocument::Start() : ToLineEdge(caret, false), extend);
        return true;
    case Keys::End:
        MoveCaret(control ? Doc.End() : ToLineEdge(caret, true), extend);
        return true;
    default:
        return false;
    }
}

// The next place across the screen, or through the text in reading order;
// at the edge of a line on the screen, on into the next line that way.
TextPosition TextEdit::Horizontally(TextPosition from, bool right, bool byWord)
{
    const TextLayout& layout = LayoutOf(from.Paragraph);
    const bool forward = right != layout.Lines().front().RightToLeft;
    if (byWord) {
        return ByWord(from, forward);
    }
    if (Movement == CursorMoveStyle::Visual) {
        const std::size_t next = layout.NeighbourOnScreen(from.Offset, right);
        if (next != from.Offset) {
            return {from.Paragraph, next};
        }
    }
    return ByCharacter(from, forward);
}

// The next or previous caret stop; over a line end into the paragraph
// beside.
TextPosition TextEdit::ByCharacter(TextPosition from, bool forward)
{
    const TextLayout& layout = LayoutOf(from.Paragraph);
    const std::size_t size = Doc.Paragraph(from.Paragraph).size();
    if (forward) {
        if (from.Offset < size) {
            return {from.Paragraph, layout.NextCaretStop(from.Offset)};
        }
        return from.Paragraph + 1 < Doc.ParagraphCount() ? TextPosition{from.Paragraph + 1, 0} : from;
    }
    if (from.Offset > 0) {
        return {from.Paragraph, layout.PreviousCaretStop(from.Offset)};
    }
    return from.Paragraph > 0 ? TextPosition{from.Paragraph - 1, Doc.Paragraph(from.Paragraph - 1).size()} : from;
}

// To the end of this or the next word, or the start of this or the
// previous one, in the paragraph; from its end or start, over the line end.
TextPosition TextEdit::ByWord(TextPosition from, bool forward)
{
    const std::size_t size = Doc.Paragraph(from.Paragraph).size();
    if ((forward && from.Offset == size) || (!forward && from.Offset == 0)) {
        return ByCharacter(from, forward);
    }
    const TextWords& words = WordsOf(from.Paragraph);
    const std::size_t offset = forward ? words.NextWordEnd(from.Offset) : words.PreviousWordStart(from.Offset);
    return Snapped({from.Paragraph, offset});
}

// The line below or above, at the goal's x; past the last line the end,
// past the first the start.
TextPosition TextEdit::Vertically(TextPosition from, bool down)
{
    const TextLayout& layout = LayoutOf(from.Paragraph);
    const std::size_t line = LineOf(layout, from.Offset);
    const float x = GoalX.value_or(CaretX(from));
    if (down) {
        if (line + 1 < layout.LineCount()) {
            return AtLine({from.Paragraph, line + 1}, x);
        }
        return from.Paragraph + 1 < Doc.ParagraphCount() ? AtLine({from.Paragraph + 1, 0}, x) : Doc.End();
    }
    if (line > 0) {
        return AtLine({from.Paragraph, line - 1}, x);
    }
    if (from.Paragraph == 0) {
        return TextDocument::Start();
    }
    const std::size_t above = from.Paragraph - 1;
    return AtLine({above, LayoutOf(above).LineCount() - 1}, x);
}

// The start of the caret's line, or its end: on a line that wraps, before
// the space (or the last character) where it breaks, so that the caret
// stays on it.
TextPosition TextEdit::ToLineEdge(TextPosition from, bool end)
{
    const TextLayout& layout = LayoutOf(from.Paragraph);
    const std::size_t index = LineOf(layout, from.Offset);
    const TextLayout::Line& line = layout.Lines()[index];
    if (!end) {
        return {from.Paragraph, line.Begin};
    }
    if (index + 1 == layout.LineCount()) {
        return {from.Paragraph, Doc.Paragraph(from.Paragraph).size()};
    }
    return {from.Paragraph, layout.PreviousCaretStop(line.End)};
}

void TextEdit::MoveCaret(TextPosition caret, bool extend, bool keepGoal)
{
    const std::optional<float> goal = GoalX;
    SelectSpan(extend ? Doc.Anchor() : caret, caret);
    if (keepGoal) {
        GoalX = goal;
    }
}

// Moves and scrolls by the text area's height, so that the caret keeps its
// place in view; from the last page to the end, from the first to the start.
void TextEdit::MoveByPage(bool down, bool extend)
{
    const TextPosition caret = Doc.Caret();
    const float x = GoalX.value_or(CaretX(caret));
    const double page = PageHeight();
    const double middle = CaretTop(caret) + Layouts.LayoutFont().LineHeight() / 2;
    const double target = down ? middle + page : middle - page;
    TextPosition place;
    if (target < 0) {
        place = TextDocument::Start();
    } else if (target >= Layouts.Total()) {
        place = Doc.End();
    } else {
        place = AtLine(LineAtHeight(target), x);
    }
    ScrollBy(down ? page : -page, 0);
    GoalX = x;
    MoveCaret(place, extend, true);
}

// Without Shift, a selection ends at its edge on the arrow's side, as the
// text reads at the caret.
void TextEdit::CollapseOrMove(bool right, bool extend, bool byWord)
{
    const TextPosition caret = Doc.Caret();
    if (Doc.HasSelection() && !extend && !byWord) {
        const bool forward = right != LayoutOf(caret.Paragraph).Lines().front().RightToLeft;
        MoveCaret(forward ? Doc.SelectionEnd() : Doc.SelectionStart(), false);
        return;
    }
    MoveCaret(Horizontally(caret, right, byWord), extend);
}

void TextEdit::SelectSpan(TextPosition anchor, TextPosition caret)
{
    const TextPosition before = Doc.Caret();
    Doc.Select(anchor, caret);
    GoalX.reset();
    ShowComposition();
    KeepCaretInView();
    RequestRedraw();
    TellCaret();
    if (Doc.Caret() != before) {
        EmitCursorMoved();
    }
}

std::pair<TextPosition, TextPosition> TextEdit::WordAt(TextPosition place) const
{
    const TextWords::Segment segment = WordsOf(place.Paragraph).SegmentAt(place.Offset);
    return {Snapped({place.Paragraph, segment.Start}), Snapped({place.Paragraph, segment.End})};
}

// The paragraph with its line end, if it has one.
std::pair<TextPosition, TextPosition> TextEdit::ParagraphAt(TextPosition place) const
{
    const bool last = place.Paragraph + 1 == Doc.ParagraphCount();
    const TextPosition end = last ? TextPosition{place.Paragraph, Doc.Paragraph(place.Paragraph).size()}
                                  : TextPosition{place.Paragraph + 1, 0};
    return {{place.Paragraph, 0}, end};
}

void TextEdit::Type(std::string_view text)
{
    Edit([&] { return Doc.Replace(Doc.SelectionStart(), Doc.SelectionEnd(), text, TextDocument::Step::Typing); });
}

void TextEdit::DeleteBackward(bool byWord)
{
    Edit([&] {
        if (Doc.HasSelection()) {
            return Doc.Replace(Doc.SelectionStart(), Doc.SelectionEnd(), {});
        }
        const TextPosition caret = Doc.Caret();
        const TextPosition from = byWord ? ByWord(caret, false) : ByCharacter(caret, false);
        return Doc.Replace(from, caret, {}, TextDocument::Step::DeletingBackward);
    });
}

void TextEdit::DeleteForward(bool byWord)
{
    Edit([&] {
        if (Doc.HasSelection()) {
            return Doc.Replace(Doc.SelectionStart(), Doc.SelectionEnd(), {});
        }
        const TextPosition caret = Doc.Caret();
        const TextPosition to = byWord ? ByWord(caret, true) : ByCharacter(caret, true);
        return Doc.Replace(caret, to, {}, TextDocument::Step::DeletingForward);
    });
}

// An edit may join graphemes across its end, as a letter typed before a
// lone accent does: the caret goes after the one they make.
template <class Operation>
void TextEdit::Edit(Operation operation)
{
    const std::optional<std::string> shown = IsAccessibilityFollowed() ? std::optional(Doc.Text()) : std::nullopt;
    const TextPosition before = Doc.Caret();
    GiveBackComposedHeight();
    const double scrolled = ScrollY();
    const bool changed = operation();
    if (changed) {
        FollowChange(scrolled);
        const TextPosition caret = Doc.Caret();
        const TextLayout& layout = LayoutOf(caret.Paragraph);
        if (!layout.IsCaretStop(caret.Offset)) {
            Doc.SettleCaret({caret.Paragraph, layout.NextCaretStop(caret.Offset)});
        }
    }
    ShowComposition();
    GoalX.reset();
    KeepCaretInView();
    RequestRedraw();
    if (changed && shown) {
        TellTextChange(*shown);
    }
    TellCaret();
    Told(before, changed);
}

void TextEdit::TellTextChange(const std::string& before)
{
    Implementation::TextTold::Edit(before, Doc.Text(),
                                   [this](const AccessibleEvent& event) { TellAccessibility(event); });
}

void TextEdit::TellCaret()
{
    if (IsAccessibilityFollowed()) {
        Announced.Caret(AccessibleCaret(), AccessibleAnchor(),
                        [this](const AccessibleEvent& event) { TellAccessibility(event); });
    }
}

void TextEdit::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::Text;
    about.States.Set(AccessibleState::MultiLine)
        .Set(AccessibleState::Editable, !ReadOnly)
        .Set(AccessibleState::ReadOnly, ReadOnly);
}

std::string TextEdit::AccessibleTextContent() const
{
    return Doc.Text();
}

std::size_t TextEdit::AccessibleCaret() const
{
    return FlatOffset(Doc.Caret());
}

std::size_t TextEdit::AccessibleAnchor() const
{
    return FlatOffset(Doc.Anchor());
}

bool TextEdit::SelectAccessibleText(std::size_t anchor, std::size_t caret)
{
    if (!IsEnabled()) {
        return false;
    }
    Select(PositionOf(anchor), PositionOf(caret));
    return true;
}

std::optional<std::size_t> TextEdit::AccessibleOffsetAt(float x, float y) const
{
    if (!Implementation::Contains(TextArea(), x, y)) {
        return std::nullopt;
    }
    return FlatOffset(PositionAt(x, y));
}

// From the character's caret stop to the next one, on its line.
Rectangle TextEdit::AccessibleCharacterArea(std::size_t offset) const
{
    const TextPosition start = Snapped(PositionOf(offset));
    const TextLayout& layout = LayoutOf(start.Paragraph);
    const TextPosition end{start.Paragraph, layout.NextCaretStop(start.Offset)};
    const TextLayout::Caret place = layout.CaretPosition(start.Offset);
    const Rectangle area = TextArea();
    const float from = area.Left - HorizontalScroll + CaretX(start);
    const float to = end.Offset > start.Offset && LineOf(layout, end.Offset) == LineOf(layout, start.Offset)
        ? area.Left - HorizontalScroll + CaretX(end)
        : from;
    const auto top = static_cast<float>(area.Top + Layouts.Top(start.Paragraph) - ScrollY());
    return {std::min(from, to), top + place.Top, std::max(from, to), top + place.Bottom};
}

bool TextEdit::InsertAccessibleText(std::size_t offset, std::string_view text)
{
    if (ReadOnly || !IsEnabled()) {
        return false;
    }
    const TextPosition at = PositionOf(offset);
    Replace(at, at, text);
    return true;
}

bool TextEdit::DeleteAccessibleText(std::size_t start, std::size_t end)
{
    if (ReadOnly || !IsEnabled()) {
        return false;
    }
    Replace(PositionOf(start), PositionOf(end), {});
    return true;
}

// Each paragraph but the last ends with "\n" in Text().
std::size_t TextEdit::FlatOffset(TextPosition position) const
{
    std::size_t offset = 0;
    for (std::size_t paragraph = 0; paragraph < position.Paragraph && paragraph < Doc.ParagraphCount(); ++paragraph) {
        offset += Doc.Paragraph(paragraph).size() + 1;
    }
    return offset + position.Offset;
}

TextPosition TextEdit::PositionOf(std::size_t offset) const
{
    for (std::size_t paragraph = 0; paragraph < Doc.ParagraphCount(); ++paragraph) {
        const std::size_t size = Doc.Paragraph(paragraph).size();
        if (offset <= size) {
            return {paragraph, offset};
        }
        offset -= size + 1;
    }
    return Doc.End();
}

// The layouts follow the paragraphs; the view keeps its top paragraph, or
// its height when the change replaced that paragraph. A drag ends: the
// word or paragraph it was pressed on may be gone.
void TextEdit::FollowChange(double scrolled)
{
    Dragging = false;
    Scrolling.Stop();
    const TextDocument::Change& change = Doc.LastChange();
    Layouts.Replaced(change);
    Words.reset();
    if (TopParagraph >= change.First + change.Removed) {
        TopParagraph = TopParagraph + change.Inserted - change.Removed;
    } else if (TopParagraph >= change.First) {
        TopParagraph = Layouts.ParagraphAt(scrolled);
        TopOffset = std::max(0.0, scrolled - Layouts.Top(TopParagraph));
    }
    UpdateBars();
}

void TextEdit::Told(TextPosition caretBefore, bool textChanged)
{
    const bool moved = Doc.Caret() != caretBefore;
    if (textChanged) {
        const Tracker self(*this);
        Emit(TextChanged);
        if (self.Gone()) {
            return;
        }
    }
    if (moved) {
        EmitCursorMoved();
    }
}

// The name is longer than a string keeps without allocating: a move that
// nothing listens to allocates nothing.
void TextEdit::EmitCursorMoved()
{
    if (IsConnected(CursorPositionChanged)) {
        Emit(CursorPositionChanged);
    }
}

const TextLayout& TextEdit::LayoutOf(std::size_t paragraph) const
{
    return Layouts.Layout(paragraph);
}

const TextWords& TextEdit::WordsOf(std::size_t paragraph) const
{
    if (!Words || WordsParagraph != paragraph) {
        Words.emplace(Doc.Paragraph(paragraph));
        WordsParagraph = paragraph;
    }
    return *Words;
}

// The caret stop at or before the position.
TextPosition TextEdit::Snapped(TextPosition position) const
{
    position = Doc.Clamped(position);
    const TextLayout& layout = LayoutOf(position.Paragraph);
    if (layout.IsCaretStop(position.Offset)) {
        return position;
    }
    return {position.Paragraph, layout.PreviousCaretStop(position.Offset)};
}

// The line that the offset's caret stands on.
std::size_t TextEdit::LineOf(const TextLayout& layout, std::size_t offset) const
{
    const float top = layout.CaretPosition(offset).Top;
    const std::vector<TextLayout::Line>& lines = layout.Lines();
    const auto after = std::upper_bound(lines.begin(), lines.end(), top,
                                        [](float y, const TextLayout::Line& line) { return y < line.Top; });
    return after == lines.begin() ? 0 : static_cast<std::size_t>(after - lines.begin()) - 1;
}

// Where the line starts in the text's coordinates: a right-to-left line at
// the right, as it is read.
float TextEdit::LineLeft(const TextLayout::Line& line) const
{
    return line.RightToLeft ? AlignWidth() - line.Width : 0;
}

float TextEdit::AlignWidth() const
{
    const Rectangle area = TextArea();
    const float width = area.Right - area.Left;
    return Wrapping ? width : std::max(width, WidestLine());
}

float TextEdit::CaretX(TextPosition position) const
{
    const TextLayout& layout = LayoutOf(position.Paragraph);
    const TextLayout::Line& line = layout.Lines()[LineOf(layout, position.Offset)];
    return LineLeft(line) + layout.CaretPosition(position.Offset).X;
}

double TextEdit::CaretTop(TextPosition position) const
{
    const TextLayout& layout = LayoutOf(position.Paragraph);
    return Layouts.Top(position.Paragraph) + layout.CaretPosition(position.Offset).Top;
}

// The caret stop nearest x on the line.
TextPosition TextEdit::AtLine(LineOnScreen place, float x) const
{
    const TextLayout& layout = LayoutOf(place.Paragraph);
    const TextLayout::Line& line = layout.Lines()[place.Line];
    const float middle = line.Top + layout.LayoutFont().LineHeight() / 2;
    return {place.Paragraph, layout.OffsetAt(x - LineLeft(line), middle)};
}

// The line at a height in the text, laid out; the first above the text,
// the last below it.
TextEdit::LineOnScreen TextEdit::LineAtHeight(double y) const
{
    const std::size_t paragraph = Layouts.ParagraphAt(y);
    const TextLayout& layout = LayoutOf(paragraph);
    const double inside = (y - Layouts.Top(paragraph)) / layout.LayoutFont().LineHeight();
    const auto last = static_cast<double>(layout.LineCount() - 1);
    const double line = inside >= 0 ? std::min(std::floor(inside), last) : 0;
    return {paragraph, static_cast<std::size_t>(line)};
}

Rectangle TextEdit::Inner() const
{
    const Theme& theme = Theme::Of(App());
    return Painter::Inset(Area(), theme.FrameWidth + theme.Padding);
}

// Inside the padding, left of the vertical bar's room (kept whether the bar
// shows or not, so that showing it wraps nothing again) and above the
// horizontal bar when it shows.
Rectangle TextEdit::TextArea() const
{
    const Theme& theme = Theme::Of(App());
    const Rectangle outer = Painter::Inset(Area(), theme.FrameWidth);
    const float bar = ScrollBar::Thickness(theme);
    Rectangle area = Inner();
    area.Right = std::max(area.Left, outer.Right - bar - theme.Padding);
    const float widest = WidestLine() + CaretWidth();
    if (!Wrapping && widest > area.Right - area.Left) {
        area.Bottom = std::max(area.Top, outer.Bottom - bar - theme.Padding);
    }
    return area;
}

float TextEdit::WrapWidth() const
{
    const Rectangle area = TextArea();
    return WrapWidthIn(area.Right - area.Left);
}

// The caret after the last character of a line stays inside the text area.
float TextEdit::WrapWidthIn(float textWidth) const
{
    if (!Wrapping) {
        return Unbounded;
    }
    return std::max(1.0f, textWidth - CaretWidth());
}

bool TextEdit::ShowsHorizontalBar() const
{
    const Rectangle area = TextArea();
    return area.Bottom < Inner().Bottom;
}

void TextEdit::PlaceBars()
{
    const Theme& theme = Theme::Of(App());
    const Rectangle outer = Painter::Inset(Area(), theme.FrameWidth);
    const float bar = ScrollBar::Thickness(theme);
    const bool across = ShowsHorizontalBar();
    const float bottom = across ? outer.Bottom - bar : outer.Bottom;
    Vertical.SetArea(Rectangle(std::max(outer.Left, outer.Right - bar), outer.Top, outer.Right, bottom));
    Horizontal.SetArea(Rectangle(outer.Left, std::max(outer.Top, bottom), outer.Right - bar, outer.Bottom));
    Horizontal.SetVisible(across);
}

// The bars' lengths and values follow the text and the view.
void TextEdit::UpdateBars()
{
    const bool across = ShowsHorizontalBar();
    if (across != Horizontal.Visible) {
        PlaceBars();
    }
    const double page = PageHeight();
    Vertical.SetLengths(static_cast<float>(Layouts.Total()), static_cast<float>(page));
    Vertical.SetValue(static_cast<float>(ScrollY()));
    Vertical.SetVisible(Layouts.Total() > page);
    const Rectangle area = TextArea();
    Horizontal.SetLengths(WidestLine() + CaretWidth(), area.Right - area.Left);
    Horizontal.SetValue(HorizontalScroll);
}

// The paragraphs laid out again in the theme's font, at the width the
// edit has now; the view keeps its top paragraph.
void TextEdit::Relayout()
{
    Layouts.Reset(Theme::Of(App()).Font, WrapWidth());
    ComposedParagraph.reset();
    PlaceholderLayout.reset();
    Words.reset();
    TopParagraph = std::min(TopParagraph, Doc.ParagraphCount() - 1);
    TopOffset = 0;
    ShowComposition();
    UpdateBars();
    RequestRedraw();
}

// The widest line laid out, the composition's among them while it shows.
float TextEdit::WidestLine() const
{
    return std::max(Layouts.WidestLine(), ComposedParagraph ? ComposedLayout->Width() : 0.0f);
}

// Scrolls as little as shows the caret's line, down and across (after
// the composition's caret while there is one).
void TextEdit::KeepCaretInView()
{
    const auto [layout, offset] = ShownCaret();
    const TextLayout::Caret place = layout->CaretPosition(offset);
    const double top = Layouts.Top(Doc.Caret().Paragraph) + place.Top;
    const double bottom = top + Layouts.LayoutFont().LineHeight();
    double y = ScrollY();
    y = std::min(y, top);
    y = std::max(y, bottom - PageHeight());
    const Rectangle area = TextArea();
    const float room = std::max(0.0f, area.Right - area.Left - CaretWidth());
    const float x = LineLeft(layout->Lines()[LineOf(*layout, offset)]) + place.X;
    const float across = std::clamp(HorizontalScroll, x - room, std::max(x - room, x));
    SetScroll(std::max(0.0, y), across);
}

void TextEdit::ScrollBy(double dy, float dx)
{
    SetScroll(ScrollY() + dy, HorizontalScroll + dx);
}

// Keeps the view's top as a paragraph and a height into it.
void TextEdit::SetScroll(double y, float x)
{
    if (std::isnan(y) || std::isnan(x)) {
        return;
    }
    y = std::clamp(y, 0.0, MaximumScrollY());
    const Rectangle area = TextArea();
    const float widest = WidestLine() + CaretWidth();
    x = Wrapping ? 0 : std::clamp(x, 0.0f, std::max(0.0f, widest - (area.Right - area.Left)));
    if (y != ScrollY() || x != HorizontalScroll) {
        RequestRedraw();
    }
    TopParagraph = Layouts.ParagraphAt(y);
    TopOffset = y - Layouts.Top(TopParagraph);
    HorizontalScroll = x;
    Vertical.SetValue(static_cast<float>(y));
    Horizontal.SetValue(x);
}

double TextEdit::PageHeight() const
{
    const Rectangle area = TextArea();
    return std::max(0.0f, area.Bottom - area.Top);
}

// Grows the selection to the point: by words after a double click, by
// paragraphs after a triple one, on both sides of what was pressed (on
// the caret stops of the text as it is now: the program may have given
// the edit another text during the drag).
void TextEdit::DragTo(float x, float y)
{
    const TextPosition place = PositionAt(x, y);
    const unsigned clicks = Clicks.Count();
    if (clicks < 2) {
        MoveCaret(place, true);
        return;
    }
    const std::pair<TextPosition, TextPosition> span = clicks == 2 ? WordAt(place) : ParagraphAt(place);
    const TextPosition pressedStart = Snapped(PressedStart);
    const TextPosition pressedEnd = Snapped(PressedEnd);
    if (span.first < pressedStart) {
        SelectSpan(pressedEnd, span.first);
    } else {
        SelectSpan(pressedStart, std::max(span.second, pressedEnd));
    }
}

// While a drag holds the pointer past the top or the bottom, the text
// scrolls by as much as the pointer is past, up to a page, and the
// selection follows.
void TextEdit::AutoScroll()
{
    if (!Dragging || !IsDragOutside()) {
        Scrolling.Stop();
        return;
    }
    const Rectangle area = TextArea();
    const double past = DragY < area.Top ? DragY - area.Top : DragY - area.Bottom;
    const double page = PageHeight();
    ScrollBy(std::clamp(past, -page, page), 0);
    DragTo(DragX, DragY);
}

bool TextEdit::IsDragOutside() const
{
    const Rectangle area = TextArea();
    return DragY < area.Top || DragY > area.Bottom;
}

// Laid out again at each change and each frame while it shows (the font
// may have changed under it): one paragraph, while an input method
// composes.
void TextEdit::ShowComposition()
{
    GiveBackComposedHeight();
    if (Composed.empty()) {
        return;
    }
    const TextPosition caret = Doc.Caret();
    const std::string& paragraph = Doc.Paragraph(caret.Paragraph);
    ComposedText.assign(paragraph, 0, caret.Offset);
    ComposedText += Composed;
    ComposedText.append(paragraph, caret.Offset);
    if (ComposedLayout && ComposedLayout->LayoutFont() == Layouts.LayoutFont() &&
        ComposedLayout->MaxWidth() == Layouts.Width()) {
        ComposedLayout->SetText(ComposedText);
    } else {
        ComposedLayout.emplace(Layouts.LayoutFont(), ComposedText, Layouts.Width());
    }
    LayoutOf(caret.Paragraph);
    Layouts.SetShownHeight(caret.Paragraph, ComposedLayout->Height());
    ComposedParagraph = caret.Paragraph;
}

// Before the document changes, while the paragraph is still where it was.
// The text may be shorter then: the view stays within it.
void TextEdit::GiveBackComposedHeight()
{
    if (ComposedParagraph) {
        Layouts.SetShownHeight(*ComposedParagraph, LayoutOf(*ComposedParagraph).Height());
        ComposedParagraph.reset();
        SetScroll(ScrollY(), HorizontalScroll);
    }
}

// The composition stands at the caret: what follows the caret in its
// paragraph follows the composition.
std::size_t TextEdit::ShownOffset(std::size_t paragraph, std::size_t offset) const
{
    return ComposedParagraph == paragraph && offset > Doc.Caret().Offset ? offset + Composed.size() : offset;
}

std::pair<const TextLayout*, std::size_t> TextEdit::ShownCaret() const
{
    const TextPosition caret = Doc.Caret();
    if (ComposedParagraph == caret.Paragraph) {
        return {&*ComposedLayout, caret.Offset + ComposedCaret};
    }
    return {&LayoutOf(caret.Paragraph), caret.Offset};
}

// Lays out the paragraphs in view, which may change the heights that put
// them there, until a round changes no height: the view is then inside the
// text, and drawing it lays out nothing that moves it again. A round that
// changes a height made an estimated one exact, so the rounds end within
// as many as there are paragraphs.
void TextEdit::LayOutView()
{
    Layouts.NextRound();
    ShowComposition();
    for (std::size_t round = 0; round < Doc.ParagraphCount() + 2; ++round) {
        const double before = ScrollY();
        const double total = Layouts.Total();
        const double bottom = before + PageHeight();
        for (std::size_t paragraph = TopParagraph; paragraph < Doc.ParagraphCount() && Layouts.Top(paragraph) < bottom;
             ++paragraph) {
            Layouts.Layout(paragraph);
        }
        SetScroll(before, HorizontalScroll);
        if (Layouts.Total() == total) {
            break;
        }
    }
    UpdateBars();
}

void TextEdit::DrawBox(const Look::State& state) const
{
    const Theme& theme = Theme::Of(App());
    Painter::FillRectangle(Area(), state.Enabled ? theme.Base : theme.Window);
    Painter::DrawFrame(Area(), theme.FrameWidth, Look::Edge(theme, state));
}

// At the start of the placeholder's own paragraph, wrapped as the text is.
void TextEdit::DrawPlaceholder()
{
    if (PlaceholderText.empty()) {
        return;
    }
    const Theme& theme = Theme::Of(App());
    if (!PlaceholderLayout || PlaceholderLayout->MaxWidth() != WrapWidth()) {
        PlaceholderLayout.emplace(theme.Font, PlaceholderText, WrapWidth());
    }
    const Rectangle area = TextArea();
    const Rectangle box(area.Left - HorizontalScroll, area.Top, area.Left - HorizontalScroll + AlignWidth(), area.Top);
    PlaceholderPaint.Draw(App(), *PlaceholderLayout, box, Alignment::Start, Alignment::Start, theme.DisabledText);
}

// Only its lines in view: a long paragraph costs what shows of it.
void TextEdit::DrawParagraph(std::size_t paragraph, const Look::State& state)
{
    const Theme& theme = Theme::Of(App());
    const bool composing = ComposedParagraph == paragraph;
    const TextLayout& layout = composing ? *ComposedLayout : Layouts.Layout(paragraph);
    TextPainter& paint = composing ? ComposedPaint : Layouts.Painter(paragraph);
    const Rectangle area = TextArea();
    const auto top = static_cast<float>(area.Top + (Layouts.Top(paragraph) - ScrollY()));
    const float left = area.Left - HorizontalScroll;
    const float line = layout.LayoutFont().LineHeight();
    const auto count = static_cast<float>(layout.LineCount());
    const auto first = static_cast<std::size_t>(std::clamp(std::floor((area.Top - top) / line), 0.0f, count));
    const auto end = static_cast<std::size_t>(std::clamp(std::ceil((area.Bottom - top) / line), 0.0f, count));
    const Rectangle box(left, top, left + AlignWidth(), top);
    paint.DrawLines(App(), layout, box, Alignment::Start, Look::Ink(theme, state), {area.Left, area.Right, first, end});
    for (std::size_t index = first; index < end; ++index) {
        DrawSelectionOn(paragraph, layout, paint, index, left, top);
        if (composing) {
            DrawCompositionOn(layout, index, left, top);
        }
    }
}

// The selected runs of the line: the highlight, then the text again in the
// highlighted colour, clipped to each run. A selection that goes on past
// the line's end lights the rest of the line up to the text's edge.
void TextEdit::DrawSelectionOn(std::size_t paragraph, const TextLayout& layout, TextPainter& paint, std::size_t index,
                               float left, float top)
{
    const TextPosition start = Doc.SelectionStart();
    const TextPosition end = Doc.SelectionEnd();
    if (start == end || paragraph < start.Paragraph || paragraph > end.Paragraph) {
        return;
    }
    const Theme& theme = Theme::Of(App());
    const std::size_t from = paragraph == start.Paragraph ? ShownOffset(paragraph, start.Offset) : 0;
    const std::size_t to =
        paragraph == end.Paragraph ? ShownOffset(paragraph, end.Offset) : std::numeric_limits<std::size_t>::max();
    const TextLayout::Line& line = layout.Lines()[index];
    const bool lastLine = index + 1 == layout.LineCount();
    const float lineLeft = left + LineLeft(line);
    const float lineTop = top + line.Top;
    const float lineBottom = lineTop + layout.LayoutFont().LineHeight();
    const Rectangle box(left, top, left + AlignWidth(), top);
    ForEachRunOnLine(layout, line, from, to, [&](float runLeft, float runRight) {
        Painter::FillRectangle(Rectangle(lineLeft + runLeft, lineTop, lineLeft + runRight, lineBottom),
                               theme.Highlight);
        const Painter::ColumnClip clip(lineLeft + runLeft, lineLeft + runRight);
        paint.DrawLines(App(), layout, box, Alignment::Start, theme.HighlightedText,
                        {lineLeft + runLeft, lineLeft + runRight, index, index + 1});
    });
    const bool pastEnd = lastLine ? to > line.End : from < line.End && to > line.End;
    if (pastEnd) {
        const Rectangle area = TextArea();
        const Rectangle rest = line.RightToLeft ? Rectangle(area.Left, lineTop, lineLeft, lineBottom)
                                                : Rectangle(lineLeft + line.Width, lineTop, area.Right, lineBottom);
        Painter::FillRectangle(rest, theme.Highlight);
    }
}

// A line under the composition's runs on the line, as the text field
// draws it.
void TextEdit::DrawCompositionOn(const TextLayout& layout, std::size_t index, float left, float top) const
{
    const Theme& theme = Theme::Of(App());
    const std::size_t start = Doc.Caret().Offset;
    const TextLayout::Line& line = layout.Lines()[index];
    const float lineLeft = left + LineLeft(line);
    const float baseline = top + line.Top + std::round(layout.LayoutFont().Ascent()) + 1;
    const float thickness = std::max(1.0f, std::round(theme.FrameWidth));
    ForEachRunOnLine(layout, line, start, start + Composed.size(), [&](float runLeft, float runRight) {
        Painter::FillRectangle(Rectangle(lineLeft + runLeft, baseline, lineLeft + runRight, baseline + thickness),
                               theme.Text);
    });
}

void TextEdit::DrawCaret() const
{
    const TextPosition caret = Doc.Caret();
    const auto [layout, offset] = ShownCaret();
    const Rectangle area = TextArea();
    const float left = area.Left - HorizontalScroll + LineLeft(layout->Lines()[LineOf(*layout, offset)]);
    const auto top = static_cast<float>(area.Top + Layouts.Top(caret.Paragraph) - ScrollY());
    Look::DrawCaret(Theme::Of(App()), layout->CaretsAt(offset), left, top);
}

// Lines scrolled partly out of the text area would show over the padding:
// the padding is painted again over them.
void TextEdit::CoverPadding(const Look::State& state) const
{
    const Theme& theme = Theme::Of(App());
    const Colour base = state.Enabled ? theme.Base : theme.Window;
    Painter::FillAround(Painter::Inset(Area(), theme.FrameWidth), TextArea(), base);
}

float TextEdit::CaretWidth() const
{
    return Look::CaretWidth(Theme::Of(App()));
}

}  // namespace mox::GUI
