#ifndef MOX_GUI_GRAPHICOBJECT_H
#define MOX_GUI_GRAPHICOBJECT_H

#include <gui/Accessible.h>
#include <gui/Arrangement.h>
#include <gui/Emittable.h>
#include <gui/Export.h>
#include <gui/GraphicObjectUtilities.h>
#include <gui/InputEvents.h>
#include <gui/ObjectLinks.h>
#include <gui/Popup.h>
#include <gui/SizeHint.h>
#include <gui/Utilities.h>

#include <string>
#include <string_view>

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
public:
    // A top-level object on App. Pos is in the coordinates the host draws in,
    // y growing from Top to Bottom.
    GraphicObject(mox::GUI::Application& App, const Implementation::Rectangle<float>& Pos, unsigned int Plane);
    // A child of P, on P's application; Pos is in the same coordinates as
    // P's, and the child is clipped to it alone, not to P's.
    GraphicObject(const Implementation::Rectangle<float>& Pos, unsigned int Plane, GraphicObject& P);
    // A top-level object on App's popup layer: hidden, at an empty
    // rectangle, drawn and reached by input only while it is open
    // (Application::OpenPopup), above every other top-level object.
    GraphicObject(mox::GUI::Application& App, PopupLayer);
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

    // The object's rectangle: the one given at construction, or the last
    // given to SetArea.
    const Implementation::Rectangle<float>& Area() const;
    // Moves and resizes the object; its children keep their own rectangles.
    // Hit testing uses the new rectangle at once, and a pass builds the clip
    // planes from it from the next object it draws: during a pass, an
    // object that is being drawn keeps the planes it has, and its children
    // are clipped by the new rectangle. An empty or inverted rectangle is
    // kept as given and contains no point. A coordinate that is not finite
    // throws std::invalid_argument and leaves the object as it was. The
    // rectangle the object has already costs no more than a comparison: it
    // asks for the redraw that a move asks for, and HandleAreaChange runs
    // all the same.
    void SetArea(const Implementation::Rectangle<float>& area);
    // Shows or hides the object and its subtree, and asks for a redraw when
    // that changes. Writing the field Visible does the same for a pass, but
    // the application does not see the change, so no redraw is asked for.
    void SetVisible(bool visible);
    // Whether the object clips its descendants: false by default, so that a
    // child is clipped to its own rectangle alone. When true, each
    // descendant is clipped to its rectangle intersected with this object's
    // (and with those of further clipping ancestors); one whose intersection
    // has no area is neither drawn nor traced, nor its subtree, and no point
    // outside a clipping ancestor hits a descendant. What a scroll area or a
    // list needs.
    void SetClipsChildren(bool clips);
    bool ClipsChildren() const;
    // Shows the children and their subtrees shifted by (dx, dy), as a scroll
    // area moves its contents: each is drawn, clipped, hit and given pointer
    // events where its rectangle lies moved by the offset (and by those of
    // further ancestors), while its Area() stays as it is, so that a scroll
    // costs what is in view. (0, 0) by default; the object itself and its
    // clip of its children do not move. A coordinate that is not finite
    // throws std::invalid_argument and leaves the offset as it was.
    void SetContentOffset(float dx, float dy);
    Point ContentOffset() const;
    // Area() where the object appears, moved by the content offsets of its
    // ancestors: in the coordinates the host draws in.
    Rectangle WindowArea() const;
    // Asks the application that can reach the object for a redraw; the
    // objects a pass cannot reach ask nothing. A widget calls it when its
    // own look changes.
    void RequestRedraw();
    // The parent of a child; null for a top-level object and for a child
    // whose parent is gone.
    GraphicObject* ParentObject() const;
    // Calls visit(GraphicObject*) on every object of the registry that holds
    // this one (its parent's children, or its application's top-level
    // objects), itself included, in drawing order; nothing for a detached
    // object. visit must not build, register or destroy objects.
    template <class Visit>
    void ForEachSibling(Visit visit) const;
    // The application of the tree's top-level object, for an object that
    // changes it: exits, moves the focus, adds timers.
    mox::GUI::Application& App() const;

    // Connects callback to the signal name as Emittable::Connect does; the
    // callback takes the event's pointer or nothing: Connect(Button::Clicked,
    // [&] { ... }). A name that the object does not emit (EmitsSignal) is
    // connected all the same, and the first one of each class in an
    // application writes a warning to standard error: a misspelt name never
    // fires.
    template <class Callable>
    unsigned Connect(std::string name, Callable callback);
    // Whether the object emits the signal name. Each class that emits
    // signals answers for its own names and asks its base for the others
    // (Button: "Pressed", "Released" and "Clicked"); GraphicObject emits none.
    virtual bool EmitsSignal(std::string_view name) const;

    // The size the object asks of a layout. By default: a minimum of 0 x 0,
    // the current area's size as preferred (0 for an empty or inverted
    // side), and no maximum (infinity). An object whose hint changes calls
    // RequestLayout.
    virtual SizeHint Hint() const;
    // Whether the height the object needs depends on the width it is given,
    // as a text that wraps does: false by default. A layout that fixes the
    // object's width then gives it HeightForWidth of that width as its
    // minimum and preferred height, in place of its hint's.
    virtual bool HasHeightForWidth() const;
    // The height the object needs when it is width wide; by default its
    // hint's preferred height, whatever the width.
    virtual float HeightForWidth(float width) const;
    // Tells the application that a hint changed, so that its host applies
    // its layout again before the next redraw (Application::NeedsLayout).
    // Does nothing for an object that no application can reach.
    void RequestLayout();
    // The arrangement (a layout) that places the object, or null. Layouts
    // take an object with SetArranger(this) and release it with null; the
    // object tells its arrangement when it is destroyed.
    Implementation::Arrangement* Arranger() const;
    void SetArranger(Implementation::Arrangement* arrangement);

    // A disabled object and its subtree take no pointer or key input and no
    // focus, and are skipped by Tab, but are still drawn. Disabling an
    // object takes the grab, the hover and the focus from it and its subtree
    // at once, as hiding does at the next event.
    void SetEnabled(bool enabled);
    // False when the object or any of its ancestors is disabled.
    bool IsEnabled() const;

    // What the object tells assistive technologies (screen readers, through
    // the accessibility component): its role, its name and its states
    // (gui/Accessible.h), and, by deriving from them, the interfaces of
    // gui/AccessibleInterfaces.h. By default nothing: a plain container,
    // not shown itself, whose children stand in its place. AccessibleNode
    // adds what the toolkit knows (enabled, showing, focused, ...).
    virtual void Describe(AccessibleDescription& about) const;
    // A name and a description that the program gives the object, which
    // assistive technologies are told in place of what Describe says (an
    // empty one gives Describe's back); nothing once the application is gone.
    void SetAccessibleName(std::string name);
    void SetAccessibleDescription(std::string description);
    // Whether the object is in the hover chain: the innermost object under
    // the pointer, Application::Hovered(), and each of its ancestors.
    bool IsUnderPointer() const;

