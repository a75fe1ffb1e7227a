#include <gui/Label.h>

#include <gui/Application.h>
#include <gui/Elision.h>
#include <gui/Theme.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace mox::GUI {

namespace {

float WidthOf(const Rectangle& area)
{
    return area.Right - area.Left;
}

}  // namespace

Label::Label(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string text, Font font)
    : GraphicObject(app, area, plane),
      Content(std::move(text)),
      OwnFont(std::move(font))
{
    Theme::EnsureSet(App());
    SetSharesDrawState(true);
}

Label::Label(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string text, Font font)
    : GraphicObject(area, plane, parent),
      Content(std::move(text)),
      OwnFont(std::move(font))
{
    Theme::EnsureSet(App());
    SetSharesDrawState(true);
}

Label::Label(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string text)
    : GraphicObject(app, area, plane),
      Content(std::move(text))
{
    Theme::EnsureSet(app);
    SetSharesDrawState(true);
}

Label::Label(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string text)
    : GraphicObject(area, plane, parent),
      Content(std::move(text))
{
    Theme::EnsureSet(App());
    SetSharesDrawState(true);
}

Label::Label(mox::GUI::Application& app, std::string text) : Label(app, Implementation::Unplaced(), 0, std::move(text))
{
}

Label::Label(GraphicObject& parent, std::string text) : Label(Implementation::Unplaced(), 0, parent, std::move(text))
{
}

void Label::SetText(std::string text)
{
    if (text == Content) {
        return;
    }
    const SizeHint before = HintBeforeChange();
    Content = std::move(text);
    TextChanged(before);
    TellAccessibility(AccessibleEvent::NameChanged());
}

void Label::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::Label;
    about.Name = Content;
}

const std::string& Label::Text() const
{
    return Content;
}

void Label::SetFont(Font font)
{
    if (OwnFont && font == *OwnFont) {
        return;
    }
    const SizeHint before = HintBeforeChange();
    OwnFont = std::move(font);
    ReservedLayout.reset();
    TextChanged(before);
}

void Label::UseThemeFont()
{
    if (!OwnFont) {
        return;
    }
    const SizeHint before = HintBeforeChange();
    OwnFont.reset();
    ReservedLayout.reset();
    TextChanged(before);
}

const Font& Label::TextFont() const
{
    return OwnFont ? *OwnFont : Theme::Of(App()).Font;
}

void Label::SetColour(Colour colour)
{
    OwnColour = colour;
    RequestRedraw();
}

void Label::UseThemeColour(Ink ink)
{
    if (!OwnColour && ink == ThemeInk) {
        return;
    }
    OwnColour.reset();
    ThemeInk = ink;
    RequestRedraw();
}

Colour Label::TextColour() const
{
    if (OwnColour) {
        return *OwnColour;
    }
    const Theme& theme = Theme::Of(App());
    switch (ThemeInk) {
    case Ink::HighlightedText:
        return theme.HighlightedText;
    case Ink::DisabledText:
        return theme.DisabledText;
    case Ink::Text:
        break;
    }
    return theme.Text;
}

void Label::SetAlignment(Alignment horizontal, Alignment vertical)
{
    Horizontal = horizontal;
    Vertical = vertical;
    RequestRedraw();
}

Alignment Label::HorizontalAlignment() const
{
    return Horizontal;
}

Alignment Label::VerticalAlignment() const
{
    return Vertical;
}

void Label::SetOverflow(Overflow overflow)
{
    if (overflow == Mode) {
        return;
    }
    Mode = overflow;
    ForgetShown();
    AskForLayout();
    RequestRedraw();
}

Label::Overflow Label::TextOverflow() const
{
    return Mode;
}

void Label::SetReservedText(std::string text)
{
    if (text == Reserved) {
        return;
    }
    Reserved = std::move(text);
    ReservedLayout.reset();
    AskForLayout();
}

const std::string& Label::ReservedText() const
{
    return Reserved;
}

void Label::SetRequestsLayout(bool requests)
{
    RequestsLayout = requests;
}

Size Label::TextSize() const
{
    return {Natural().Width(), Natural().Height()};
}

// As Qt's labels do: a label that elides asks for its whole text, and elides
// only when it is given less; one that wraps asks for one line at least.
// Both leave room for the ink that reaches past the text's box, which the
// label's clip would cut.
SizeHint Label::Hint() const
{
    const Size own = WithInk(TextSize(), NaturalOverhang());
    const Size reserved = ReservedSize();
    const Size text{std::max(own.Width, reserved.Width), std::max(own.Height, reserved.Height)};
    const TextPainter::Overhang ink = NaturalOverhang();
    const Size minimum = Mode == Overflow::Elide ? text : Size{0, TextFont().LineHeight() + ink.Top + ink.Bottom};
    const float unbounded = std::numeric_limits<float>::infinity();
    return {minimum, text, {unbounded, unbounded}};
}

