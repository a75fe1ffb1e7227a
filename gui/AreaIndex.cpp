#include <gui/AreaIndex.h>

#include <gui/GraphicObject.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mox::GUI::Implementation {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// Bounds nothing: it meets no clip, and adds nothing to a union.
const Rectangle<float> Nothing(Infinity, Infinity, -Infinity, -Infinity);
const Rectangle<float> Everything(-Infinity, -Infinity, Infinity, Infinity);

// What a leaf bounds for an object's rectangle. A rectangle with no area
// meets no clip; one with a NaN coordinate is bounded by everything, so
// that the pass's own test of the rectangle decides.
Rectangle<float> LeafBound(const Rectangle<float>& area)
{
    if (area.Left < area.Right && area.Top < area.Bottom) {
        return area;
    }
    const bool unordered =
        std::isnan(area.Left) || std::isnan(area.Right) || std::isnan(area.Top) || std::isnan(area.Bottom);
    return unordered ? Everything : Nothing;
}

Rectangle<float> Union(const Rectangle<float>& a, const Rectangle<float>& b)
{
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

}  // namespace

void AreaIndex::Build(const Registry& registry)
{
    Valid = false;
    Objects.clear();
    registry.VisitEach([this](GraphicObject* object) { Objects.push_back(object); });
    LeafCount = 1;
    while (LeafCount < Objects.size()) {
        LeafCount *= 2;
    }
    Bounds.assign(2 * LeafCount, Nothing);
    for (std::size_t position = 0; position < Objects.size(); ++position) {
        Bounds[LeafCount + position] = LeafBound(Objects[position]->Area());
    }
    for (std::size_t node = LeafCount - 1; node > 0; --node) {
        Bounds[node] = Union(Bounds[2 * node], Bounds[2 * node + 1]);
    }
    Valid = true;
}

// From the leaf at from: a node that meets the clip is entered from its
// left child; one that does not is left for the next run to its right, past
// every run that ends where it ends. No run before from is looked at again.
std::size_t AreaIndex::NextMeeting(std::size_t from, const Rectangle<float>& clip) const
{
    if (from >= Objects.size()) {
        return Objects.size();
    }
    std::size_t node = LeafCount + from;
    while (true) {
        if (Meets(node, clip)) {
            if (node >= LeafCount) {
                return node - LeafCount;
            }
            node *= 2;
            continue;
        }
        while (node % 2 == 1) {
            node /= 2;
        }
        if (node == 0) {
            return Objects.size();
        }
        ++node;
    }
}

GraphicObject* AreaIndex::At(std::size_t position) const
{
    return position < Objects.size() ? Objects[position] : nullptr;
}

bool AreaIndex::Meets(std::size_t node, const Rectangle<float>& clip) const
{
    return !HasNoArea(Intersection(clip, Bounds[node]));
}

}  // namespace mox::GUI::Implementation
