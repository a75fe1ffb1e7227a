#ifndef MOX_GUI_SCENEACCESS_H
#define MOX_GUI_SCENEACCESS_H

#include <gui/GraphicObject.h>
#include <gui/GraphicObjectUtilities.h>
#include <gui/InputEvents.h>
#include <gui/ObjectLinks.h>

#include <optional>
#include <string_view>

namespace mox::GUI::Implementation {

// What the parts of a scene reach of an object beyond its public contract:
// each part's links, the object's place in its tree, and the hooks that the
// parts call. GraphicObject's one friend, which hands each part what it
// names here and nothing to anyone else.
class SceneAccess {
    friend class Accessibility;
    friend class AreaIndex;
    friend class Dispatcher;
    friend class DrawingOrder;
    friend class DrawingPass;
    friend class HitIndex;
    friend class Scene;
    friend class TreeNotices;

    using Planes = ClipEquation[4];

    static TreeLinks& Tree(GraphicObject& object) { return object.Tree; }
    static const TreeLinks& Tree(const GraphicObject& object) { return object.Tree; }
    static ObjectRegistry& Children(GraphicObject& object) { return object.ChildObjects; }
    static const ObjectRegistry& Children(const GraphicObject& object) { return object.ChildObjects; }
    static const Planes& ClipPlanes(const GraphicObject& object) { return object.ClippingEquations; }
    // The object's own flag, whatever its ancestors' say.
    static bool EnabledItself(const GraphicObject& object) { return object.Enabled; }

    static PassLinks& Pass(GraphicObject& object) { return object.Drawing; }
    static const PassLinks& Pass(const GraphicObject& object) { return object.Drawing; }
    static HitLinks& Hits(GraphicObject& object) { return object.Hits; }
    static const HitLinks& Hits(const GraphicObject& object) { return object.Hits; }
    static AreaLinks& Areas(GraphicObject& object) { return object.Areas; }
    static const AreaLinks& Areas(const GraphicObject& object) { return object.Areas; }
    static InputLinks& Input(GraphicObject& object) { return object.Links; }
    static const InputLinks& Input(const GraphicObject& object) { return object.Links; }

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
    static bool AcceptsFocus(const GraphicObject& object) { return object.AcceptsFocus(); }
    static bool IsTabStop(const GraphicObject& object) { return object.IsTabStop(); }
};

// The clip of an object's children under clip, its ancestors' (none when no
// ancestor clips): clip itself, cut to the object's rectangle if the object
// clips its children. The one rule that the pass and the hit test follow.
inline std::optional<Rectangle<float>> ClipOfChildren(const std::optional<Rectangle<float>>& clip,
                                                      const GraphicObject& object)
{
    if (!object.ClipsChildren()) {
        return clip;
    }
    return clip ? Intersection(*clip, object.Area()) : object.Area();
}

}  // namespace mox::GUI::Implementation

#endif
