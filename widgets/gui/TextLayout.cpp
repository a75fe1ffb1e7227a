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

TextLayout::PlacedGlyphs TextLayout::Glyphs() const
{
    return PlacedGlyphs(*this);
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
    Stored.clear();
    Shifts.clear();
    Runs.clear();
    RunsByText.clear();
    Spaces.clear();
    LineList.clear();
    Edges.clear();
    CaretStops.Reset(0);
}

std::size_t TextLayout::PlacedGlyphs::size() const
{
    return Layout->Stored.size();
}

PlacedGlyph TextLayout::PlacedGlyphs::operator[](std::size_t index) const
{
    return Layout->GlyphAt(index, Layout->RunOf(index, 0, Layout->Runs.size()), Layout->ShiftOf(index));
}

TextLayout::GlyphIterator TextLayout::PlacedGlyphs::begin() const
{
    return {*Layout, 0};
}

TextLayout::GlyphIterator TextLayout::PlacedGlyphs::end() const
{
    return {*Layout, size()};
}

TextLayout::GlyphIterator::GlyphIterator(const TextLayout& layout, std::size_t glyph)
    : Layout(&layout),
      Glyph(glyph),
      Run(layout.RunOf(glyph, 0, layout.Runs.size())),
      Shift(layout.ShiftOf(glyph))
{
}

PlacedGlyph TextLayout::GlyphIterator::operator*() const
{
    return Layout->GlyphAt(Glyph, Run, Shift);
}

TextLayout::GlyphIterator& TextLayout::GlyphIterator::operator++()
{
    ++Glyph;
    // Every run holds a glyph, so the next glyph is in this run or the next.
    if (Run + 1 < Layout->Runs.size() && Layout->Runs[Run + 1].FirstGlyph <= Glyph) {
        ++Run;
    }
    if (Shift < Layout->Shifts.size() && Layout->Shifts[Shift].Glyph < Glyph) {
        ++Shift;
    }
    return *this;
}

TextLayout::GlyphIterator TextLayout::GlyphIterator::operator++(int)
{
    GlyphIterator before = *this;
    ++*this;
    return before;
}

TextLayout::GlyphIterator& TextLayout::GlyphIterator::operator--()
{
    --Glyph;
    if (Run > 0 && Layout->Runs[Run].FirstGlyph > Glyph) {
        --Run;
    }
    if (Shift > 0 && Layout->Shifts[Shift - 1].Glyph >= Glyph) {
        --Shift;
    }
    return *this;
}

TextLayout::GlyphIterator TextLayout::GlyphIterator::operator--(int)
{
    GlyphIterator before = *this;
    --*this;
    return before;
}

TextLayout::GlyphIterator& TextLayout::GlyphIterator::operator+=(difference_type steps)
{
    Glyph = static_cast<std::size_t>(static_cast<difference_type>(Glyph) + steps);
    Run = Layout->RunOf(Glyph, 0, Layout->Runs.size());
    Shift = Layout->ShiftOf(Glyph);
    return *this;
}

TextLayout::GlyphIterator TextLayout::GlyphIterator::operator+(difference_type steps) const
{
    GlyphIterator moved = *this;
    return moved += steps;
}

TextLayout::GlyphIterator::difference_type TextLayout::GlyphIterator::operator-(const GlyphIterator& other) const
{
    return static_cast<difference_type>(Glyph) - static_cast<difference_type>(other.Glyph);
}

PlacedGlyph TextLayout::GlyphAt(std::size_t glyph, std::size_t run, std::size_t shift) const
{
    const StoredGlyph& stored = Stored[glyph];
    const GlyphRun& in = Runs[run];
    const bool shifted = shift < Shifts.size() && Shifts[shift].Glyph == glyph;
    const float x = stored.Pen + (shifted ? Shifts[shift].X : 0);
    const float y = in.Baseline - (shifted ? Shifts[shift].Y : 0);
    return {stored.Glyph, in.Face, x, y, stored.Cluster};
}

