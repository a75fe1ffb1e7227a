#ifndef MOX_GUI_TREENOTICES_H
#define MOX_GUI_TREENOTICES_H

#include <gui/Arrangement.h>
#include <gui/Export.h>
#include <gui/Utilities.h>

namespace mox::GUI {
class GraphicObject;
struct AccessibleEvent;
}  // namespace mox::GUI

namespace mox::GUI::Implementation {

class Scene;

// What an object tells the scene of its application when it changes, in one
// vocabulary: the object changes itself, then sends one notice, and the
// scene (Implementation::Scene, the only class built on this one) hands it
// to each of its parts in the order given below (Scene.cpp). "Attached"
// means that a pass of the application reaches the object
// (TreeLinks::Attached); the parts follow only the objects that are.
//
// The object names itself in each notice; none calls the object back, and
// none throws but Added. The notices are inline (gui/Scene.inl), so that
// telling costs what calling each part by hand did: only the core's own
// sources that include gui/Scene.h send them.
class MOX_GUI_API TreeNotices {
public:
    // The object was put into the registry that holds it, as the last step
    // of its construction. If attached: the pass makes room for it (throws
    // std::bad_alloc before anything else changed, and the caller takes the
    // object out again), the hit index takes it, the index of its parent's
    // children goes stale, and a redraw is asked for. Then it comes last in
    // the Tab order.
    inline void Added(GraphicObject& object);
    // SetArea gave it a new rectangle in place of before. If attached: a
    // redraw of both, then the index of its parent's children follows it,
    // then the pass and the hit index clip it and its descendants anew.
    inline void Moved(GraphicObject& object, const Rectangle<float>& before);
    // SetArea gave it the rectangle it has, the one its clip planes were
    // built from: nothing moves. If attached: the redraw of its area that a
    // move asks for.
    inline void Kept(GraphicObject& object);
    // SetClipsChildren changed whether it clips its children. If attached: a
    // redraw, then the pass and the hit index clip its descendants anew.
    inline void Reclipped(GraphicObject& object);
    // SetContentOffset gave it a new offset. If attached: a redraw, then the
    // pass draws and clips its descendants at the new offset from the next
    // object it draws, and the hit index, from the first offset on, keeps
    // them apart in the object's own frame, which the offset then moves
    // whole. Then the dispatcher, which maps pointer events into shifted
    // objects' coordinates only while there are any.
    inline void Shifted(GraphicObject& object);
    // SetVisible showed or hid it. If attached: a redraw; on hiding, the pass
    // draws nothing more of its subtree; then the accessibility observer.
    inline void Shown(GraphicObject& object);
    inline void Hidden(GraphicObject& object);
    // SetEnabled enabled or disabled it. If attached, a redraw; then the
    // dispatcher, which takes the grab, the hover and the focus from a
    // disabled subtree at once; then, if attached, the accessibility
    // observer.
    inline void Enabled(GraphicObject& object);
    inline void Disabled(GraphicObject& object);
    // A pass no longer reaches the object: an ancestor was destroyed. Sent
    // for each object of the subtree that was attached, parents first: the
    // hit index drops it and the pass gives up its room.
    inline void Detached(GraphicObject& object);
    // The object's destruction began; it is still in its registry. The
    // accessibility part, the input observers and then the dispatcher
    // forget it; if attached, the hit index drops it, the pass
    // draws nothing more of it, a redraw is asked for, and the index of its
    // parent's children goes stale.
    inline void Destroying(GraphicObject& object);
    // The object told what changed for assistive technologies
    // (GraphicObject::TellAccessibility). If attached, the accessibility
    // observer hears of it.
    inline void AccessibleChanged(GraphicObject& object, const AccessibleEvent& event);
    // Whether an accessibility observer follows the tree.
    inline bool IsFollowedAccessibly() const;
    // The object's look changed (GraphicObject::RequestRedraw): a redraw of
    // where it and its subtree appear.
    inline void RedrawRequested(const GraphicObject& object);
    // The picture may have changed anywhere (Application::NeedsRedraw), or a
    // size hint did (Application::NeedsLayout).
    inline void RedrawRequested();
    void LayoutRequested()
    {
        LayoutNeeded = true;
        CountLayoutRequest();
    }

    TreeNotices(const TreeNotices&) = delete;
    TreeNotices& operator=(const TreeNotices&) = delete;

    bool NeedsRedraw() const { return RedrawNeeded; }
    bool NeedsLayout() const { return LayoutNeeded; }
    void ClearRedrawRequest() { RedrawNeeded = false; }
    void ClearLayoutRequest() { LayoutNeeded = false; }

protected:
    TreeNotices() = default;
    ~TreeNotices() = default;

private:
    // The scene that this is the base of.
    inline Scene& AsScene();

    bool RedrawNeeded = true;
    bool LayoutNeeded = false;
};

}  // namespace mox::GUI::Implementation

#endif
