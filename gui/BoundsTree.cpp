#include <gui/BoundsTree.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mox::GUI::Implementation {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// Bounds nothing: it meets no clip, and adds nothing to a union.
const Rectangle<float> Nothing(Infinity, Infinity, -Infinity, -Infinity);
const Rectangle<float> Everything(-Infinity, -Infinity, Infinity, Infinity);

// What a leaf bounds for a rectangle. One with no area meets no clip; one
// with a NaN coordinate is bounded by everything, so that the caller's own
// test of the rectangle decides.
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

bool Same(const Rectangle<float>& a, const Rectangle<float>& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

}  // namespace

void BoundsTree::Reset(std::size_t count)
{
    std::size_t leaves = 1;
    while (leaves < count) {
        leaves *= 2;
    }
    Bounds.assign(2 * leaves, Nothing);
    LeafCount = leaves;
    Count = count;
}

void BoundsTree::Set(std::size_t position, const Rectangle<float>& area)
{
    Bounds[LeafCount + position] = LeafBound(area);
}

void BoundsTree::Close()
{
    for (std::size_t node = LeafCount - 1; node > 0; --node) {
        Bounds[node] = Union(Bounds[2 * node], Bounds[2 * node + 1]);
    }
}

// The runs above the leaf are bounded again up to the first that does not
// change: those above it bound the same.
void BoundsTree::Update(std::size_t position, const Rectangle<float>& area)
{
    std::size_t node = LeafCount + position;
    Bounds[node] = LeafBound(area);
    for (node /= 2; node > 0; node /= 2) {
        const Rectangle<float> bound = Union(Bounds[2 * node], Bounds[2 * node + 1]);
        if (Same(bound, Bounds[node])) {
            return;
        }
        Bounds[node] = bound;
    }
}

// From the leaf at from: a node that meets the clip is entered from its
// left child; one that does not is left for the next run to its right, past
// every run that ends where it ends. No run before from is looked at again.
std::size_t BoundsTree::NextMeeting(std::size_t from, const Rectangle<float>& clip) const
{
    if (from >= Count) {
        return Count;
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
            return Count;
        }
        ++node;
    }
}

bool BoundsTree::Meets(std::size_t node, const Rectangle<float>& clip) const
{
    return !HasNoArea(Intersection(clip, Bounds[node]));
}

}  // namespace mox::GUI::Implementation
