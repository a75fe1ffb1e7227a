#ifndef MOX_GUI_INPUT_H
#define MOX_GUI_INPUT_H

#include <gui/Export.h>
#include <gui/HitIndex.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <list>
#include <string_view>

namespace mox::GUI {

class GraphicObject;

// A pointer event at X, Y, in the coordinates of the objects' rectangles
// (the host converts window pixels), with the button that changed: one of
// PointerButtons, ignored for moves. Modifiers (GLFW's bits, as for keys)
// are those held at a press, so that Shift+click can extend a selection;
// 0 for other events.
struct PointerEvent {
    float X;
    float Y;
    unsigned Button;
    unsigned Modifiers = 0;
};

// A key event: key codes and modifier bits are GLFW's. Repeat is true for
// the presses that a key held down repeats (GLFW_REPEAT), false for the
// first press and for every release.
struct KeyEvent {
    int Key;
    unsigned Modifiers;
    bool Repeat;
};

// An input method's composition: the text being composed, in UTF-8, and the
// caret as a byte offset in it. An empty Preedit ends the composition.
struct CompositionEvent {
    std::string_view Preedit;
    std::size_t Caret;
};

// A turn of the scroll wheel or a swipe of a touchpad, in steps of one wheel
// notch as GLFW gives them: DeltaY > 0 scrolls up (the wheel turned away from
// the user), DeltaX > 0 scrolls left.
struct ScrollEvent {
    float DeltaX;
    float DeltaY;
};

namespace PointerButtons {
constexpr unsigned Left = 0;
constexpr unsigned Right = 1;
constexpr unsigned Middle = 2;
}  // namespace PointerButtons

// The keys that the toolkit and its widgets act on, with GLFW's codes.
namespace Keys {
constexpr int Space = 32;
constexpr int A = 65;
constexpr int C = 67;
constexpr int V = 86;
constexpr int X = 88;
constexpr int Y = 89;
constexpr int Z = 90;
constexpr int Escape = 256;
constexpr int Enter = 257;
constexpr int Tab = 258;
constexpr int Backspace = 259;
constexpr int Insert = 260;
constexpr int Delete = 261;
constexpr int Right = 262;
constexpr int Left = 263;
constexpr int Down = 264;
constexpr int Up = 265;
constexpr int PageUp = 266;
constexpr int PageDown = 267;
constexpr int Home = 268;
constexpr int End = 269;
// F2 to F25 follow F1.
constexpr int F1 = 290;
constexpr int F4 = 293;
constexpr int F10 = 299;
constexpr int KeypadEnter = 335;
constexpr int LeftAlt = 342;
constexpr int RightAlt = 346;
}  // namespace Keys

namespace Modifiers {
constexpr unsigned Shift = 1;
constexpr unsigned Control = 2;
constexpr unsigned Alt = 4;
constexpr unsigned Super = 8;
}  // namespace Modifiers

namespace Implementation {

// Whether the point lies in the rectangle, taken half-open: Left <= x < Right
// and Top <= y < Bottom, so that two rectangles sharing an edge each own
// their side. An inverted rectangle contains nothing.
inline bool Contains(const Rectangle<float>& area, float x, float y);

// What the dispatcher keeps inside each object: its place in the Tab order
// and in the chain of objects under the pointer.
struct InputLinks {
    GraphicObject* TabPrevious = nullptr;
    GraphicObject* TabNext = nullptr;
    // Towards the innermost object of the chain, and towards its top-level
    // one. Outside the chain, Inner marks the way down while it is entered.
    GraphicObject* HoverInner = nullptr;
    GraphicObject* HoverOuter = nullptr;
    // Whether the object is in its application's Tab order: false once the
    // application is gone.
    bool Listed = false;
    bool UnderPointer = false;
    // Whether the object is shown and enabled, as the Tab walk numbered
    // WalkMark found it.
    mutable bool ActiveInWalk = false;
    mutable unsigned long WalkMark = 0;
    // The last TellEveryObject that reached the object.
    unsigned long ToldMark = 0;
};

// Delivers input to the objects of one application: finds the object under
// the pointer or with the focus, offers it the event and then its parents,
// and keeps the hover chain, the pointer grab, the focus and the Tab order.
// None of them ever names a destroyed object; a hidden, disabled or detached
// one loses them at the start of the next event. Never allocates.
class MOX_GUI_API Dispatcher {
public:
    using Registry = Sorted<GraphicObject*, unsigned int, std::list>;