protected:
    // Draws the object, clipped to its rectangle. The base writes a trace line.
    virtual void Draw();
    // Tells the assistive technologies that follow the application what
    // changed in the object (AccessibleEvent's functions), after the change:
    // nothing when none follows it, or the object is detached.
    void TellAccessibility(const AccessibleEvent& event);
    // Whether assistive technologies follow the application: for a widget
    // that has to work out what to tell.
    bool IsAccessibilityFollowed() const;

    // For an object whose Draw makes OpenGL calls only through painters
    // that keep shared state (Implementation::SharedDrawState, the widgets
    // library's text painter): the pass leaves that state as the Draw
    // before left it, and a run of such objects sets it once. Off by
    // default: the pass resets any shared state before the object's Draw.
    void SetSharesDrawState(bool shares);

    // Input handlers; the defaults do nothing and handle nothing. A handler
    // may do anything, destroying objects (this one included) too.
    //
    // A press that this object handles grabs the pointer for it: moves,
    // releases and presses of other buttons then come to it alone, wherever
    // the pointer is, until every button is released. PointerGrab() already
    // names the object while it is offered a press, and is already null
    // while it is offered the release of the last button.
    virtual bool HandlePointerPress(const PointerEvent& event);
    virtual bool HandlePointerRelease(const PointerEvent& event);
    virtual bool HandlePointerMove(const PointerEvent& event);
    // The grab that this object held ended without the release of its
    // buttons: it was hidden, disabled or detached, or the host cancelled
    // the holds (Application::CancelHolds). PointerGrab() is already null;
    // later releases no longer come to it.
    virtual void HandlePointerCancel();
    // The wheel goes to the pointer's grab, or to the object under the
    // pointer, and then up through its parents.
    virtual bool HandlePointerScroll(const ScrollEvent& event);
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
    // The keys held down were let go where the object cannot see it (the
    // window lost the keyboard, Application::CancelHolds): it ends what a
    // held key began without doing what the key's release does. Comes to
    // the focus and then to each of its parents; the focus stays.
    virtual void HandleKeyCancel();
    virtual bool HandleText(char32_t codepoint);
    // An input method's composition in progress (see Application::TextComposing).
    virtual bool HandleComposition(const CompositionEvent& event);
    // Inside HandleFocus(true), Application::Focus() already names the
    // object; inside HandleFocus(false), it no longer does.
    virtual void HandleFocus(bool gained);
    // Tab, Shift+Tab or Application::MoveFocus gave the focus to focus, an
    // object inside this one. Comes to each of its parents, innermost first,
    // after focus's HandleFocus(true), so that a scroll area can bring it
    // into view; a press that gives the focus does not come here.
    virtual void HandleTabFocusWithin(GraphicObject& focus);
    // Whether a press or Tab may give the object the focus; false by default.
    // It answers a question: an AcceptsFocus that destroys, enables or
    // disables objects or changes the Tab order makes the operation that
    // asked throw std::logic_error.
    virtual bool AcceptsFocus() const;
    // Whether Tab and Shift+Tab stop on the object when it accepts the
    // focus; true by default. A press and SetFocus ask AcceptsFocus alone,
    // so an object that is no stop still takes the focus from them, as the
    // radio buttons of a group do beside the one that Tab visits. The rule
    // of AcceptsFocus holds for it too.
    virtual bool IsTabStop() const;
    // Runs at the end of every SetArea, so that a widget places what it
    // keeps inside it (a scroll area its contents); the default does nothing.
    // It must not destroy the object.
    virtual void HandleAreaChange();
    // The application's theme changed (Application::SetTheme): a widget that
    // keeps what it worked out from the theme (text shaped in its font)
    // works it out again here. Comes to every object of the application
    // that is not destroyed, hidden and detached ones included, after the
    // new theme is in place; the default does nothing.
    virtual void HandleThemeChange();
    // The popup layer closed this popup: a press outside it, Escape, its
    // owner's destruction, Application::ClosePopup, or the closing of a
    // popup under it. It is hidden already, and the focus went back to
    // where it was; the default does nothing.
    virtual void HandlePopupClosed();

