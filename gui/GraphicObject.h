#ifndef MOX_GUI_GRAPHICOBJECT_H
#define MOX_GUI_GRAPHICOBJECT_H

#include <gui/Emittable.h>
#include <gui/Export.h>
#include <gui/GraphicObjectUtilities.h>
#include <gui/Input.h>
#include <gui/Utilities.h>

#include <list>

namespace mox::GUI {

class Application;

// The base of everything that is drawn. An object registers itself, as the
// last step of its construction, with its application (top-level objects) or
// with its parent (children), under a plane number: larger planes are drawn
// first and, among equal planes, the newest first.
//
// Lifetime: the host owns every object, and registries never delete what
// they hold. Destroying an object takes it out of the registry that holds
// it, and detaches its children: they stay alive, registered nowhere that a
// pass reaches. Objects and their parents may be destroyed in any order,
// even by a Draw during a pass, a handler or a callback; the application
// before or after its objects, but not from inside one of its own
// operations. An object whose application is gone may only be destroyed.
//
// Input: the application offers each event to one object through the
// handlers below, and then to its parents until one returns true (handled).
// An object that is hidden or disabled, or lies under one that is, takes no
// input; it is still drawn when only disabled.
class MOX_GUI_API GraphicObject : public Emittable<GraphicObject> {
    friend class mox::GUI::Application;
    friend class Implementation::Dispatcher;

public:
    // A top-level object on App. Pos is in the coordinates the host draws in,
    // y growing from Top to Bottom.
    GraphicObject(mox::GUI::Application& App, Implementation::Rectangle<float>& Pos, unsigned int Plane);
    // A child of P, on P's application; Pos is in the same coordinates as
    // P's, and the child is clipped to it alone, not to P's.
    GraphicObject(Implementation::Rectangle<float>& Pos, unsigned int Plane, GraphicObject& P);
    virtual ~GraphicObject();

    GraphicObject() = delete;
    GraphicObject(const GraphicObject&) = delete;
    GraphicObject& operator=(const GraphicObject&) = delete;

    // Watches an object through a call out that may destroy it, as FLTK's
    // Fl_Widget_Tracker does: once Gone() is true, touch nothing of it.
    // A scoped object: the trackers of one object must end in the reverse
    // order of their start, as local variables do.
    class Tracker {
    public:
        explicit Tracker(GraphicObject& object) : Alive(object.Lifetime) {}
        bool Gone() const { return Alive.Gone(); }

    private:
        Implementation::Watch Alive;
    };

    // The rectangle given at construction.
    const Implementation::Rectangle<float>& Area() const;
    // The parent of a child; null for a top-level object and for a child
    // whose parent is gone.
    GraphicObject* ParentObject() const;

    // A disabled object and its subtree take no pointer or key input and no
    // focus, and are skipped by Tab, but are still drawn. Disabling an
    // object takes the grab, the hover and the focus from it and its subtree
    // at once, as hiding does at the next event.
    void SetEnabled(bool enabled);
    // False when the object or any of its ancestors is disabled.
    bool IsEnabled() const;
    // Whether the object is in the hover chain: the innermost object under
    // the pointer, Application::Hovered(), and each of its ancestors.
    bool IsUnderPointer() const;

protected:
    // Draws the object, clipped to its rectangle. The base writes a trace line.
    virtual void Draw();

    // Input handlers; the defaults do nothing and handle nothing. A handler
    // may do anything, destroying objects (this one included) too.
    //
    // A press that this object handles grabs the pointer for it: moves,
    // releases and presses of other buttons then come to it alone, wherever
    // the pointer is, until every button is released. PointerGrab() already
    // names the object while it is offered a press.
    virtual bool HandlePointerPress(const PointerEvent& event);
    virtual bool HandlePointerRelease(const PointerEvent& event);
    virtual bool HandlePointerMove(const PointerEvent& event);
    // The grab that this object held ended without the release of its
    // buttons: it was hidden, disabled or detached. PointerGrab() is already
    // null; later releases no longer come to it.
    virtual void HandlePointerCancel();
    // The object came into the hover chain, or left it: the pointer moved,
    // or the object was hidden, disabled or detached. Enters go outermost
    // first and leaves innermost first, so moving from a parent onto its
    // child enters the child alone. Inside, IsUnderPointer() and
    // Application::Hovered() already tell the new state.
    virtual void HandlePointerEnter();
    virtual void HandlePointerLeave();
    // Keys and text go to the object with the focus.
    virtual bool HandleKeyPress(const KeyEvent& event);
    virtual bool HandleKeyRelease(const KeyEvent& event);
    virtual bool HandleText(char32_t codepoint);
    // Inside HandleFocus(true), Application::Focus() already names the
    // object; inside HandleFocus(false), it no longer does.
    virtual void HandleFocus(bool gained);
    // Whether a press or Tab may give the object the focus; false by default.
    // It answers a question: an AcceptsFocus that destroys, enables or
    // disables objects or changes the Tab order makes the operation that
    // asked throw std::logic_error.
    virtual bool AcceptsFocus() const;

private:
    using Registry = Implementation::Sorted<GraphicObject*, unsigned int, std::list>;

    // The last object of the registry, in drawing order, under the point,
    // looking into each subtree before its root: what a pass draws last.
    static GraphicObject* HitTestAmong(const Registry& registry, float x, float y);

    // One drawing step: the object between its clip planes, then its children.
    void Actualise();
    void RegisterChild(GraphicObject* ChildWidget, unsigned int Plane);
    void BuildClippingEquations();
    // Records the registry entry that now holds the object.
    void Registered(Registry& holder, Registry::Place entry);
    // Forgets the registry that held the object, which is going away.
    void Detach();
    // The input of the object's application, which is alive while the
    // object is listed in its Tab order.
    Implementation::Dispatcher& Input() const;

    Registry ChildObjects;
    Implementation::ClipEquation ClippingEquations[4];
    // The registry that holds the object and its entry there; null once the
    // object is detached.
    Registry* Holder = nullptr;
    Registry::Place Entry;
    Implementation::Watched Lifetime;
    Implementation::InputLinks Links;
    bool Enabled = true;

protected:
    // The parent of a child, null for a top-level object.
    void* Parent;
    // The rectangle given at construction; the clip planes are built from it
    // once, so changing it later does not move them.
    Implementation::Rectangle<float> Position;
    // The application of the tree's top-level object.
    const mox::GUI::Application& Application;

public:
    // Whether passes draw the object and its subtree.
    bool Visible;
};

}  // namespace mox::GUI

#include <gui/GraphicObject.inl>

#endif
