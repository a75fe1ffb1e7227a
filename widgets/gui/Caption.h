#ifndef MOX_GUI_CAPTION_H
#define MOX_GUI_CAPTION_H

#include <gui/Alignment.h>
#include <gui/Colour.h>
#include <gui/Export.h>
#include <gui/Size.h>
#include <gui/TextLayout.h>
#include <gui/TextPainter.h>
#include <gui/Utilities.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mox::GUI {

class Application;
struct Theme;

namespace Implementation {

// A widget's caption: its text, laid out in the theme's font when first
// needed and again when the theme's font changes, elided with "…" when its
// box is narrower than it, and the painter that draws it, so that an
// unchanged caption costs a frame no shaping.
class MOX_GUI_API Caption {
public:
    explicit Caption(std::string text);

    const std::string& Text() const;
    // Whether the text changed.
    bool SetText(std::string text);
    const TextLayout& Layout(const Theme& theme) const;
    Size TextSize(const Theme& theme) const;
    // What is drawn in a box width wide: the text, or its start with "…".
    const TextLayout& Fitted(const Theme& theme, float width) const;
    // One line centred across the box, placed along it by horizontal.
    void Draw(Application& app, const Theme& theme, const mox::GUI::Rectangle& box, Alignment horizontal,
              Colour colour);

private:
    std::string Content;
    mutable std::optional<TextLayout> Laid;
    // The elided text, and the width and the layout it was made for.
    mutable std::optional<TextLayout> Shortened;
    mutable float ShortenedWidth = 0;
    mutable std::uint64_t ShortenedFrom = 0;
    TextPainter Glyphs;
};

}  // namespace Implementation

}  // namespace mox::GUI

#endif