// The run among first to end holding the glyph; first when none does.
std::size_t TextLayout::RunOf(std::size_t glyph, std::size_t first, std::size_t end) const
{
    const auto from = Runs.begin() + static_cast<std::ptrdiff_t>(first);
    const auto after = std::partition_point(from, Runs.begin() + static_cast<std::ptrdiff_t>(end),
                                            [glyph](const GlyphRun& run) { return run.FirstGlyph <= glyph; });
    return after == from ? first : static_cast<std::size_t>(after - Runs.begin()) - 1;
}

std::size_t TextLayout::RunEnd(std::size_t run) const
{
    return run + 1 < Runs.size() ? Runs[run + 1].FirstGlyph : Stored.size();
}

// The first shift of the glyph or of a later one.
std::size_t TextLayout::ShiftOf(std::size_t glyph) const
{
    const auto after = std::partition_point(Shifts.begin(), Shifts.end(),
                                            [glyph](const GlyphShift& shift) { return shift.Glyph < glyph; });
    return static_cast<std::size_t>(after - Shifts.begin());
}

std::size_t TextLayout::LineOf(std::size_t offset) const
{
    const auto after = std::partition_point(LineList.begin(), LineList.end(),
                                            [offset](const Line& line) { return line.Begin <= offset; });
    return after == LineList.begin() ? 0 : static_cast<std::size_t>(after - LineList.begin()) - 1;
}

// The last line whose top is at or above y: the first above the text, the
// last below it, and the first for a NaN.
std::size_t TextLayout::LineAt(float y) const
{
    if (std::isnan(y)) {
        return 0;
    }
    const auto below =
        std::partition_point(LineList.begin() + 1, LineList.end(), [y](const Line& line) { return line.Top <= y; });
    return static_cast<std::size_t>(below - LineList.begin()) - 1;
}

unsigned TextLayout::ParagraphLevel(std::size_t line) const
{
    return LineList[line].RightToLeft ? 1 : 0;
}

std::size_t TextLayout::FirstRun(std::size_t line) const
{
    return Edges[line].FirstRun;
}

std::size_t TextLayout::EndRun(std::size_t line) const
{
    return line + 1 < Edges.size() ? Edges[line + 1].FirstRun : Runs.size();
}

std::size_t TextLayout::FirstSpace(std::size_t line) const
{
    return Edges[line].FirstSpace;
}

std::size_t TextLayout::EndSpace(std::size_t line) const
{
    return line + 1 < Edges.size() ? Edges[line + 1].FirstSpace : Spaces.size();
}

TextLayout::BoxPlaces TextLayout::PlacesOf(std::size_t line) const
{
    return {EndSpace(line) - FirstSpace(line), LineList[line].GlyphCount, LineList[line].RightToLeft};
}

TextLayout::ClusterBox TextLayout::SpaceBoxAt(std::size_t line, std::size_t space) const
{
    const SpaceBox& box = Spaces[FirstSpace(line) + space];
    return {box.Begin, box.End, box.Left, box.Right, LineList[line].FirstGlyph, 0, 0, ParagraphLevel(line)};
}

// The glyphs of the cluster from the glyph on; its text ends where the
// run's next cluster in reading order starts, or where the run's text ends.
TextLayout::ClusterBox TextLayout::GlyphBoxAt(std::size_t line, std::size_t run, std::size_t glyph) const
{
    const Line& on = LineList[line];
    const std::size_t lineEnd = on.FirstGlyph + on.GlyphCount;
    const Index cluster = Stored[glyph].Cluster;
    std::size_t after = glyph + 1;
    while (after < lineEnd && Stored[after].Cluster == cluster) {
        ++after;
    }
    const GlyphRun& in = Runs[run];
    const bool rightToLeft = (in.Level & 1) != 0;
    std::size_t end = in.End;
    if (!rightToLeft && after < RunEnd(run)) {
        end = Stored[after].Cluster;
    } else if (rightToLeft && glyph > in.FirstGlyph) {
        end = Stored[glyph - 1].Cluster;
    }
    const float right = after < lineEnd ? Stored[after].Pen : on.Width;
    return {cluster, end, Stored[glyph].Pen, right, glyph, after - glyph, in.Face, in.Level};
}

