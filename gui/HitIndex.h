#ifndef MOX_GUI_HITINDEX_H
#define MOX_GUI_HITINDEX_H

#include <gui/Export.h>
#include <gui/SpatialIndex.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>

namespace mox::GUI {
class GraphicObject;
}  // namespace mox::GUI

namespace mox::GUI::Implementation {

// The hit test of one application: which object a pass draws last at a
// point, found from a spatial index of the rectangles that a pass draws
// (each object's rectangle cut to those of its clipping ancestors), so that
// it looks only at the objects whose rectangle holds the point.
//
// The index follows registration, destruction, detachment, SetArea and
// SetClipsChildren; visibility is read when a point is tested, so that a
// Visible field written directly is seen as the pass sees it. Should the
// index fail to allocate, it is dropped for good and the hit test walks the
// tree instead: the answers stay the same, only slower.
class MOX_GUI_API HitIndex {
public:
    using Registry = Sorted<GraphicObject*, unsigned int, std::list>;

    explicit HitIndex(const Registry& topLevel) : TopLevel(topLevel) {}
    HitIndex(const HitIndex&) = delete;
    HitIndex& operator=(const HitIndex&) = delete;

    // The object a pass over the top level draws last among those that
    // hold the point, or null.
    GraphicObject* ObjectAt(float x, float y) const;

    // What objects tell the index. Added: registered under the application,
    // as its last step. Reshaped: its rectangle or clipping changed, which
    // moves it and its descendants. Removed: destroyed or detached (alone:
    // the caller removes each object of a detached subtree). None throws.
    void Added(GraphicObject& object) noexcept;
    void Reshaped(GraphicObject& object) noexcept;
    void Removed(GraphicObject& object) noexcept;

    // The walk of the tree that the index stands in for, kept as the
    // reference: the same answer, in time that grows with the tree.
    GraphicObject* WalkAt(float x, float y) const;
    // The same walk over root's subtree alone, root included.
    static GraphicObject* WalkWithin(GraphicObject& root, float x, float y);
    bool IsDropped() const { return Dropped; }

private:
    // The most objects holding one point that the index sorts out itself.
    static constexpr std::size_t MaximumCandidates = 64;

    // Whether a pass over the top level draws the object and every
    // ancestor of it.
    bool IsDrawn(const GraphicObject& object) const;
    // Whether a pass draws first before second, both drawn.
    static bool DrawnBefore(const GraphicObject& first, const GraphicObject& second);
    // The clip of the object's children, from what the index knows of it.
    static std::optional<Rectangle<float>> ClipOfChildren(const GraphicObject& object);
    // Places the object from its parent's clip and its own rectangle.
    void Place(GraphicObject& object);
    void Drop() noexcept;

    // The steps of WalkAt.
    static bool IsShownUnder(const std::optional<Rectangle<float>>& clip, const GraphicObject& object);
    static bool EntersForWalk(std::optional<Rectangle<float>>& clip, const GraphicObject& object, float x, float y);
    GraphicObject* PreviousForWalk(const GraphicObject& object, bool& entering) const;
    template <class Previous>
    static GraphicObject* Walk(GraphicObject* object, float x, float y, Previous previous);
    static GraphicObject* PreviousWithin(const GraphicObject& root, const GraphicObject& object, bool& entering);

    const Registry& TopLevel;
    SpatialIndex<GraphicObject*> Index;
    // Tells apart, among objects of one registry and plane, the newer ones,
    // which a pass draws first.
    std::uint64_t Registrations = 0;
    bool Dropped = false;
};

}  // namespace mox::GUI::Implementation

#endif