private:
    // The application, and through its SceneAccess the parts of its scene
    // (gui/Scene.h), reach the links below, the tree and the hooks above.
    friend class mox::GUI::Application;
    using Registry = Implementation::ObjectRegistry;

    // Writes Connect's warning about a name the object does not emit.
    void WarnUnlessEmitted(const std::string& name);
    void RegisterChild(GraphicObject* ChildWidget, unsigned int Plane);
    void BuildClippingEquations();
    // Whether area is the rectangle the object has and built its clip
    // planes from.
    bool IsPlacedAt(const Implementation::Rectangle<float>& area) const;
    // Forgets the registry that held the object, which is going away, and
    // detaches the object's subtree.
    void Detach();
    void DetachSubtree();
    // Where the origin of the object's coordinates (those of Area()) appears,
    // and that of its children's: the sum of its ancestors' content offsets,
    // and the same with its own.
    Point Origin() const;
    Point ChildrenOrigin() const;
    // The object after this one in a walk of root's subtree that visits each
    // object before its children, entering this one's children only if
    // intoChildren; null at the end of the subtree.
    GraphicObject* NextWithin(const GraphicObject& root, bool intoChildren) const;

public:
    // Whether passes draw the object and its subtree. SetVisible also asks
    // for a redraw; writing the field does not.
    //
    // It leads the fields that a pass reads of each object (whether it
    // clips its children, its place in the drawing order and in its
    // registry, the children's registry), kept together so that a pass over
    // a scene larger than the caches misses on few of each object's lines.
    bool Visible;

private:
    bool ClipsContents = false;
    // Whether the content offset is not (0, 0): beside ClipsContents, so
    // that a pass reads both at once.
    bool ShiftsContents = false;
    bool Enabled = true;
    Implementation::PassLinks Drawing;
    Implementation::TreeLinks Tree;
    Registry ChildObjects;
    // Those of planes 0 to 3, in that order.
    Implementation::ClipEquation ClippingEquations[4];
    Implementation::AreaLinks Areas;
    Implementation::HitLinks Hits;
    Implementation::InputLinks Links;
    Implementation::Watched Lifetime;
    Implementation::Arrangement* PlacedBy = nullptr;
    Point Shift{0, 0};

protected:
    // The parent of a child, null for a top-level object.
    void* Parent;
    // The rectangle given at construction or to SetArea. The clip planes are
    // built from it by SetArea: writing it directly does not move them.
    Implementation::Rectangle<float> Position;
    // The application of the tree's top-level object.
    const mox::GUI::Application& Application;
};

}  // namespace mox::GUI

#include <gui/GraphicObject.inl>

#endif
