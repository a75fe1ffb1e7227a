#include <algorithm>
#include <optional>

namespace mox::GUI {

// Box by box in visual order: the covered part of each (all of it, or from
// a caret inside a ligature), merged with the one before where they touch.
template <class Visit>
void TextLayout::VisitCovered(std::size_t start, std::size_t end, Visit visit) const
{
    for (std::size_t line = start < end ? LineOf(start) : LineList.size(); line < LineList.size(); ++line) {
        if (LineList[line].Begin >= end) {
            return;
        }
        std::optional<std::pair<float, float>> run;
        ForEachBox(line, 0, [&](const ClusterBox& box) {
            const std::size_t from = std::max(start, box.Begin);
            const std::size_t to = std::min(end, box.End);
            if (from >= to) {
                return true;
            }
            const float fromX =
                from == box.Begin ? (box.RightToLeft() ? box.Right : box.Left) : InsideCluster(box, from);
            const float toX = to == box.End ? (box.RightToLeft() ? box.Left : box.Right) : InsideCluster(box, to);
            const std::pair<float, float> part{std::min(fromX, toX), std::max(fromX, toX)};
            if (run && part.first <= run->second) {
                run->second = std::max(run->second, part.second);
                return true;
            }
            if (run) {
                visit(line, run->first, run->second);
            }
            run = part;
            return true;
        });
        if (run) {
            visit(line, run->first, run->second);
        }
    }
}

// Run by run, so that each box finds its run without a search.
template <class Visit>
void TextLayout::ForEachBox(std::size_t line, std::size_t place, Visit visit) const
{
    const BoxPlaces places = PlacesOf(line);
    const std::size_t glyphsFrom = places.SpacesFirst ? places.Spaces : 0;
    const auto visitSpaces = [&](std::size_t from, std::size_t to) {
        for (; place < to; ++place) {
            if (!visit(SpaceBoxAt(line, place - from))) {
                return false;
            }
        }
        return true;
    };
    if (places.SpacesFirst && !visitSpaces(0, places.Spaces)) {
        return;
    }
    const std::size_t lineGlyph = LineList[line].FirstGlyph;
    std::size_t run = places.Glyphs > 0 && place < glyphsFrom + places.Glyphs
        ? RunOf(lineGlyph + place - glyphsFrom, FirstRun(line), EndRun(line))
        : 0;
    for (; place < glyphsFrom + places.Glyphs;) {
        const std::size_t glyph = lineGlyph + place - glyphsFrom;
        while (RunEnd(run) <= glyph) {
            ++run;
        }
        const ClusterBox box = GlyphBoxAt(line, run, glyph);
        if (!visit(box)) {
            return;
        }
        place += box.GlyphCount;
    }
    if (!places.SpacesFirst) {
        visitSpaces(places.Glyphs, places.Count());
    }
}

}  // namespace mox::GUI
