#include <gui/TextLayout.h>

#include <gui/FontFace.h>

#include <hb-ot.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace mox::GUI {

float TextLayout::Width() const
{
    return WidestLine;
}

float TextLayout::Height() const
{
    return LineList.back().Top + LineList.back().Height;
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

// Empty, the storage kept.
void TextLayout::Clear()
{
    TextSize = 0;
    WidestLine = 0;
    Placed.clear();
    LineList.clear();
    Edges.clear();
    Boxes.clear();
    LogicalBoxes.clear();
    CaretStops.clear();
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

unsigned TextLayout::ParagraphLevel(std::size_t line) const
{
    return LineList[line].RightToLeft ? 1 : 0;
}

// The line's box that shows the byte, found by binary search among its
// boxes in the order of their text; none where the line has no box there.
const TextLayout::ClusterBox* TextLayout::BoxHolding(std::size_t line, std::size_t byte) const
{
    const auto first = LogicalBoxes.begin() + static_cast<std::ptrdiff_t>(FirstBox(line));
    const auto end = LogicalBoxes.begin() + static_cast<std::ptrdiff_t>(EndBox(line));
    const auto after = std::upper_bound(
        first, end, byte, [this](std::size_t value, std::size_t box) { return value < Boxes[box].Begin; });
    if (after == first) {
        return nullptr;
    }
    const ClusterBox& box = Boxes[*(after - 1)];
    return byte < box.End ? &box : nullptr;
}

// Where the text before the offset ends on the screen: the trailing edge of
// its box, or a place inside it; at the line's start (or where the line
// has nothing before), the line's start, at the paragraph's level.
TextLayout::Edge TextLayout::EdgeBefore(std::size_t line, std::size_t offset) const
{
    const unsigned paragraph = ParagraphLevel(line);
    const ClusterBox* box = offset > LineList[line].Begin ? BoxHolding(line, offset - 1) : nullptr;
    if (box == nullptr) {
        return {paragraph != 0 ? Edges[line].Right : Edges[line].Left, paragraph};
    }
    if (offset < box->End) {
        return {InsideCluster(*box, offset), box->Level};
    }
    return {box->RightToLeft() ? box->Left : box->Right, box->Level};
}

// Where the text after the offset starts on the screen: the leading edge
// of its box, or a place inside it; past the line's boxes, the line's end.
TextLayout::Edge TextLayout::EdgeAfter(std::size_t line, std::size_t offset) const
{
    const unsigned paragraph = ParagraphLevel(line);
    const ClusterBox* box = BoxHolding(line, offset);
    if (box == nullptr) {
        return {paragraph != 0 ? Edges[line].Left : Edges[line].Right, paragraph};
    }
    if (offset > box->Begin) {
        return {InsideCluster(*box, offset), box->Level};
    }
    return {box->RightToLeft() ? box->Right : box->Left, box->Level};
}

bool TextLayout::ScreenPlace::operator<(const ScreenPlace& other) const
{
    return X < other.X || (X == other.X && Tie < other.Tie);
}

// Beside the neighbour of the lower level: a character of the paragraph's
// level (what the paragraph's direction types) goes next to it. Among
// places at one x, left to right text puts the earlier offset left, right
// to left the later.
TextLayout::ScreenPlace TextLayout::StrongPlace(std::size_t line, std::size_t offset) const
{
    const Edge before = EdgeBefore(line, offset);
    const Edge after = EdgeAfter(line, offset);
    const Edge& strong = before.Level <= after.Level ? before : after;
    const auto signedOffset = static_cast<long long>(offset);
    return {strong.X, (strong.Level & 1) != 0 ? -signedOffset : signedOffset};
}

float TextLayout::CaretX(std::size_t line, std::size_t offset) const
{
    return StrongPlace(line, offset).X;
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
        return box.RightToLeft() ? box.Right : box.Left;
    }
    if (box.GlyphCount == 1) {
        const PlacedGlyph& glyph = Placed[box.FirstGlyph];
        hb_font_t* font = LayoutFontHandle.Face(glyph.Face).HarfBuzzFont();
        const hb_direction_t direction = box.RightToLeft() ? HB_DIRECTION_RTL : HB_DIRECTION_LTR;
        const auto index = static_cast<unsigned>(box.RightToLeft() ? graphemes - 1 - before : before - 1);
        unsigned count = 1;
        hb_position_t caret = 0;
        const unsigned carets = hb_ot_layout_get_ligature_carets(font, direction, glyph.Glyph, index, &count, &caret);
        if (carets == graphemes - 1 && count == 1) {
            return box.Left + static_cast<float>(caret) / 64.0f;
        }
    }
    const float share = static_cast<float>(before) / static_cast<float>(graphemes);
    const float advance = share * (box.Right - box.Left);
    return box.RightToLeft() ? box.Right - advance : box.Left + advance;
}

TextLayout::Caret TextLayout::CaretPosition(std::size_t offset) const
{
    return CaretsAt(offset).Strong;
}

TextLayout::SplitCaret TextLayout::CaretsAt(std::size_t offset) const
{
    offset = std::min(offset, TextSize);
    const std::size_t line = LineOf(offset);
    const float top = LineList[line].Top;
    const float bottom = top + LineList[line].Height;
    const Edge before = EdgeBefore(line, offset);
    const Edge after = EdgeAfter(line, offset);
    const bool beforeIsStrong = before.Level <= after.Level;
    const Edge& strong = beforeIsStrong ? before : after;
    const Edge& weak = beforeIsStrong ? after : before;
    return {{strong.X, top, bottom}, {weak.X, top, bottom}};
}

template <class Visit>
void TextLayout::VisitStopsOver(std::size_t line, float from, float to, Visit visit) const
{
    const auto first = Boxes.begin() + static_cast<std::ptrdiff_t>(FirstBox(line));
    const auto end = Boxes.begin() + static_cast<std::ptrdiff_t>(EndBox(line));
    const std::size_t lineBegin = LineList[line].Begin;
    const std::size_t last = Edges[line].LastOffset;
    // Boxes are in visual order: their lefts ascend.
    auto box = std::partition_point(first, end, [from](const ClusterBox& b) { return b.Right < from; });
    for (; box != end && box->Left <= to; ++box) {
        auto stop =
            std::lower_bound(CaretStops.begin(), CaretStops.end(), std::max<std::size_t>(box->Begin, lineBegin));
        for (; stop != CaretStops.end() && *stop <= std::min<std::size_t>(box->End, last); ++stop) {
            visit(*stop);
        }
    }
    // Where the text beside a stop lies on no box, its caret stands at an
    // end of the line: the line's first and last stops.
    visit(lineBegin);
    visit(last);
}

// The stop whose strong caret is nearest, among those of the boxes around
// the point: a caret stands on or inside the box of the text beside it.
std::size_t TextLayout::OffsetAt(float x, float y) const
{
    const std::size_t line = LineAt(y);
    const LineEdges& edges = Edges[line];
    // Far outside the line, every stop would be as far as float can tell.
    x = std::clamp(x, edges.Left, edges.Right);
    std::size_t best = LineList[line].Begin;
    float bestDistance = std::numeric_limits<float>::infinity();
    VisitStopsOver(line, x, x, [&](std::size_t stop) {
        const float distance = std::fabs(CaretX(line, stop) - x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = stop;
        }
    });
    // A place inside no box (a stop beyond the clamp) leaves the nearest ones beside it.
    if (bestDistance > 0) {
        VisitStopsOver(line, x - bestDistance, x + bestDistance, [&](std::size_t stop) {
            const float distance = std::fabs(CaretX(line, stop) - x);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = stop;
            }
        });
    }
    return best;
}

