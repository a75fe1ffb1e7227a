#ifndef MOX_GUI_INPUT_H
#define MOX_GUI_INPUT_H

#include <gui/Export.h>
#include <gui/InputEvents.h>
#include <gui/ObjectLinks.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string_view>

namespace mox::GUI {

class GraphicObject;

namespace Implementation {

class HitIndex;
class PopupLayer;

// Delivers input to the objects of one application: finds the object under
// the pointer or with the focus, offers it the event and then its parents,
// and keeps the hover chain, the pointer grab, the focus and the Tab order.
// None of them ever names a destroyed object; a hidden, disabled or detached
// one loses them at the start of the next event. Never allocates.
class MOX_GUI_API Dispatcher {
public:
    using Registry = Sorted<GraphicObject*, unsigned int, std::list>;

    Dispatcher(const Registry& topLevel, const HitIndex& hits) : TopLevel(topLevel), Hits(hits) {}
    // Delivers to the open popups of popups too, as PopupLayer tells.
    void UsePopups(PopupLayer& popups) { Popups = &popups; }
    // Takes every object out of the Tab order and the hover chain, calling
    // no handler: the objects may outlive the application.
    ~Dispatcher();
    // The same, calling released, if given, on each object taken out.
    void ReleaseAll(void (*released)(GraphicObject&)) noexcept;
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
    // An object's content offset changed: pointer events come to objects in
    // the coordinates of their rectangles, which an offset moves.
    void Shifted(GraphicObject& object);
    // Calls notice once on every object in the Tab order, those that the
    // calls build included, whatever the calls destroy, build or reorder.
    // Every call runs even when one throws; the first exception passes on
    // after the last call.
    void TellEveryObject(void (*notice)(GraphicObject&));

private:
    static InputLinks& LinksOf(GraphicObject& object);
    // The event in the coordinates of the object's rectangle; any other
    // event as it is.
    PointerEvent Local(const GraphicObject& object, const PointerEvent& event) const;
    template <class Event>
    static const Event& Local(const GraphicObject& /*object*/, const Event& event)
    {
        return event;
    }
    static const InputLinks& LinksOf(const GraphicObject& object);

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
    bool Ask(const GraphicObject& object, bool (*question)(const GraphicObject&)) const;
    void LinkTabAfter(GraphicObject* previous, GraphicObject& object);
    void UnlinkTab(GraphicObject& object);
    void EndGrab();
    bool IsActive(const GraphicObject& object) const;
    bool IsActiveInWalk(const GraphicObject& object) const;
    void TellParentsOfTabFocus(GraphicObject& focus);

    // Whether the top-level object of a walk up is one of the application's.
    bool IsTopLevel(const GraphicObject& object) const;
    // Whether popups that take input are open, and the point lies outside
    // them and their owners.
    bool IsOutsidePopups(float x, float y) const;

    const Registry& TopLevel;
    const HitIndex& Hits;
    PopupLayer* Popups = nullptr;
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
    std::uint32_t Tellings = 0;
    // How many objects of the application have a content offset.
    std::size_t ShiftedObjects = 0;
};

}  // namespace Implementation

}  // namespace mox::GUI

#endif
