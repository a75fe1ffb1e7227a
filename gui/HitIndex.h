#ifndef MOX_GUI_HITINDEX_H
#define MOX_GUI_HITINDEX_H

#include <gui/Export.h>
#include <gui/SpatialIndex.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

namespace mox::GUI {
class Application;
class GraphicObject;
}  // namespace mox::GUI

namespace mox::GUI::Implementation {

// The hit test of one application: which object a pass draws last at a
// point, found from spatial indices of the rectangles that a pass draws
// (each object's rectangle cut to those of its clipping ancestors), so that
// it looks only at the objects whose rectangle holds the point.
//
// An object that ever had a content offset is a frame: its descendants are
// indexed in its own index, in the coordinates of their rectangles, and it
// stands in its frame's index of frames under where its subtree may be hit.
// A query looks into the frames it meets at the point moved into their
// coordinates, so that a frame's new offset moves none of its objects.
//
// The index follows registration, destruction, detachment, SetArea,
// SetClipsChildren and SetContentOffset; visibility is read when a point is
// tested, so that a Visible field written directly is seen as the pass sees
// it. Should the index fail to allocate, it is dropped for good and the hit
// test walks the tree instead: the answers stay the same, only slower.
class MOX_GUI_API HitIndex {
public:
    using Registry = Sorted<GraphicObject*, unsigned int, std::list>;

    explicit HitIndex(const Registry& topLevel);
    ~HitIndex();
    HitIndex(const HitIndex&) = delete;
    HitIndex& operator=(const HitIndex&) = delete;

    // The object a pass over the top level draws last among those that
    // hold the point, or null.
    GraphicObject* ObjectAt(float x, float y) const;

    // What objects tell the index. Added: registered under the application,
    // as its last step. Reshaped: its rectangle or clipping changed, which
    // moves it and its descendants. Shifted: its content offset changed,
    // which makes it a frame the first time. Removed: destroyed or detached
    // (alone: the caller removes each object of a detached subtree, parents
    // first). None throws.
    void Added(GraphicObject& object) noexcept;
    void Reshaped(GraphicObject& object) noexcept;
    void Shifted(GraphicObject& object) noexcept;
    void Removed(GraphicObject& object) noexcept;

    // The walk of the tree that the index stands in for, kept as the
    // reference: the same answer, in time that grows with the tree.
    GraphicObject* WalkAt(float x, float y) const;
    // The same walk over root's subtree alone, root included.
    static GraphicObject* WalkWithin(GraphicObject& root, float x, float y);
    bool IsDropped() const { return Dropped; }

private:
    using Clip = std::optional<Rectangle<float>>;

    // The objects of one frame, and the frames directly inside it under
    // where their subtrees may be hit, with the frame's own entry in its
    // frame's index of frames.
    struct Frame {
        SpatialIndex<GraphicObject*> Objects;
        SpatialIndex<const GraphicObject*> Inner;
        // The objects indexed in it, those of empty rectangles, which the
        // index does not store, included.
        std::size_t Members = 0;
        Rectangle<float> EntryArea{0, 0, 0, 0};
        SpatialIndex<const GraphicObject*>::Slots EntryCells{};
        bool EntryIndexed = false;
    };
    class Candidates;

    // The most objects holding one point that the index sorts out itself,
    // and the most frames it looks into for one point.
    static constexpr std::size_t MaximumCandidates = 64;
    static constexpr std::size_t MaximumFrames = 16;

    // Gathers the objects whose indexed rectangle holds the point, in every
    // frame that it meets; false when there are too many frames.
    bool Collect(float x, float y, Candidates& found) const;
    // Whether a pass over the top level draws the object and every
    // ancestor of it: while there is no frame, and with frames.
    bool IsDrawn(const GraphicObject& object) const;
    bool IsDrawnInFrames(const GraphicObject& object) const;
    // Whether a pass draws first before second, both drawn.
    static bool DrawnBefore(const GraphicObject& first, const GraphicObject& second);
    // The clip of the object's children, in the coordinates of its frame's
    // index: none for a frame, whose children start one.
    static Clip ClipOfChildren(const GraphicObject& object);
    // What a pass clips the children of frame to, in its coordinates (none
    // for the host's frame, null).
    Clip ChildrenClipOf(const GraphicObject* frame) const;
    // Places the object from its parent's clip and its own rectangle, and
    // puts it into the index of its frame.
    void Place(GraphicObject& object);
    void Index(GraphicObject& object);
    Frame& FrameOf(const GraphicObject* frame);
    const Frame& FrameOf(const GraphicObject* frame) const;
    // Makes the object a frame and moves its descendants into it. Throws
    // std::bad_alloc.
    void MakeFrame(GraphicObject& object);
    // Where the frame object's subtree may be hit, in its frame's
    // coordinates, and its entry kept there.
    static Rectangle<float> EntryAreaOf(const GraphicObject& object);
    void InsertEntry(const GraphicObject& object, Frame& own);
    void MoveEntry(const GraphicObject& object, Frame& own);
    void RemoveEntry(const GraphicObject& object, Frame& own) noexcept;
    // Lets a frame (not the host's) go once neither it nor any object of it
    // is indexed.
    void ReleaseIfEmpty(const GraphicObject* frame) noexcept;
    void Drop() noexcept;

    // The steps of WalkAt.
    template <class Previous>
    static GraphicObject* Walk(GraphicObject* object, float x, float y, Previous previous);
    static bool IsShownUnder(const Clip& clip, const GraphicObject& object);
    static bool EntersForWalk(Clip& clip, const GraphicObject& object, Point at);
    GraphicObject* PreviousForWalk(const GraphicObject& object, bool& entering) const;
    static GraphicObject* PreviousWithin(const GraphicObject& root, const GraphicObject& object, bool& entering);
    // Once the walk came back up to parent, the clip and the point in the
    // parent's own coordinates.
    static void BackUpTo(const GraphicObject& parent, Clip& clip, Point& at, float x, float y);

    const Registry& TopLevel;
    Frame Host;
    // The frames, by their objects; each stays at its address.
    std::unordered_map<const GraphicObject*, std::unique_ptr<Frame>> Frames;
    // How many objects all the frames hold.
    std::size_t IndexedObjects = 0;
    // Tells apart, among objects of one registry and plane, the newer ones,
    // which a pass draws first.
    std::uint64_t Registrations = 0;
    bool Dropped = false;
    // While MakeFrame moves objects from frame to frame.
    bool Framing = false;
};

// The hit index of an application, for the tests of its walk.
MOX_GUI_API const HitIndex& HitIndexOf(mox::GUI::Application& app);

}  // namespace mox::GUI::Implementation

#endif
