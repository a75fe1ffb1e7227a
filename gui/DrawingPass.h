#ifndef MOX_GUI_DRAWINGPASS_H
#define MOX_GUI_DRAWINGPASS_H

#include <gui/AreaIndex.h>
#include <gui/Export.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <list>
#include <optional>
#include <vector>

namespace mox::GUI {
class GraphicObject;
}  // namespace mox::GUI

namespace mox::GUI::Implementation {

// The objects of one registry in drawing order, as a pass last found them:
// kept apart from the registry's list and from the objects, so that a pass
// streams them. Registration makes its room, so that building it again
// never allocates; any entry added or erased makes it stale until the next
// pass that walks the registry builds it again.
class DrawingOrder {
public:
    using Registry = Sorted<GraphicObject*, unsigned int, std::list>;

    // Makes room for objects entries. Throws std::bad_alloc.
    void Reserve(std::size_t objects);
    void Invalidate() { Valid = false; }

private:
    friend class DrawingPass;

    void Build(const Registry& registry);

    std::vector<GraphicObject*> Objects;
    bool Valid = false;
    // Counts the builds, so that a walk knows the order it started on.
    std::size_t Builds = 0;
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
    bool IsRunning() const { return Running; }
    // Makes room for walking down to objects depth levels below the top
    // level. Throws std::bad_alloc and leaves the room as it was on failure.
    void Reserve(std::size_t depth);
    // Makes room for a top-level object that the registry now holds, and
    // for walking its children. Throws std::bad_alloc.
    void TopLevelAdded();

    // Makes every pass of every application walk each level step by step,
    // as under a clip, instead of the common case's loop: the reference
    // that tests compare that loop with. Off by default.
    static void UseStepByStepWalk(bool on);

    // What an object tells the pass, which may be walking its children: it
    // was hidden or is being destroyed, so nothing more of its subtree is
    // drawn; its rectangle or its clipping changed, so its descendants are
    // clipped anew from the next object drawn.
    void Withdrawn(const GraphicObject& object);
    void Reshaped(const GraphicObject& object);
    // Withdrawn, for an object whose destruction has begun: if its own Draw
    // destroys it, the pass touches it no more.
    void Destroyed(const GraphicObject& object);

private:
    // The walk of one registry: the children of Owner (null for the top
    // level), each clipped to Clip when an ancestor clips.
    struct Level {
        Registry* Walked;
        // The entry last visited; empty before the first.
        std::optional<Registry::Place> Current;
        GraphicObject* Owner;
        std::optional<Rectangle<float>> Clip;
        // Under a clip, the owner's index of its children while it stays
        // valid, and the position in it of the entry last visited.
        AreaIndex* Index = nullptr;
        std::size_t Position = 0;
        // Without a clip, the registry's drawing order while it stays the
        // one built when the walk began, and the place in it of the next.
        DrawingOrder* Order = nullptr;
        std::size_t OrderBuild = 0;
        std::size_t Next = 0;
    };
    class Session;

    GraphicObject* Advance();
    void WalkUnclipped();
    void Visit(GraphicObject& object);
    // Draws the object between its planes, or between those of clip if it
    // is given; false if its Draw destroyed the object.
    bool Draw(GraphicObject& object, const Rectangle<float>* clip);
    void Enter(GraphicObject& object);
    void Leave();
    // Gives up the levels from level up.
    void Cut(std::size_t level);
    // Applies what objects changed during the last Draw to the levels.
    void CatchUp();
    // The level that walks the object's children, if the pass is there.
    std::optional<std::size_t> LevelOf(const GraphicObject& object) const;
    // The clip of the children of object, under a level clipped to clip.
    static std::optional<Rectangle<float>> ClipOfChildren(const std::optional<Rectangle<float>>& clip,
                                                          const GraphicObject& object);

    static bool StepByStep;
    // Uses order for the innermost level, building it if it is stale.
    void Stream(DrawingOrder& order, const Registry& registry);
    // The next object from the innermost level's drawing order, or from its
    // registry once that order went stale.
    GraphicObject* NextUnclipped(Level& level);

    Registry& TopLevel;
    DrawingOrder TopLevelOrder;
    std::vector<Level> Levels;
    bool Running = false;
    // The object whose Draw runs; null once its destruction began.
    const GraphicObject* Drawn = nullptr;
    // The first level whose clip an object's change made stale, if any.
    std::optional<std::size_t> StaleFrom;
};

}  // namespace mox::GUI::Implementation

#endif
