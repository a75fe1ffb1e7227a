#ifndef MOX_GUI_DRAWINGPASS_H
#define MOX_GUI_DRAWINGPASS_H

#include <gui/AreaIndex.h>
#include <gui/Export.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <list>
#include <optional>
#include <vector>

namespace mox::GUI {
class GraphicObject;
}  // namespace mox::GUI

namespace mox::GUI::Implementation {

// Every object that a pass of one application reaches, in drawing order,
// as the last pass found them: each with the place that ends its subtree
// and the place of its parent, so that a pass streams them from one array
// instead of chasing list nodes. Registration makes its room, so that
// building it again never allocates; an object that comes or goes makes it
// stale until the next pass builds it again.
class DrawingOrder {
public:
    using Registry = Sorted<GraphicObject*, unsigned int, std::list>;

    // The parent of a top-level object.
    static constexpr std::uint32_t NoParent = std::numeric_limits<std::uint32_t>::max();

    struct Item {
        GraphicObject* Object;
        // The parent's Visible, which a pass reads after each Draw and
        // when it comes back up to the object's level, so it asks for it
        // ahead; for a top-level object, a flag that is always true.
        const bool* ParentVisible;
        // The place after the object's subtree.
        std::uint32_t End;
        std::uint32_t ParentPlace;
    };

    // Makes room for objects items. Throws std::bad_alloc.
    void Reserve(std::size_t objects);
    void Invalidate() { Valid = false; }

private:
    friend class DrawingPass;

    // Walks the tree below the top level, each object before its children,
    // recording each object's place in it. More objects than a place can
    // count leave the order stale, and the pass walks the lists.
    void Build(const Registry& topLevel);
    // Whether the item at place holds object.
    bool Holds(std::size_t place, const GraphicObject& object) const;

    std::vector<Item> Items;
    bool Valid = false;
};

// OpenGL state that the Draws of a run of objects share, set by the first
// of them and put back once rather than by each (the widgets library's
// text: its texturing, blending and vertex arrays).
class MOX_GUI_API SharedDrawState {
public:
    // Puts back what was set.
    virtual void Reset() = 0;

protected:
    SharedDrawState() = default;
    ~SharedDrawState() = default;
    SharedDrawState(const SharedDrawState&) = default;
    SharedDrawState& operator=(const SharedDrawState&) = default;
};

// The drawing pass of one application. It walks the tree in drawing order
// without recursion, one level per registry on the way down from the top
// level, and never allocates: registration makes room for the levels.
//
// Each object is traced, and a visible one is drawn between its four clip
// planes, which are off again before its children are drawn. An object
// whose ancestors clip their children (GraphicObject::SetClipsChildren) is
// clipped to its rectangle intersected with theirs; when that intersection
// has no area, neither the object nor its subtree is visited, traced or
// drawn.
//
// The walk runs on the live tree: an object added during a pass is drawn in
// it if it lands after the object being drawn. From the moment an object is
// hidden with SetVisible, destroyed or detached, nothing of its subtree is
// drawn any more; a Visible field written directly is seen when the walk
// next reads it: at once for the object being drawn and its parent, for
// further ancestors when the walk comes back up to them. A Draw that throws
// has its planes disabled before the exception leaves the pass.
class MOX_GUI_API DrawingPass {
public:
    using Registry = Sorted<GraphicObject*, unsigned int, std::list>;

    explicit DrawingPass(Registry& topLevel) : TopLevel(topLevel) {}
    DrawingPass(const DrawingPass&) = delete;
    DrawingPass& operator=(const DrawingPass&) = delete;

    // One pass over the top level and every subtree. A pass started while
    // one runs (from a Draw) does nothing.
    void Run();
    // Run, for the objects that meet area (in the coordinates the host draws
    // in) alone, each drawn between the planes Run gives it; the children of
    // one left out are walked unless it clips them. It walks step by step.
    void RunWithin(const Rectangle<float>& area);
    bool IsRunning() const { return Running; }
    // Makes room for an object that a registry the pass reaches now holds,
    // depth levels below the top level, and for walking down to it. Throws
    // std::bad_alloc and leaves the room as it was on failure.
    void Added(std::size_t depth);

    // How many passes have begun.
    std::uint64_t Number() const { return Passes; }

    // Keeps state set after the Draw that runs, for the Draws after it of
    // objects that share it (GraphicObject::SetSharesDrawState): the pass
    // resets it before the Draw of an object that does not, and when it
    // ends. False, and nothing kept, when the object drawn does not share
    // it (or its Draw destroyed it): the painter then resets it itself.
    bool KeepDrawState(SharedDrawState& state);
    SharedDrawState* KeptDrawState() const { return Kept; }
    void ResetDrawState();

    // Makes this pass walk each level step by step, as under a clip,
    // instead of the common case's loop over the drawing order: the
    // reference that tests compare that loop with. Off by default.
    void UseStepByStepWalk(bool on);

