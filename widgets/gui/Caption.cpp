/*
 * Caches the shaping of a caption at two levels: the whole text in Laid, and a version cut to a
 * width in Shortened. Draw asks Fitted, which asks Layout, so each level is rebuilt on demand just
 * when what it was made from has changed.
 */
#include <gui/Caption.h>

#include <gui/Elision.h>
#include <gui/Theme.h>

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
    // Shortened may stay, since Fitted compares the identity of the layout it came from.
    Laid.reset();
    return true;
}

// The reference points into the cache, so it must not be kept across SetText or a change of font.
const TextLayout& Caption::Layout(const Theme& theme) const
{
    if (!Laid || Laid->LayoutFont() != theme.Font) {
        Laid.emplace(theme.Font, Content);
    }
    return *Laid;
}

Size Caption::TextSize(const Theme& theme) const
{
    const TextLayout& layout = Layout(theme);
    return {layout.Width(), layout.Height()};
}

const TextLayout& Caption::Fitted(const Theme& theme, float width) const
{
    const TextLayout& whole = Layout(theme);
    if (whole.Width() <= width) {
        return whole;
    }
    // Width alone is not enough: a new text or font in a box of the same width needs a new cut.
    if (!Shortened || ShortenedWidth != width || ShortenedFrom != whole.Identity()) {
        Shortened = Elided(whole, Content, width);
        ShortenedWidth = width;
        ShortenedFrom = whole.Identity();
    }
    return *Shortened;
}

void Caption::Draw(Application& app, const Theme& theme, const mox::GUI::Rectangle& box, Alignment horizontal,
                   Colour colour)
{
    Glyphs.Draw(app, Fitted(theme, box.Right - box.Left), box, horizontal, Alignment::Center, colour);
}

}  // namespace mox::GUI::Implementation