    Dispatcher(const Registry& topLevel, const HitIndex& hits) : TopLevel(topLevel), Hits(hits) {}
    // Takes every object out of the Tab order and the hover chain, calling
    // no handler: the objects may outlive the application.
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    bool PointerMoved(float x, float y);
    bool PointerPressed(float x, float y, unsigned button, unsigned modifiers = 0);
    bool PointerReleased(float x, float y, unsigned button);
    void PointerLeft();
    void RefreshHover();
    bool PointerScrolled(float dx, float dy);
    bool KeyPressed(int key, unsigned modifiers, bool repeat);
    bool KeyReleased(int key, unsigned modifiers);
    bool TextEntered(char32_t codepoint);
    bool TextComposing(std::string_view preedit, std::size_t caret);
    void CancelHolds();

    GraphicObject* ObjectAt(float x, float y) const;
    GraphicObject* Hovered() const { return HoveredObject; }
    GraphicObject* PointerGrab() const { return GrabbingObject; }
    GraphicObject* Focus() const { return FocusObject; }
    void SetFocus(GraphicObject* object);
    bool MoveFocus(bool backward);
    // Moves second to come right after first in the Tab order; both are
    // objects of this application.
    void SetTabOrder(GraphicObject& first, GraphicObject& second);

    // A new object comes last in the Tab order.
    void Enlist(GraphicObject& object);
    // Drops every reference to object, which is going away, calling no
    // handler; objects it detaches keep theirs until the next event.
    void Forget(GraphicObject& object);
    // An object was enabled or disabled; disabling one clears the grab, the
    // hover and the focus that it or its subtree holds, at once.
    void EnabledChanged(bool enabled);
    // Calls notice once on every object in the Tab order, those that the
    // calls build included, whatever the calls destroy, build or reorder.
    // Every call runs even when one throws; the first exception passes on
    // after the last call.
    void TellEveryObject(void (GraphicObject::*notice)());

private:
    template <class Handler, class Event>
    bool Offer(GraphicObject* start, Handler handler, const Event& event);
    template <class Handler>
    bool OfferPointer(GraphicObject* hit, Handler handler, const PointerEvent& event);
    template <class Offering>
    bool Propagate(GraphicObject* start, Offering offer);
    bool PropagatePress(GraphicObject* start, const PointerEvent& event);
    GraphicObject* NextUp(const GraphicObject& object, unsigned long changesBefore) const;

    void SeePointerAt(float x, float y);
    void HoverUnlessAway(float x, float y);
    void CleanUp();
    void CancelStaleGrab();
    void CancelGrab();
    GraphicObject* HoverAt(float x, float y);
    static GraphicObject* HoverTarget(GraphicObject* hit);
    GraphicObject* DeepestValidHover() const;
    void ChangeHover(GraphicObject* next);
    bool LeaveDownTo(const GraphicObject* join, unsigned long generation);
    void EnterDownTo(GraphicObject* join, GraphicObject& next, unsigned long generation);
    void LinkHoverHead(GraphicObject& object);
    void UnlinkHover(GraphicObject& object);
    void ChangeFocus(GraphicObject* next);
    template <class Handler>
    bool StaysActiveThrough(GraphicObject* object, Handler handler) const;
    bool FocusNearest(GraphicObject* hit);
    bool Accepts(const GraphicObject& object) const;
    bool StopsTab(const GraphicObject& object) const;
    bool Ask(const GraphicObject& object, bool (GraphicObject::*question)() const) const;
    void LinkTabAfter(GraphicObject* previous, GraphicObject& object);
    void UnlinkTab(GraphicObject& object);
    void EndGrab();
    bool IsActive(const GraphicObject& object) const;
    bool IsActiveInWalk(const GraphicObject& object) const;
    void TellParentsOfTabFocus(GraphicObject& focus);

    const Registry& TopLevel;
    const HitIndex& Hits;
    // The innermost object of the hover chain.
    GraphicObject* HoveredObject = nullptr;
    GraphicObject* GrabbingObject = nullptr;
    // The buttons held since the grab began, one bit each.
    unsigned GrabbedButtons = 0;
    // The pointer left the window and has neither moved nor pressed since.
    bool PointerAway = false;
    // Where the last pointer event was, once there was one.
    bool PointerSeen = false;
    float PointerX = 0;
    float PointerY = 0;
    GraphicObject* FocusObject = nullptr;
    GraphicObject* FirstInTabOrder = nullptr;
    GraphicObject* LastInTabOrder = nullptr;
    std::size_t ListedObjects = 0;
    // Counts the destructions, enablings, disablings and Tab order changes,
    // which a walk checks for after each call out.
    unsigned long Changes = 0;
    // Counts the changes of the hover chain, so that a change nested in a
    // leave or enter handler is seen to stand.
    unsigned long HoverChanges = 0;
    // Numbers the Tab walks, for the marks they leave on the objects.
    unsigned long TabWalks = 0;
    // Numbers the calls of TellEveryObject, likewise.
    unsigned long Tellings = 0;
};

}  // namespace Implementation

}  // namespace mox::GUI

#include <gui/Input.inl>

#endif