    // What an object tells the pass, which may be walking its children: it
    // was hidden or is being destroyed, so nothing more of its subtree is
    // drawn; its rectangle or its clipping changed, so its descendants are
    // clipped anew from the next object drawn.
    void Withdrawn(const GraphicObject& object);
    void Reshaped(const GraphicObject& object);
    // Its content offset changed: its descendants are drawn and clipped at
    // the new one from the next object drawn.
    void Shifted(const GraphicObject& object);
    // Withdrawn, for an object whose destruction has begun: if its own Draw
    // destroys it, the pass touches it no more.
    void Destroyed(const GraphicObject& object);
    // An object that passes reached no longer can: an ancestor was destroyed.
    void Detached();
    // An entry of the top level moved (Sorted::MoveToBack): the order is
    // built again.
    void Reordered();

private:
    // The walk of one registry: the children of Owner (null for the top
    // level), each clipped to Clip when an ancestor clips.
    struct Level {
        Registry* Walked = nullptr;
        // The entry last visited; empty before the first. A level that
        // streams the drawing order sets it only when it stops streaming.
        std::optional<Registry::Place> Current;
        GraphicObject* Owner = nullptr;
        std::optional<Rectangle<float>> Clip;
        // Under a clip, the owner's index of its children while it stays
        // valid, and the position in it of the entry last visited.
        AreaIndex* Index = nullptr;
        std::size_t Position = 0;
        // Without a clip, while the drawing order stays the one built when
        // the pass began: the places of the owner's subtree in it, and of
        // the next child.
        bool Streamed = false;
        std::size_t Build = 0;
        std::uint32_t OwnerPlace = DrawingOrder::NoParent;
        std::size_t Next = 0;
        std::size_t End = 0;
        // The owner's content offset that the modelview was moved by when
        // the walk entered the level, to move it back by when it leaves.
        Point Shift{0, 0};
    };
    class Session;
    class StreamScope;

    class WithinScope;

    GraphicObject* Advance();
    // Whether a pass within an area may leave the object out, seen at
    // visible in the coordinates of the innermost level.
    bool LeavesOut(const Rectangle<float>& visible) const;
    void WalkUnclipped();
    void Visit(GraphicObject& object);
    // What a visit does after the object's Draw, for an object walked at
    // level: catches up with what objects changed, and enters the object's
    // children while that level stands.
    void Visited(GraphicObject& object, std::size_t level);
    // Draws the object between its planes, or between those of clip if it
    // is given; false if its Draw destroyed the object.
    bool Draw(GraphicObject& object, const Rectangle<float>* clip);
    void DrawStreamed(GraphicObject& object);
    // Calls the object's Draw between the planes already enabled, and
    // disables them, an exception included.
    void DrawClipped(GraphicObject& object);
    void Enter(GraphicObject& object);
    void Leave();
    // Gives up the levels from level up.
    void Cut(std::size_t level);
    void ShiftInto(Level& level);
    // Applies what objects changed during the last Draw to the levels.
    void CatchUp();
    // The level that walks the object's children, if the pass is there.
    std::optional<std::size_t> LevelOf(const GraphicObject& object) const;
    // Streams the drawing order from place for the innermost level, which
    // walks the children of the object there (or the top level).
    void Stream(std::uint32_t ownerPlace, std::size_t begin, std::size_t end);
    bool Streams(const Level& level) const;
    // The innermost level over the drawing order: its children and their
    // subtrees, whose levels the loop keeps to itself (the streamed ones)
    // until a Draw changes the tree or an object on the way down to it, or
    // an object clips its children.
    void WalkStreamed();
    // The steps of WalkStreamed.
    struct StreamCursor;
    StreamCursor StreamFromInnermost() const;
    static bool CameBackToHiddenOwner(StreamCursor& walk, const DrawingOrder::Item& item);
    bool EndHiddenOwners(StreamCursor& walk, const DrawingOrder::Item& walked);
    static void FetchAhead(const StreamCursor& walk);
    static void TraceVisit(const GraphicObject& object);
    void GoOnStepByStep(GraphicObject& object);
    bool StepPast(StreamCursor& walk, const DrawingOrder::Item& item, GraphicObject& object);
    // Makes the streamed levels down to the object whose Draw runs real
    // levels, each at the entry it walks, as if the walk had gone there
    // step by step.
    void Materialize();
    bool OnStreamedPath(const GraphicObject& object) const;
    // An object came or went: the drawing order is stale.
    void TreeChanged();

    Registry& TopLevel;
    bool StepByStep = false;
    // The area of a pass that draws only what meets it.
    std::optional<Rectangle<float>> Within;
    DrawingOrder Order;
    // How many objects passes may reach: the room the order needs.
    std::size_t Reachable = 0;
    std::vector<Level> Levels;
    bool Running = false;
    std::uint64_t Passes = 0;
    SharedDrawState* Kept = nullptr;
    // The object whose Draw runs; null once its destruction began.
    const GraphicObject* Drawn = nullptr;
    // The place in the order of the object whose Draw runs in a streamed
    // walk, while the levels between it and the innermost real level are
    // the loop's own.
    static constexpr std::size_t NoCursor = std::numeric_limits<std::size_t>::max();
    std::size_t Cursor = NoCursor;
    // The level of the object drawn, once the streamed walk's levels are
    // made real or cut.
    std::size_t DrawnLevel = 0;
    // Counts what objects told the pass, so that the streamed walk sees
    // that a Draw changed something.
    std::size_t Notices = 0;
    // The first level whose clip an object's change made stale, if any.
    std::optional<std::size_t> StaleFrom;
};

}  // namespace mox::GUI::Implementation

#endif
