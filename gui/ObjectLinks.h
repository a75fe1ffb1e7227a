#ifndef MOX_GUI_OBJECTLINKS_H
#define MOX_GUI_OBJECTLINKS_H

#include <gui/Export.h>
#include <gui/SpatialIndex.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>

namespace mox::GUI {
class GraphicObject;
}  // namespace mox::GUI

namespace mox::GUI::Implementation {

class AreaIndex;
class Dispatcher;
class DrawingOrder;
class DrawingPass;
class HitIndex;
class TreeNotices;

// The registry of an object's children, and of an application's top-level
// objects.
using ObjectRegistry = Sorted<GraphicObject*, unsigned int, std::list>;

// What the parts of an application's scene keep inside each object: one
// struct per part, which that part alone reads and writes (the pattern of
// Qt's QWidgetPrivate, kept beside the object instead of behind a pointer,
// so that a pass reads it without a jump).

// Where the object stands in its tree, for the scene and every part of it.
struct TreeLinks {
    // The object's entry in the registry that holds it.
    ObjectRegistry::Place Entry;
    // The registry that holds the object; null once the object is detached.
    ObjectRegistry* Holder = nullptr;
    // The scene of the object's application, which hears of its changes;
    // null once the application is gone.
    TreeNotices* Scene = nullptr;
    // The number of parents above the object: 0 for a top-level object.
    std::uint32_t Depth = 0;
    // Whether a pass of that application reaches the object: false once an
    // ancestor, or the object itself, is detached.
    bool Attached = false;
    // Whether the object's top-level object is on the popup layer.
    bool Popup = false;
};

// The drawing pass's.
class PassLinks {
public:
    // Whether the object's Draw shares state with the Draws before it
    // (GraphicObject::SetSharesDrawState).
    void SetSharesDrawState(bool shares) { SharesState = shares; }

private:
    friend class DrawingOrder;
    friend class DrawingPass;

    // Where the last build of the drawing order put the object.
    std::uint32_t OrderPlace = 0;
    bool SharesState = false;
};

// Destroys an AreaIndex where its type is complete, so that an object that
// holds none never calls out.
struct MOX_GUI_API AreaIndexDeleter {
    void operator()(AreaIndex* index) const noexcept;
};

// The index of the object's children that a pass under a clip builds, and
// where the index of the object's parent last found the object.
class AreaLinks {
    friend class AreaIndex;

    std::unique_ptr<AreaIndex, AreaIndexDeleter> Children;
    std::size_t Position = 0;
};

// What the application's hit index knows of the object, in the coordinates
// of its frame (the nearest ancestor that ever had a content offset, or the
// host's): the intersection of its clipping ancestors' rectangles inside
// that frame, if any, the rectangle it is indexed under, its places in the
// index's cells, when it was registered, and whether it is a frame itself.
class HitLinks {
    friend class HitIndex;

    std::uint64_t Registration = 0;
    // Next to the other 8-byte fields, so that the links take no padding.
    SpatialIndex<GraphicObject*>::Slots Cells{};
    std::optional<Rectangle<float>> AncestorClip;
    Rectangle<float> IndexedArea{0, 0, 0, 0};
    bool Indexed = false;
    bool IsFrame = false;
    // The frame whose index holds the object; null for the host's.
    const GraphicObject* Frame = nullptr;
};

// The dispatcher's: the object's place in the Tab order and in the chain of
// objects under the pointer.
class InputLinks {
public:
    // Whether the object is in its application's Tab order: false once the
    // application is gone.
    bool IsListed() const { return Listed; }
    bool IsUnderPointer() const { return UnderPointer; }

private:
    friend class Dispatcher;

    GraphicObject* TabPrevious = nullptr;
    GraphicObject* TabNext = nullptr;
    // Towards the innermost object of the chain, and towards its top-level
    // one. Outside the chain, Inner marks the way down while it is entered.
    GraphicObject* HoverInner = nullptr;
    GraphicObject* HoverOuter = nullptr;
    bool Listed = false;
    bool UnderPointer = false;
    // Whether the dispatcher counts the object among those with a content
    // offset.
    bool Shifted = false;
    // Whether the object is shown and enabled, as the Tab walk numbered
    // WalkMark found it.
    mutable bool ActiveInWalk = false;
    // The last TellEveryObject that reached the object: 32 bits, beside the
    // flags, as four billion theme changes are far off.
    std::uint32_t ToldMark = 0;
    mutable unsigned long WalkMark = 0;
};

}  // namespace mox::GUI::Implementation

#endif
