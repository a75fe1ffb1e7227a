#include <gui/Elision.h>

#include <gui/FontFace.h>

#include <hb.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace mox::GUI::Implementation {

namespace {

constexpr const char* Ellipsis = "\u2026";
constexpr char32_t EllipsisCharacter = U'\u2026';
// Cut texts laid out after the one the whole text's places point to,
// before a plain search takes over.
constexpr int StepsBack = 2;

float EllipsisAdvance(const Font& font)
{
    const FontFace& face = font.Face(font.FaceFor(EllipsisCharacter));
    return static_cast<float>(hb_font_get_glyph_h_advance(face.HarfBuzzFont(), face.GlyphIndex(EllipsisCharacter))) /
        64.0f;
}

// Whether the text is one line of one direction: its glyphs' clusters then
// run one way along it, and a caret's place tells how wide the text
// before it is.
bool RunsOneWay(const TextLayout& whole)
{
    if (whole.LineCount() != 1) {
        return false;
    }
    const bool backwards = whole.Lines().front().RightToLeft;
    std::optional<std::size_t> previous;
    for (const PlacedGlyph& glyph : whole.Glyphs()) {
        if (previous && (backwards ? glyph.Cluster > *previous : glyph.Cluster < *previous)) {
            return false;
        }
        previous = glyph.Cluster;
    }
    return true;
}

float WidthBefore(const TextLayout& whole, std::size_t offset)
{
    const float x = whole.CaretPosition(offset).X;
    return whole.Lines().front().RightToLeft ? whole.Width() - x : x;
}

}  // namespace

// On a line of one direction the whole layout's places point to the cut,
// so a caption is laid out twice in all, the whole and the cut text,
// rather than once per step of a search; the search is left for text of
// several lines or mixed directions, and for places that shaping the cut
// text proved wrong.
TextLayout Elided(const TextLayout& whole, const std::string& text, float width)
{
    if (whole.Width() <= width) {
        return whole;
    }
    std::vector<std::size_t> stops{0};
    while (stops.back() < text.size()) {
        stops.push_back(whole.NextCaretStop(stops.back()));
    }
    const auto withEllipsis = [&](std::size_t end) {
        return TextLayout(whole.LayoutFont(), text.substr(0, end) + Ellipsis);
    };
    std::size_t fits = 0;
    std::size_t tooLong = stops.size() - 1;
    if (RunsOneWay(whole)) {
        const float room = width - EllipsisAdvance(whole.LayoutFont());
        std::size_t guess = 0;
        while (guess + 1 < tooLong && WidthBefore(whole, stops[guess + 1]) <= room) {
            ++guess;
        }
        for (int step = 0; step <= StepsBack; ++step) {
            TextLayout cut = withEllipsis(stops[guess]);
            if (cut.Width() <= width) {
                return cut;
            }
            tooLong = guess;
            if (guess == 0) {
                return cut;
            }
            --guess;
        }
    }
    while (tooLong - fits > 1) {
        const std::size_t middle = (fits + tooLong) / 2;
        if (withEllipsis(stops[middle]).Width() <= width) {
            fits = middle;
        } else {
            tooLong = middle;
        }
    }
    return withEllipsis(stops[fits]);
}

}  // namespace mox::GUI::Implementation
