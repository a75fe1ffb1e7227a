#ifndef MOX_GUI_CAPTION_H
#define MOX_GUI_CAPTION_H

#include <gui/Alignment.h>
#include <gui/Colour.h>
#include <gui/Export.h>
#include <gui/Font.h>
#include <gui/Size.h>
#include <gui/TextLayout.h>
#include <gui/TextPainter.h>
#include <gui/Utilities.h>

#include <memory>
#include <optional>
#include <string>

namespace mox::GUI {

class Application;
struct Theme;

namespace Implementation {

// A widget's caption: its text, measured in the theme's font once per text
// and font, elided with "…" when its box is narrower than it, and the
// painter that draws it. Once drawn, a caption keeps only its size and what
// its painter holds (the glyphs and their places), not its layout, so that
// a button costs little memory, and an unchanged caption costs a frame no
// shaping; eliding it at another width lays it out again.
class MOX_GUI_API Caption {
public:
    explicit Caption(std::string text);

    const std::string& Text() const;
    // Whether the text changed.
    bool SetText(std::string text);
    // The whole text's size in the theme's font.
    Size TextSize(const Theme& theme) const;
    // What is drawn in a box width wide: the text, or its start with "…";
    // laid out again when the caption dropped it, and held until it is
    // drawn.
    const TextLayout& Fitted(const Theme& theme, float width) const;
    // One line centred across the box, placed along it by horizontal.
    void Draw(Application& app, const Theme& theme, const mox::GUI::Rectangle& box, Alignment horizontal,
              Colour colour);

private:
    // Measures the text again when it or the theme's font changed since.
    void Measure(const Theme& theme) const;
    const TextLayout& Whole(const Theme& theme) const;

    std::string Content;
    mutable std::optional<Font> MeasuredIn;
    mutable Size Measured{0, 0};
    mutable std::unique_ptr<TextLayout> WholeLayout;
    // The elided text, and the width it was made for.
    mutable std::unique_ptr<TextLayout> ElidedLayout;
    mutable float ElidedWidth = 0;
    // What Glyphs holds, while Drawn: the text fitted to a width, or to
    // none (infinity) for the whole text.
    mutable bool Drawn = false;
    float DrawnFit = 0;
    TextPainter Glyphs;
};

}  // namespace Implementation

}  // namespace mox::GUI

#endif
