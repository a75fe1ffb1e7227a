#ifndef MOX_GUI_LABEL_H
#define MOX_GUI_LABEL_H

#include <gui/Alignment.h>
#include <gui/Colour.h>
#include <gui/Export.h>
#include <gui/Font.h>
#include <gui/GraphicObject.h>
#include <gui/TextLayout.h>
#include <gui/TextPainter.h>
#include <gui/Utilities.h>

#include <optional>
#include <string>

namespace mox::GUI {

class Application;

// A text drawn in a rectangle: shaped, bidi and with fallback fonts as
// TextLayout makes it, placed by a horizontal and a vertical alignment
// (left and centred by default), in its own colour or, until one is set,
// in its theme's text colour. A text wider than the label is elided with
// "…" (by default) or wrapped; what does not fit is clipped, and wrapped
// lines taller than the label show from the first, whatever the vertical
// alignment. A change asks
// for a redraw, and one that changes the size the text needs asks for a
// new layout too.
//
// A run of labels in a pass sets the OpenGL state of text once
// (GraphicObject::SetSharesDrawState): a class derived from Label whose
// Draw makes OpenGL calls of its own calls SetSharesDrawState(false).
class MOX_GUI_API Label : public GraphicObject {
public:
    // What a text too wide for the label does.
    enum class Overflow { Elide, Wrap };
    // The theme's colours a label may draw in: its text on the window or a
    // base, its text on the highlight (a selected row), or disabled text.
    enum class Ink { Text, HighlightedText, DisabledText };

    // A top-level label on app, in a font of its own.
    Label(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string text, Font font);
    // A label inside parent.
    Label(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string text, Font font);
    // In the theme's font, which it follows (Theme::Font).
    Label(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string text);
    Label(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string text);
    // In the theme's font, and placed by a layout later: until then at an
    // empty rectangle, on plane 0.
    Label(mox::GUI::Application& app, std::string text);
    Label(GraphicObject& parent, std::string text);

    void SetText(std::string text);
    const std::string& Text() const;
    // A font of the label's own, or the theme's font again, which the label
    // then follows when the theme changes.
    void SetFont(Font font);
    void UseThemeFont();
    // The font the text is laid out in: the label's own, or its theme's,
    // valid until the next SetTheme.
    const Font& TextFont() const;
    // A colour of the label's own, or one of the theme's again (its text
    // colour by default), which follows the theme as it changes.
    void SetColour(Colour colour);
    void UseThemeColour(Ink ink = Ink::Text);
    // The colour the text is drawn in.
    Colour TextColour() const;
    // Where the lines stand in the area: Start and End follow each
    // paragraph's direction, Left and Right do not.
    void SetAlignment(Alignment horizontal, Alignment vertical);
    Alignment HorizontalAlignment() const;
    Alignment VerticalAlignment() const;
    void SetOverflow(Overflow overflow);
    Overflow TextOverflow() const;
    // Room for a text the label may show later: it asks for at least that
    // text's size as well as its own, so that a label whose text changes
    // within a known range (a value from "0%" to "100%") keeps its size and
    // the layout around it stays still. Empty, as by default, reserves
    // nothing.
    void SetReservedText(std::string text);
    const std::string& ReservedText() const;
    // Whether a change of the size its text needs asks for a layout: true
    // by default. A label that its owner places itself, as a view places a
    // row's, says false, so that showing another text lays nothing out.
    void SetRequestsLayout(bool requests);

    // The size of the whole text, on as few lines as its line separators make.
    Size TextSize() const;
    // Preferred: the text's size with room for its ink where it reaches past
    // the text's box (the dots of "Ü", a Devanagari vowel sign before the
    // start), grown to the reserved text's. Minimum: the same when eliding
    // (it elides when given less all the same), one line high when
    // wrapping. No maximum.
    SizeHint Hint() const override;
    // True when wrapping: the wrapped text's height then depends on the
    // width, and layouts give the label the height of its lines at the
    // width they give it.
    bool HasHeightForWidth() const override;
    // The height of the text laid out for width, with room for its ink:
    // wrapped within it when wrapping, on its own lines when eliding.
    float HeightForWidth(float width) const override;
    // A label to assistive technologies, named by its text; it names the
    // field a layout puts beside it, too.
    void Describe(AccessibleDescription& about) const override;

    // What is drawn for the label's current width: the text, elided or wrapped.
    const TextLayout& Layout() const;
    // What drew the text in the last pass.
    const TextPainter& Drawing() const;

protected:
    void Draw() override;
    void HandleThemeChange() override;

private:
    // After a change of the text or the font; before: the hint until then.
    void TextChanged(const SizeHint& before);
    // The hint to compare with after a change, when the label asks for layouts.
    SizeHint HintBeforeChange() const;
    void ForgetShown();
    void AskForLayout();
    const TextLayout& Natural() const;
    Size ReservedSize() const;
    TextPainter::Overhang NaturalOverhang() const;
    static Size WithInk(Size box, const TextPainter::Overhang& ink);
    // The text laid out for width, kept until another width is asked for.
    const TextLayout& LaidOut(float width) const;
    TextLayout Fitted(float width) const;

    std::string Content;
    std::string Reserved;
    // None: the theme's.
    std::optional<Font> OwnFont;
    std::optional<Colour> OwnColour;
    Ink ThemeInk = Ink::Text;
    bool RequestsLayout = true;
    Alignment Horizontal = Alignment::Start;
    Alignment Vertical = Alignment::Center;
    Overflow Mode = Overflow::Elide;
    // Laid out when first needed, again after a change.
    mutable std::optional<TextLayout> NaturalLayout;
    mutable std::optional<TextLayout> ReservedLayout;
    mutable std::optional<TextPainter::Overhang> NaturalInk;
    // What is drawn: the natural layout when the text fits, else Shown, the
    // text fitted to ShownWidth; null until laid out again.
    mutable std::optional<TextLayout> Shown;
    mutable const TextLayout* ShownLayout = nullptr;
    mutable float ShownWidth = 0;
    mutable TextPainter::Overhang ShownOverhang{0, 0, 0, 0};
    TextPainter Painter;
};

}  // namespace mox::GUI

#endif
