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
        for (std::size_t index = FirstBox(line); index < EndBox(line); ++index) {
            const ClusterBox& box = Boxes[index];
            const std::size_t from = std::max<std::size_t>(start, box.Begin);
            const std::size_t to = std::min<std::size_t>(end, box.End);
            if (from >= to) {
                continue;
            }
            const float fromX =
                from == box.Begin ? (box.RightToLeft() ? box.Right : box.Left) : InsideCluster(box, from);
            const float toX = to == box.End ? (box.RightToLeft() ? box.Left : box.Right) : InsideCluster(box, to);
            const std::pair<float, float> part{std::min(fromX, toX), std::max(fromX, toX)};
            if (run && part.first <= run->second) {
                run->second = std::max(run->second, part.second);
                continue;
            }
            if (run) {
                visit(line, run->first, run->second);
            }
            run = part;
        }
        if (run) {
            visit(line, run->first, run->second);
        }
    }
}

}  // namespace mox::GUI