TextLayout::ClusterBox TextLayout::BoxAt(std::size_t line, std::size_t place) const
{
    const BoxPlaces places = PlacesOf(line);
    if (places.SpacesFirst && place < places.Spaces) {
        return SpaceBoxAt(line, place);
    }
    if (!places.SpacesFirst && place >= places.Glyphs) {
        return SpaceBoxAt(line, place - places.Glyphs);
    }
    const std::size_t glyph = LineList[line].FirstGlyph + place - (places.SpacesFirst ? places.Spaces : 0);
    return GlyphBoxAt(line, RunOf(glyph, FirstRun(line), EndRun(line)), glyph);
}

// A cluster's glyphs lie together: the box starts at the first of them.
std::size_t TextLayout::BoxStart(std::size_t line, std::size_t place) const
{
    const BoxPlaces places = PlacesOf(line);
    const std::size_t glyphsFrom = places.SpacesFirst ? places.Spaces : 0;
    if (place < glyphsFrom || place >= glyphsFrom + places.Glyphs) {
        return place;
    }
    const std::size_t first = LineList[line].FirstGlyph;
    std::size_t glyph = first + place - glyphsFrom;
    while (glyph > first && Stored[glyph - 1].Cluster == Stored[glyph].Cluster) {
        --glyph;
    }
    return glyph - first + glyphsFrom;
}

float TextLayout::LeftAt(std::size_t line, std::size_t place) const
{
    const BoxPlaces places = PlacesOf(line);
    const std::size_t glyphsFrom = places.SpacesFirst ? places.Spaces : 0;
    if (place < glyphsFrom || place >= glyphsFrom + places.Glyphs) {
        return Spaces[FirstSpace(line) + (place < glyphsFrom ? place : place - places.Glyphs)].Left;
    }
    return Stored[LineList[line].FirstGlyph + place - glyphsFrom].Pen;
}

float TextLayout::RightAt(std::size_t line, std::size_t place) const
{
    const BoxPlaces places = PlacesOf(line);
    const std::size_t glyphsFrom = places.SpacesFirst ? places.Spaces : 0;
    if (place < glyphsFrom || place >= glyphsFrom + places.Glyphs) {
        return Spaces[FirstSpace(line) + (place < glyphsFrom ? place : place - places.Glyphs)].Right;
    }
    const std::size_t next = place + 1 - glyphsFrom;
    return next < places.Glyphs ? Stored[LineList[line].FirstGlyph + next].Pen : LineList[line].Width;
}

// Boxes touch and go left to right, so their places sort by x.
std::size_t TextLayout::FirstBoxReaching(std::size_t line, float x) const
{
    std::size_t low = 0;
    std::size_t high = PlacesOf(line).Count();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (RightAt(line, middle) < x) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return BoxStart(line, low);
}

