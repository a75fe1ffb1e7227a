#include <gui/TextLayout.h>

#include <gui/FontFace.h>

#include <hb-ot.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mox::GUI {

float TextLayout::Width() const
{
    return WidestLine;
}

float TextLayout::Height() const
{
    return static_cast<float>(LineList.size()) * LayoutFontHandle.LineHeight();
}

std::size_t TextLayout::LineCount() const
{
    return LineList.size();
}

const std::vector<PlacedGlyph>& TextLayout::Glyphs() const
{
    return Placed;
}

const std::vector<TextLayout::Line>& TextLayout::Lines() const
{
    return LineList;
}

const Font& TextLayout::LayoutFont() const
{
    return LayoutFontHandle;
}

float TextLayout::MaxWidth() const
{
    return Limit;
}

std::uint64_t TextLayout::Identity() const
{
    return Serial;
}

std::size_t TextLayout::LineOf(std::size_t offset) const
{
    const auto after = std::upper_bound(LineList.begin(), LineList.end(), offset,
                                        [](std::size_t value, const Line& line) { return value < line.Begin; });
    return after == LineList.begin() ? 0 : static_cast<std::size_t>(after - LineList.begin()) - 1;
}

// The last line whose top is at or above y: the first above the text, the
// last below it, and the first for a NaN.
std::size_t TextLayout::LineAt(float y) const
{
    if (std::isnan(y)) {
        return 0;
    }
    const auto below = std::upper_bound(LineList.begin() + 1, LineList.end(), y,
                                        [](float value, const Line& line) { return value < line.Top; });
    return static_cast<std::size_t>(below - LineList.begin()) - 1;
}

std::size_t TextLayout::FirstBox(std::size_t line) const
{
    return Edges[line].FirstBox;
}

std::size_t TextLayout::EndBox(std::size_t line) const
{
    return line + 1 < Edges.size() ? Edges[line + 1].FirstBox : Boxes.size();
}

// The leading edge of the cluster at the offset, a place inside it after
// some of its graphemes, or after the line's boxes the trailing edge of the
// last of them in logical order.
float TextLayout::CaretX(std::size_t line, std::size_t offset) const
{
    const std::size_t first = FirstBox(line);
    const std::size_t end = EndBox(line);
    const ClusterBox* last = nullptr;
    for (std::size_t i = first; i < end; ++i) {
        const ClusterBox& box = Boxes[i];
        if (offset == box.Begin) {
            return box.RightToLeft ? box.Right : box.Left;
        }
        if (offset > box.Begin && offset < box.End) {
            return InsideCluster(box, offset);
        }
        if (box.End <= offset && (last == nullptr || box.End > last->End)) {
            last = &box;
        }
    }
    if (last == nullptr) {
        return 0;
    }
    return last->RightToLeft ? last->Left : last->Right;
}

// After the graphemes of the cluster before the offset (a cluster may also
// start inside a grapheme): at the font's ligature caret when its one
// glyph has one for each grapheme boundary inside, else at an even share of
// its advance. GDEF lists a ligature's carets left to right.
float TextLayout::InsideCluster(const ClusterBox& box, std::size_t offset) const
{
    const std::size_t graphemes = CountCaretStops(box.Begin + 1, box.End) + 1;
    const std::size_t before = CountCaretStops(box.Begin + 1, offset + 1);
    if (before == 0) {
        return box.RightToLeft ? box.Right : box.Left;
    }
    if (box.GlyphCount == 1) {
        const PlacedGlyph& glyph = Placed[box.FirstGlyph];
        hb_font_t* font = LayoutFontHandle.Face(glyph.Face).HarfBuzzFont();
        const hb_direction_t direction = box.RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR;
        const auto index = static_cast<unsigned>(box.RightToLeft ? graphemes - 1 - before : before - 1);
        unsigned count = 1;
        hb_position_t caret = 0;
        const unsigned carets = hb_ot_layout_get_ligature_carets(font, direction, glyph.Glyph, index, &count, &caret);
        if (carets == graphemes - 1 && count == 1) {
            return box.Left + static_cast<float>(caret) / 64.0f;
        }
    }
    const float share = static_cast<float>(before) / static_cast<float>(graphemes);
    const float advance = share * (box.Right - box.Left);
    return box.RightToLeft ? box.Right - advance : box.Left + advance;
}

TextLayout::Caret TextLayout::CaretPosition(std::size_t offset) const
{
    const std::size_t line = LineOf(std::min(offset, TextSize));
    const float top = LineList[line].Top;
    return {CaretX(line, std::min(offset, TextSize)), top, top + LayoutFontHandle.LineHeight()};
}

std::size_t TextLayout::OffsetAt(float x, float y) const
{
    const std::size_t line = LineAt(y);
    const LineEdges& edges = Edges[line];
    // Far outside the line, every stop would be as far as float can tell.
    x = std::clamp(x, edges.Left, edges.Right);
    std::size_t best = LineList[line].Begin;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto stop = std::lower_bound(CaretStops.begin(), CaretStops.end(), LineList[line].Begin);
         stop != CaretStops.end() && *stop <= edges.LastOffset; ++stop) {
        const float distance = std::fabs(CaretX(line, *stop) - x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = *stop;
        }
    }
    return best;
}

std::size_t TextLayout::NextCaretStop(std::size_t offset) const
{
    const auto next = std::upper_bound(CaretStops.begin(), CaretStops.end(), offset);
    return next == CaretStops.end() ? TextSize : *next;
}

std::size_t TextLayout::PreviousCaretStop(std::size_t offset) const
{
    const auto next = std::lower_bound(CaretStops.begin(), CaretStops.end(), offset);
    return next == CaretStops.begin() ? 0 : *(next - 1);
}

bool TextLayout::IsCaretStop(std::size_t offset) const
{
    return std::binary_search(CaretStops.begin(), CaretStops.end(), offset);
}

std::size_t TextLayout::CountCaretStops(std::size_t begin, std::size_t end) const
{
    if (end <= begin) {
        return 0;
    }
    const auto first = std::lower_bound(CaretStops.begin(), CaretStops.end(), begin);
    return static_cast<std::size_t>(std::lower_bound(first, CaretStops.end(), end) - first);
}

}  // namespace mox::GUI