// The stop of the nearest screen place past the offset's, in the direction
// asked. A stop's strong caret stands on or inside the box of the text
// beside it, so the boxes from the offset's place on are looked at until
// they lie past the best place found.
std::size_t TextLayout::NeighbourOnScreen(std::size_t offset, bool right) const
{
    offset = std::min(offset, TextSize);
    const std::size_t line = LineOf(offset);
    const ScreenPlace here = StrongPlace(line, offset);
    std::size_t best = offset;
    std::optional<ScreenPlace> bestPlace;
    const std::size_t lineBegin = LineList[line].Begin;
    const std::size_t last = Edges[line].LastOffset;
    const auto consider = [&](const ClusterBox& box) {
        auto stop = std::lower_bound(CaretStops.begin(), CaretStops.end(), std::max<std::size_t>(box.Begin, lineBegin));
        for (; stop != CaretStops.end() && *stop <= std::min<std::size_t>(box.End, last); ++stop) {
            const ScreenPlace place = StrongPlace(line, *stop);
            const bool beyond = right ? here < place : place < here;
            const bool nearer = !bestPlace || (right ? place < *bestPlace : *bestPlace < place);
            if (beyond && nearer) {
                bestPlace = place;
                best = *stop;
            }
        }
    };
    const auto first = Boxes.begin() + static_cast<std::ptrdiff_t>(FirstBox(line));
    const auto end = Boxes.begin() + static_cast<std::ptrdiff_t>(EndBox(line));
    if (right) {
        auto box = std::partition_point(first, end, [&here](const ClusterBox& b) { return b.Right < here.X; });
        for (; box != end && (!bestPlace || box->Left <= bestPlace->X); ++box) {
            consider(*box);
        }
    } else {
        auto box = std::partition_point(first, end, [&here](const ClusterBox& b) { return b.Left <= here.X; });
        for (; box != first && (!bestPlace || (box - 1)->Right >= bestPlace->X); --box) {
            consider(*(box - 1));
        }
    }
    // An end of the line is where the caret of its first or last stop may
    // stand, whatever the box it is beside.
    for (const std::size_t end : {lineBegin, last}) {
        const auto at = static_cast<Index>(end);
        consider(ClusterBox{at, at, 0, 0, 0, 0, 0});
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

std::size_t TextLayout::CaretStopAt(std::size_t index) const
{
    return index < CaretStops.size() ? CaretStops[index] : TextSize;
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