bool Label::HasHeightForWidth() const
{
    return Mode == Overflow::Wrap;
}

float Label::HeightForWidth(float width) const
{
    const TextLayout& layout = LaidOut(width);
    const TextPainter::Overhang ink = TextPainter::InkOverhang(layout);
    return layout.Height() + ink.Top + ink.Bottom;
}

const TextLayout& Label::Layout() const
{
    return LaidOut(WidthOf(Area()));
}

const TextPainter& Label::Drawing() const
{
    return Painter;
}

// Wrapped lines taller than the label show from the first: what is cut is
// the end, as a reader expects, not the start.
//
// The text is placed in the area less its ink's overhang, so that the ink
// stays inside the area when the label has the room its hint asks for.
void Label::Draw()
{
    const TextLayout& layout = Layout();
    const Rectangle& area = Area();
    const TextPainter::Overhang ink = ShownOverhang;
    const Rectangle box(area.Left + ink.Left, area.Top + ink.Top,
                        std::max(area.Left + ink.Left, area.Right - ink.Right),
                        std::max(area.Top + ink.Top, area.Bottom - ink.Bottom));
    const bool overflows = Mode == Overflow::Wrap && layout.Height() > box.Bottom - box.Top;
    Painter.Draw(App(), layout, box, Horizontal, overflows ? Alignment::Start : Vertical, TextColour());
}

// The host lays the window out again after a theme change, so a new font's
// sizes are asked for then.
void Label::HandleThemeChange()
{
    if (!OwnFont) {
        ReservedLayout.reset();
        NaturalLayout.reset();
        ForgetShown();
    }
}

// A layout is asked for only when the label asks it for another size: a
// count that ticks in a cell of a fixed size moves nothing. A wrapping
// label's height follows its text at any width, so it always asks. A label
// that asks for no layout lays its text out only when it is drawn or
// measured, so a row's label bound beyond the view shapes nothing.
void Label::TextChanged(const SizeHint& before)
{
    NaturalLayout.reset();
    ForgetShown();
    if (RequestsLayout && (Mode == Overflow::Wrap || Hint() != before)) {
        RequestLayout();
    }
    RequestRedraw();
}

SizeHint Label::HintBeforeChange() const
{
    return RequestsLayout ? Hint() : SizeHint();
}

void Label::ForgetShown()
{
    Shown.reset();
    ShownLayout = nullptr;
}

void Label::AskForLayout()
{
    if (RequestsLayout) {
        RequestLayout();
    }
}

// A layout usually asks for the height at the width it then gives, so the
// lines it measured are the ones drawn.
// A text that fits is drawn from its natural layout, with no copy and no
// second reading of its ink.
const TextLayout& Label::LaidOut(float width) const
{
    if (ShownLayout != nullptr && ShownWidth == width) {
        return *ShownLayout;
    }
    ShownWidth = width;
    if (Mode == Overflow::Elide && Natural().Width() <= width) {
        Shown.reset();
        ShownLayout = &Natural();
        ShownOverhang = NaturalOverhang();
    } else {
        Shown = Fitted(width);
        ShownLayout = &*Shown;
        ShownOverhang = TextPainter::InkOverhang(*Shown);
    }
    return *ShownLayout;
}

Size Label::ReservedSize() const
{
    if (Reserved.empty()) {
        return {0, 0};
    }
    if (!ReservedLayout) {
        ReservedLayout.emplace(TextFont(), Reserved);
    }
    return WithInk({ReservedLayout->Width(), ReservedLayout->Height()}, TextPainter::InkOverhang(*ReservedLayout));
}

TextPainter::Overhang Label::NaturalOverhang() const
{
    if (!NaturalInk) {
        NaturalInk = TextPainter::InkOverhang(Natural());
    }
    return *NaturalInk;
}

Size Label::WithInk(Size box, const TextPainter::Overhang& ink)
{
    return {box.Width + ink.Left + ink.Right, box.Height + ink.Top + ink.Bottom};
}

const TextLayout& Label::Natural() const
{
    if (!NaturalLayout) {
        NaturalLayout.emplace(TextFont(), Content);
        NaturalInk.reset();
    }
    return *NaturalLayout;
}

TextLayout Label::Fitted(float width) const
{
    if (Mode == Overflow::Wrap) {
        return {TextFont(), Content, width};
    }
    return Implementation::Elided(Natural(), Content, width);
}

}  // namespace mox::GUI
