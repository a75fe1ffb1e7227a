#ifndef MOX_GUI_BOUNDSTREE_H
#define MOX_GUI_BOUNDSTREE_H

#include <gui/Export.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <vector>

namespace mox::GUI::Implementation {

// Rectangles in a fixed order, with a tree of the rectangles that bound
// each run of them, so that finding those that meet a clip looks at few of
// the others: the search costs the rectangles found and the logarithm of
// the number, when the order keeps near rectangles near (drawing order, or
// the order of a layout).
class MOX_GUI_API BoundsTree {
public:
    // Starts over with count rectangles, which bound nothing until Set and
    // Close; reuses its storage. Throws std::bad_alloc.
    void Reset(std::size_t count);
    // The rectangle at position, before Close.
    void Set(std::size_t position, const Rectangle<float>& area);
    // Bounds every run from the rectangles set.
    void Close();
    // Changes one rectangle after Close, bounding the runs above it again.
    void Update(std::size_t position, const Rectangle<float>& area);

    std::size_t Size() const { return Count; }
    // The first position at or after from whose rectangle may meet clip
    // with an area; Size() when there is none. Never misses a rectangle
    // that meets it. A rectangle with no area meets nothing; one with a NaN
    // coordinate may meet anything.
    std::size_t NextMeeting(std::size_t from, const Rectangle<float>& clip) const;

private:
    bool Meets(std::size_t node, const Rectangle<float>& clip) const;

    // A complete binary tree: node 1 is the root, node n has children 2n
    // and 2n + 1, and the leaves start at LeafCount.
    std::vector<Rectangle<float>> Bounds;
    std::size_t LeafCount = 1;
    std::size_t Count = 0;
};

}  // namespace mox::GUI::Implementation

#endif
