#ifndef MOX_GUI_SCENEACCESS_H
#define MOX_GUI_SCENEACCESS_H

#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/GraphicObjectUtilities.h>
#include <gui/InputEvents.h>
#include <gui/ObjectLinks.h>

#include <optional>
#include <string_view>

namespace mox::GUI {

namespace Implementation {
class Accessibility;
class AreaIndex;
class Damage;
class Dispatcher;
class DrawingOrder;
class DrawingPass;
class HitIndex;
class PopupLayer;
class Scene;
class TreeNotices;
}  // namespace Implementation

// What the parts of a scene reach of an object beyond its public contract:
// each part's links, the object's place in its tree, and the hooks that the
// parts call. It reaches them as a member of GraphicObject's one friend,
// the application, and hands each part what it names here and nothing to
// anyone else.
class Application::SceneAccess {
    friend class Implementation::Accessibility;
    friend class Implementation::AreaIndex;
    friend class Implementation::Damage;
    friend class Implementation::Dispatcher;
    friend class Implementation::DrawingOrder;
    friend class Implementation::DrawingPass;
    friend class Implementation::HitIndex;
    friend class Implementation::PopupLayer;
    friend class Implementation::Scene;
    friend class Implementation::TreeNotices;

    using Planes = Implementation::ClipEquation[4];

    static Implementation::TreeLinks& Tree(GraphicObject& object) { return object.Tree; }
    static const Implementation::TreeLinks& Tree(const GraphicObject& object) { return object.Tree; }
    static Implementation::ObjectRegistry& Children(GraphicObject& object) { return object.ChildObjects; }
    static const Implementation::ObjectRegistry& Children(const GraphicObject& object) { return object.ChildObjects; }
    static const Planes& ClipPlanes(const GraphicObject& object) { return object.ClippingEquations; }
    // The object's own flag, whatever its ancestors' say.
    static bool EnabledItself(const GraphicObject& object) { return object.Enabled; }
    // Whether a walk must take the object's children as a level of their
    // own: they are clipped or shifted. One load of the two flags that lie
    // together.
    static bool WalksChildrenApart(const GraphicObject& object) { return object.ClipsContents | object.ShiftsContents; }
    static Point Origin(const GraphicObject& object) { return object.Origin(); }
    // The clip of an object's children under clip, its ancestors' (none
    // when no ancestor clips), in the coordinates of the object's own
    // rectangle: clip itself, cut to the object's rectangle if the object
    // clips its children, and moved into the children's coordinates by the
    // object's content offset. The one rule that the pass and the hit test
    // follow.
    static std::optional<Implementation::Rectangle<float>>
    ClipOfChildren(const std::optional<Implementation::Rectangle<float>>& clip, const GraphicObject& object)
    {
        std::optional<Implementation::Rectangle<float>> children = clip;
        if (object.ClipsContents) {
            children = clip ? Implementation::Intersection(*clip, object.Position) : object.Position;
        }
        if (object.ShiftsContents && children) {
            const Point shift = object.Shift;
            children = Implementation::Rectangle<float>(children->Left - shift.X, children->Top - shift.Y,
                                                        children->Right - shift.X, children->Bottom - shift.Y);
        }
        return children;
    }
    static Point ChildrenOrigin(const GraphicObject& object) { return object.ChildrenOrigin(); }

    static Implementation::PassLinks& Pass(GraphicObject& object) { return object.Drawing; }
    static const Implementation::PassLinks& Pass(const GraphicObject& object) { return object.Drawing; }
    static Implementation::HitLinks& Hits(GraphicObject& object) { return object.Hits; }
    static const Implementation::HitLinks& Hits(const GraphicObject& object) { return object.Hits; }
    static Implementation::AreaLinks& Areas(GraphicObject& object) { return object.Areas; }
    static const Implementation::AreaLinks& Areas(const GraphicObject& object) { return object.Areas; }
    static Implementation::InputLinks& Input(GraphicObject& object) { return object.Links; }
    static const Implementation::InputLinks& Input(const GraphicObject& object) { return object.Links; }

    static void Detach(GraphicObject& object) { object.Detach(); }
    // The object after this one in the registry that holds it, or null.
    static GraphicObject* NextSibling(const GraphicObject& object)
    {
        return object.Tree.Holder->After(object.Tree.Entry);
    }
    // GraphicObject::NextWithin, for walks of a subtree.
    static GraphicObject* NextWithin(const GraphicObject& object, const GraphicObject& root, bool intoChildren)
    {
        return object.NextWithin(root, intoChildren);
    }

    // The hooks, each called as the object's virtual.
    static void Draw(GraphicObject& object) { object.Draw(); }
    static bool HandlePointerPress(GraphicObject& object, const PointerEvent& event)
    {
        return object.HandlePointerPress(event);
    }
    static bool HandlePointerRelease(GraphicObject& object, const PointerEvent& event)
    {
        return object.HandlePointerRelease(event);
    }
    static bool HandlePointerMove(GraphicObject& object, const PointerEvent& event)
    {
        return object.HandlePointerMove(event);
    }
    static void HandlePointerCancel(GraphicObject& object) { object.HandlePointerCancel(); }
    static bool HandlePointerScroll(GraphicObject& object, const ScrollEvent& event)
    {
        return object.HandlePointerScroll(event);
    }
    static void HandlePointerEnter(GraphicObject& object) { object.HandlePointerEnter(); }
    static void HandlePointerLeave(GraphicObject& object) { object.HandlePointerLeave(); }
    static bool HandleKeyPress(GraphicObject& object, const KeyEvent& event) { return object.HandleKeyPress(event); }
    static bool HandleKeyRelease(GraphicObject& object, const KeyEvent& event)
    {
        return object.HandleKeyRelease(event);
    }
    static void HandleKeyCancel(GraphicObject& object) { object.HandleKeyCancel(); }
    static bool HandleText(GraphicObject& object, char32_t codepoint) { return object.HandleText(codepoint); }
    static bool HandleComposition(GraphicObject& object, const CompositionEvent& event)
    {
        return object.HandleComposition(event);
    }
    static void HandleFocus(GraphicObject& object, bool gained) { object.HandleFocus(gained); }
    static void HandleTabFocusWithin(GraphicObject& object, GraphicObject& focus)
    {
        object.HandleTabFocusWithin(focus);
    }
    static void HandleThemeChange(GraphicObject& object) { object.HandleThemeChange(); }
    static void HandlePopupClosed(GraphicObject& object) { object.HandlePopupClosed(); }
    static bool AcceptsFocus(const GraphicObject& object) { return object.AcceptsFocus(); }
    static bool IsTabStop(const GraphicObject& object) { return object.IsTabStop(); }
};

namespace Implementation {
using SceneAccess = Application::SceneAccess;
}  // namespace Implementation

}  // namespace mox::GUI

#endif