std::size_t TextLayout::PlaceAfter(std::size_t line, float x) const
{
    std::size_t low = 0;
    std::size_t high = PlacesOf(line).Count();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (LeftAt(line, middle) <= x) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

// The line's box that shows the byte: among its trailing spaces, or in the
// run holding the byte, found by binary search on the runs by their text
// and on the run's glyphs by their clusters. None where the line has no box
// there.
bool TextLayout::BoxHolding(std::size_t line, std::size_t byte, ClusterBox& box) const
{
    if (byte >= Edges[line].VisibleEnd) {
        const auto first = Spaces.begin() + static_cast<std::ptrdiff_t>(FirstSpace(line));
        const auto end = Spaces.begin() + static_cast<std::ptrdiff_t>(EndSpace(line));
        // Left to right, spaces go in reading order; right to left, in reverse.
        const bool reversed = LineList[line].RightToLeft;
        auto at = std::partition_point(first, end, [byte, reversed](const SpaceBox& space) {
            return reversed ? space.Begin > byte : space.Begin <= byte;
        });
        if (!reversed) {
            if (at == first) {
                return false;
            }
            --at;
        }
        if (at == end || byte >= at->End) {
            return false;
        }
        box = SpaceBoxAt(line, static_cast<std::size_t>(at - first));
        return true;
    }
    const auto first = RunsByText.begin() + static_cast<std::ptrdiff_t>(FirstRun(line));
    const auto end = RunsByText.begin() + static_cast<std::ptrdiff_t>(EndRun(line));
    const auto after = std::partition_point(first, end, [this, byte](Index run) { return Runs[run].Begin <= byte; });
    if (after == first || byte >= Runs[*(after - 1)].End) {
        return false;
    }
    const std::size_t run = *(after - 1);
    const GlyphRun& in = Runs[run];
    const auto glyphs = Stored.begin() + static_cast<std::ptrdiff_t>(in.FirstGlyph);
    const auto glyphsEnd = Stored.begin() + static_cast<std::ptrdiff_t>(RunEnd(run));
    // A line that starts inside a cluster has text whose glyphs are on the line before.
    std::vector<StoredGlyph>::const_iterator glyph;
    if ((in.Level & 1) != 0) {
        glyph = std::partition_point(glyphs, glyphsEnd, [byte](const StoredGlyph& g) { return g.Cluster > byte; });
        if (glyph == glyphsEnd) {
            return false;
        }
    } else {
        glyph = std::partition_point(glyphs, glyphsEnd, [byte](const StoredGlyph& g) { return g.Cluster <= byte; });
        if (glyph == glyphs) {
            return false;
        }
        const Index cluster = (glyph - 1)->Cluster;
        glyph = std::partition_point(glyphs, glyph, [cluster](const StoredGlyph& g) { return g.Cluster < cluster; });
    }
    box = GlyphBoxAt(line, run, static_cast<std::size_t>(glyph - Stored.begin()));
    return byte < box.End;
}

// Where the text before the offset ends on the screen: the trailing edge of
// its box, or a place inside it; at the line's start (or where the line
// has nothing before), the line's start, at the paragraph's level.
TextLayout::Edge TextLayout::EdgeBefore(std::size_t line, std::size_t offset) const
{
    const unsigned paragraph = ParagraphLevel(line);
    ClusterBox box{};
    if (offset <= LineList[line].Begin || !BoxHolding(line, offset - 1, box)) {
        return {paragraph != 0 ? Edges[line].Right : Edges[line].Left, paragraph};
    }
    if (offset < box.End) {
        return {InsideCluster(box, offset), box.Level};
    }
    return {box.RightToLeft() ? box.Left : box.Right, box.Level};
}

// Where the text after the offset starts on the screen: the leading edge
// of its box, or a place inside it; past the line's boxes, the line's end.
TextLayout::Edge TextLayout::EdgeAfter(std::size_t line, std::size_t offset) const
{
    const unsigned paragraph = ParagraphLevel(line);
    ClusterBox box{};
    if (!BoxHolding(line, offset, box)) {
        return {paragraph != 0 ? Edges[line].Left : Edges[line].Right, paragraph};
    }
    if (offset > box.Begin) {
        return {InsideCluster(box, offset), box.Level};
    }
    return {box.RightToLeft() ? box.Right : box.Left, box.Level};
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
        hb_font_t* font = LayoutFontHandle.Face(box.Face).HarfBuzzFont();
        const hb_direction_t direction = box.RightToLeft() ? HB_DIRECTION_RTL : HB_DIRECTION_LTR;
        const auto index = static_cast<unsigned>(box.RightToLeft() ? graphemes - 1 - before : before - 1);
        unsigned count = 1;
        hb_position_t caret = 0;
        const unsigned carets =
            hb_ot_layout_get_ligature_carets(font, direction, Stored[box.FirstGlyph].Glyph, index, &count, &caret);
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
void TextLayout::VisitStopsOf(std::size_t line, const ClusterBox& box, Visit visit) const
{
    constexpr std::size_t None = Implementation::OffsetSet::None;
    const std::size_t last = std::min(box.End, Edges[line].LastOffset);
    const std::size_t first = std::max(box.Begin, LineList[line].Begin);
    for (std::size_t stop = IsCaretStop(first) ? first : CaretStops.Next(first); stop != None && stop <= last;
         stop = CaretStops.Next(stop)) {
        visit(stop);
    }
}

template <class Visit>
void TextLayout::VisitStopsOver(std::size_t line, float from, float to, Visit visit) const
{
    ForEachBox(line, FirstBoxReaching(line, from), [&](const ClusterBox& box) {
        if (box.Left > to) {
            return false;
        }
        VisitStopsOf(line, box, visit);
        return true;
    });
    // Where the text beside a stop lies on no box, its caret stands at an
    // end of the line: the line's first and last stops.
    visit(LineList[line].Begin);
    visit(Edges[line].LastOffset);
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
    const auto nearest = [&](std::size_t stop) {
        const float distance = std::fabs(CaretX(line, stop) - x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = stop;
        }
    };
    VisitStopsOver(line, x, x, nearest);
    // A place inside no box (a stop beyond the clamp) leaves the nearest ones beside it.
    if (bestDistance > 0) {
        VisitStopsOver(line, x - bestDistance, x + bestDistance, nearest);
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
    const auto consider = [&](std::size_t stop) {
        const ScreenPlace place = StrongPlace(line, stop);
        const bool beyond = right ? here < place : place < here;
        const bool nearer = !bestPlace || (right ? place < *bestPlace : *bestPlace < place);
        if (beyond && nearer) {
            bestPlace = place;
            best = stop;
        }
    };
    if (right) {
        ForEachBox(line, FirstBoxReaching(line, here.X), [&](const ClusterBox& box) {
            if (bestPlace && box.Left > bestPlace->X) {
                return false;
            }
            VisitStopsOf(line, box, consider);
            return true;
        });
    } else {
        for (std::size_t place = PlaceAfter(line, here.X); place > 0;) {
            place = BoxStart(line, place - 1);
            const ClusterBox box = BoxAt(line, place);
            if (bestPlace && box.Right < bestPlace->X) {
                break;
            }
            VisitStopsOf(line, box, consider);
        }
    }
    // An end of the line is where the caret of its first or last stop may
    // stand, whatever the box it is beside.
    for (const std::size_t end : {LineList[line].Begin, Edges[line].LastOffset}) {
        if (IsCaretStop(end)) {
            consider(end);
        }
    }
    return best;
}

std::size_t TextLayout::NextCaretStop(std::size_t offset) const
{
    const std::size_t next = CaretStops.Next(offset);
    return next == Implementation::OffsetSet::None ? TextSize : next;
}

std::size_t TextLayout::PreviousCaretStop(std::size_t offset) const
{
    const std::size_t previous = CaretStops.Previous(offset);
    return previous == Implementation::OffsetSet::None ? 0 : previous;
}

bool TextLayout::IsCaretStop(std::size_t offset) const
{
    return CaretStops.Contains(offset);
}

std::size_t TextLayout::CaretStopAt(std::size_t index) const
{
    const std::size_t stop = CaretStops.At(index);
    return stop == Implementation::OffsetSet::None ? TextSize : stop;
}

std::size_t TextLayout::CountCaretStops(std::size_t begin, std::size_t end) const
{
    return CaretStops.Count(begin, end);
}

}  // namespace mox::GUI
