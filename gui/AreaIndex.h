#ifndef MOX_GUI_AREAINDEX_H
#define MOX_GUI_AREAINDEX_H

#include <gui/BoundsTree.h>
#include <gui/Export.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <list>
#include <vector>

namespace mox::GUI {
class GraphicObject;
}  // namespace mox::GUI

namespace mox::GUI::Implementation {

// The objects of one registry in its order, with a tree of the rectangles
// that bound each run of them, so that a pass under a clipping ancestor
// finds the few objects that meet its clip without looking at the others:
// a scroll area of 10,000 rows draws the 20 in view in time that grows with
// those 20 and the logarithm of the 10,000.
//
// It answers for the registry as it was built: a change of the registry
// makes it invalid until it is built again, while an object that moves is
// followed in place (Moved), in time that grows with the logarithm of the
// number of objects, so that scrolling a long list never rebuilds it.
class MOX_GUI_API AreaIndex {
public:
    using Registry = Sorted<GraphicObject*, unsigned int, std::list>;

    // Reads the objects of the registry and their rectangles; reuses its
    // storage, allocating only when the registry grew. Throws
    // std::bad_alloc, and is then invalid.
    void Build(const Registry& registry);
    bool IsValid() const { return Valid; }
    void Invalidate() { Valid = false; }
    // The object's rectangle changed: its leaf and the runs above it bound
    // the new one. An object the index does not hold where Build found it
    // makes it invalid.
    void Moved(const GraphicObject& object) noexcept;

    // The position, counted in registry order, of the first object at or
    // after from whose rectangle may meet clip with an area; the number of
    // objects when there is none. Never misses an object that meets it.
    std::size_t NextMeeting(std::size_t from, const Rectangle<float>& clip) const;
    // The object at that position, or null past the last.
    GraphicObject* At(std::size_t position) const;

    // What a tree tells the index of an object's children: a child came or
    // went, or a child moved. Each does nothing while no index was built.
    static void ChildrenChanged(GraphicObject& parent);
    static void ChildMoved(GraphicObject& parent, const GraphicObject& child) noexcept;
    // The index of the object's children, built if it is not valid; null if
    // it cannot be built (a pass then walks the registry instead).
    static AreaIndex* Of(GraphicObject& parent);

private:
    std::vector<GraphicObject*> Objects;
    BoundsTree Tree;
    bool Valid = false;
};

}  // namespace mox::GUI::Implementation

#endif
