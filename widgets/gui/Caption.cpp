/*
 * Caches a caption's size, layouts and drawn glyphs, each made when first needed. Measure comes
 * first in every path that takes a theme: on a new text or font it lays the text out and drops
 * what was made from the old one.
 */
#include <gui/Caption.h>

#include <gui/Elision.h>
#include <gui/Theme.h>

#include <limits>
#include <utility>

namespace mox::GUI::Implementation {

Caption::Caption(std::string text) : Content(std::move(text))
{
}

const std::string& Caption::Text() const
{
    return Content;
}

bool Caption::SetText(std::string text)
{
    if (text == Content) {
        return false;
    }
    Content = std::move(text);
    MeasuredIn.reset();
    WholeLayout.reset();
    ElidedLayout.reset();
    Drawn = false;
    return true;
}

void Caption::Measure(const Theme& theme) const
{
    if (MeasuredIn && *MeasuredIn == theme.Font) {
        return;
    }
    WholeLayout = std::make_unique<TextLayout>(theme.Font, Content);
    ElidedLayout.reset();
    Drawn = false;
    Measured = {WholeLayout->Width(), WholeLayout->Height()};
    MeasuredIn = theme.Font;
}

const TextLayout& Caption::Whole(const Theme& theme) const
{
    Measure(theme);
    // Draw lets the layout go but keeps the size, so Measure may return early with no layout to
    // give.
    if (!WholeLayout) {
        WholeLayout = std::make_unique<TextLayout>(theme.Font, Content);
    }
    return *WholeLayout;
}

Size Caption::TextSize(const Theme& theme) const
{
    Measure(theme);
    return Measured;
}

const TextLayout& Caption::Fitted(const Theme& theme, float width) const
{
    Measure(theme);
    if (Measured.Width <= width) {
        return Whole(theme);
    }
    if (!ElidedLayout || ElidedWidth != width) {
        ElidedLayout = std::make_unique<TextLayout>(Elided(Whole(theme), Content, width));
        ElidedWidth = width;
    }
    return *ElidedLayout;
}

void Caption::Draw(Application& app, const Theme& theme, const mox::GUI::Rectangle& box, Alignment horizontal,
                   Colour colour)
{
    Measure(theme);
    const float width = box.Right - box.Left;
    // Text that fits gets the same key at any width. A text 80 wide drawn in boxes of 100 and then
    // 120 reuses its glyphs; a box of 60 makes the key 60 and elides it.
    const float fit = Measured.Width <= width ? std::numeric_limits<float>::infinity() : width;
    if (Drawn && DrawnFit == fit) {
        Glyphs.DrawAgain(app, box, horizontal, Alignment::Center, colour);
        return;
    }
    Glyphs.Draw(app, Fitted(theme, width), box, horizontal, Alignment::Center, colour);
    Drawn = true;
    DrawnFit = fit;
    ElidedLayout.reset();
    WholeLayout.reset();
}

}  // namespace mox::GUI::Implementation
