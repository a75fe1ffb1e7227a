#include <gui/Input.h>

#include <gui/GraphicObject.h>

namespace mox::GUI::Implementation {

namespace {

// The bit of a button in a grab's set; buttons from 32 up have none and
// never grab.
unsigned ButtonBit(unsigned button)
{
    return button < 32 ? 1u << button : 0u;
}

}  // namespace

bool Dispatcher::PointerMoved(float x, float y)
{
    DropHidden();
    const PointerEvent event{x, y, 0};
    if (GrabbingObject != nullptr) {
        return GrabbingObject->HandlePointerMove(event);
    }
    return Propagate(HoverAt(x, y), &GraphicObject::HandlePointerMove, event);
}

bool Dispatcher::PointerPressed(float x, float y, unsigned button, unsigned modifiers)
{
    DropHidden();
    const PointerEvent event{x, y, button, modifiers};
    if (GrabbingObject == nullptr) {
        // A hover or focus handler that starts a grab, by a press of its
        // own, sends this press to that grab.
        GraphicObject* hit = HoverAt(x, y);
        if (GrabbingObject == nullptr && FocusNearest(hit) && GrabbingObject == nullptr) {
            hit = HoverAt(x, y);
        }
        if (GrabbingObject == nullptr) {
            return PropagatePress(hit, event);
        }
    }
    GrabbedButtons |= ButtonBit(button);
    return GrabbingObject->HandlePointerPress(event);
}

bool Dispatcher::PointerReleased(float x, float y, unsigned button)
{
    DropHidden();
    const PointerEvent event{x, y, button};
    if (GrabbingObject == nullptr) {
        return Propagate(HoverAt(x, y), &GraphicObject::HandlePointerRelease, event);
    }
    // The grab lasts while the handler runs; a press delivered from it keeps
    // the grab going.
    GrabbedButtons &= ~ButtonBit(button);
    bool handled = false;
    try {
        handled = GrabbingObject->HandlePointerRelease(event);
    } catch (...) {
        if (GrabbedButtons == 0) {
            EndGrab();
        }
        throw;
    }
    if (GrabbedButtons == 0) {
        EndGrab();
        HoverAt(x, y);
    }
    return handled;
}

bool Dispatcher::PointerScrolled(float dx, float dy)
{
    DropHidden();
    GraphicObject* const target = GrabbingObject != nullptr ? GrabbingObject : HoveredObject;
    return Propagate(target, &GraphicObject::HandlePointerScroll, ScrollEvent{dx, dy});
}

bool Dispatcher::KeyPressed(int key, unsigned modifiers, bool repeat)
{
    DropHidden();
    if (Propagate(FocusObject, &GraphicObject::HandleKeyPress, KeyEvent{key, modifiers, repeat})) {
        return true;
    }
    const bool navigates =
        key == Keys::Tab && (modifiers & (Modifiers::Control | Modifiers::Alt | Modifiers::Super)) == 0;
    return navigates && MoveFocus((modifiers & Modifiers::Shift) != 0);
}

bool Dispatcher::KeyReleased(int key, unsigned modifiers)
{
    DropHidden();
    return Propagate(FocusObject, &GraphicObject::HandleKeyRelease, KeyEvent{key, modifiers, false});
}

bool Dispatcher::TextEntered(char32_t codepoint)
{
    DropHidden();
    return Propagate(FocusObject, &GraphicObject::HandleText, codepoint);
}

bool Dispatcher::TextComposing(std::string_view preedit, std::size_t caret)
{
    DropHidden();
    return Propagate(FocusObject, &GraphicObject::HandleComposition, CompositionEvent{preedit, caret});
}

GraphicObject* Dispatcher::ObjectAt(float x, float y) const
{
    return Hits.ObjectAt(x, y);
}

void Dispatcher::SetFocus(GraphicObject* object)
{
    if (object == nullptr || (object->AcceptsFocus() && IsShown(object))) {
        ChangeFocus(object);
    }
}

void Dispatcher::Forget(const GraphicObject& object)
{
    if (HoveredObject != nullptr && HoveredObject->IsWithin(object)) {
        HoveredObject = nullptr;
    }
    if (GrabbingObject != nullptr && GrabbingObject->IsWithin(object)) {
        EndGrab();
    }
    if (FocusObject != nullptr && FocusObject->IsWithin(object)) {
        FocusObject = nullptr;
    }
}

// Offers the event to start, then to its parents while they are shown, until
// one handles it. Propagation stops at an object that its handler destroyed.
template <class Handler, class Event>
bool Dispatcher::Propagate(GraphicObject* start, Handler handler, const Event& event)
{
    for (GraphicObject* object = start; object != nullptr && IsShown(object); object = object->ParentObject()) {
        const GraphicObject::Tracker alive(*object);
        const bool handled = (object->*handler)(event);
        if (handled || alive.Gone()) {
            return handled;
        }
    }
    return false;
}

// As Propagate, but each object grabs the pointer while it is offered the
// press, and keeps the grab if it handles it: a handler sees itself as the
// grab, and a handler that throws leaves no grab behind. A grab that a
// delivery nested in a handler starts stands, and the press goes no further.
bool Dispatcher::PropagatePress(GraphicObject* start, const PointerEvent& event)
{
    const unsigned bit = ButtonBit(event.Button);
    for (GraphicObject* object = start; object != nullptr && IsShown(object); object = object->ParentObject()) {
        const GraphicObject::Tracker alive(*object);
        // A button that cannot grab leaves the grab as it is.
        GraphicObject* const tentative = bit != 0 ? object : nullptr;
        if (tentative != nullptr) {
            GrabbingObject = tentative;
            GrabbedButtons = bit;
        }
        bool handled = false;
        try {
            handled = object->HandlePointerPress(event);
        } catch (...) {
            if (!alive.Gone() && GrabbingObject == tentative) {
                EndGrab();
            }
            throw;
        }
        if (alive.Gone() || handled) {
            return handled;
        }
        if (GrabbingObject != tentative && GrabbingObject != nullptr) {
            return false;
        }
        EndGrab();
    }
    return false;
}

// An object made invisible, or under an invisible ancestor, loses the grab,
// the hover and the focus. The grab goes first, so that the leave that
// follows finds the object no longer grabbing.
void Dispatcher::DropHidden()
{
    if (GrabbingObject != nullptr && !IsShown(GrabbingObject)) {
        EndGrab();
    }
    if (HoveredObject != nullptr && !IsShown(HoveredObject)) {
        ChangeHover(nullptr);
    }
    if (FocusObject != nullptr && !IsShown(FocusObject)) {
        ChangeFocus(nullptr);
    }
}

// Makes the object under the point the hovered one and returns it, as it
// stands once the leave and enter handlers have run.
GraphicObject* Dispatcher::HoverAt(float x, float y)
{
    GraphicObject* hit = ObjectAt(x, y);
    if (hit == HoveredObject) {
        return hit;
    }
    ChangeHover(hit);
    return ObjectAt(x, y);
}

void Dispatcher::ChangeHover(GraphicObject* next)
{
    Move(
        HoveredObject, next, [](GraphicObject& object) { object.HandlePointerLeave(); },
        [](GraphicObject& object) { object.HandlePointerEnter(); });
}

void Dispatcher::ChangeFocus(GraphicObject* next)
{
    Move(
        FocusObject, next, [](GraphicObject& object) { object.HandleFocus(false); },
        [](GraphicObject& object) { object.HandleFocus(true); });
}

// Moves the hover or the focus, held in reference, to next. The old object's
// handler runs with the reference empty, so that a delivery nested in it
// starts from there, and what such a delivery sets stands. The new object
// gets its handler only if it is still shown then.
template <class Lose, class Gain>
void Dispatcher::Move(GraphicObject*& reference, GraphicObject* next, Lose lose, Gain gain)
{
    GraphicObject* const previous = reference;
    if (previous == next) {
        return;
    }
    if (previous != nullptr) {
        reference = nullptr;
        if (!StaysShownThrough(next, [&] { lose(*previous); }) || reference != nullptr) {
            return;
        }
    }
    reference = next;
    if (next != nullptr) {
        gain(*next);
    }
}

// Gives the focus to the nearest object, from hit up through its parents,
// that accepts it. Returns whether the focus changed.
bool Dispatcher::FocusNearest(GraphicObject* hit)
{
    GraphicObject* focusable = hit;
    while (focusable != nullptr && !focusable->AcceptsFocus()) {
        focusable = focusable->ParentObject();
    }
    if (focusable == nullptr || focusable == FocusObject) {
        return false;
    }
    ChangeFocus(focusable);
    return true;
}

// Runs handler, then tells whether object (null counts) is still alive and
// shown.
template <class Handler>
bool Dispatcher::StaysShownThrough(GraphicObject* object, Handler handler) const
{
    if (object == nullptr) {
        handler();
        return true;
    }
    const GraphicObject::Tracker alive(*object);
    handler();
    return !alive.Gone() && IsShown(object);
}

// Moves the focus to the next (or previous) object that accepts it, in the
// order of a pass, wrapping around. Returns whether there was one.
bool Dispatcher::MoveFocus(bool backward)
{
    GraphicObject* const current = FocusObject;
    GraphicObject* first = nullptr;
    GraphicObject* last = nullptr;
    GraphicObject* beforeCurrent = nullptr;
    GraphicObject* afterCurrent = nullptr;
    bool passedCurrent = false;
    GraphicObject::FindInPassOrder(TopLevel, [&](GraphicObject* object) {
        if (!object->AcceptsFocus()) {
            return false;
        }
        if (object == current) {
            passedCurrent = true;
        } else if (!passedCurrent) {
            beforeCurrent = object;
        } else if (afterCurrent == nullptr) {
            afterCurrent = object;
        }
        if (first == nullptr) {
            first = object;
        }
        last = object;
        return false;
    });
    GraphicObject* target = backward ? (passedCurrent && beforeCurrent ? beforeCurrent : last)
                                     : (passedCurrent && afterCurrent ? afterCurrent : first);
    if (target == nullptr) {
        return false;
    }
    ChangeFocus(target);
    return true;
}

void Dispatcher::EndGrab()
{
    GrabbingObject = nullptr;
    GrabbedButtons = 0;
}

bool Dispatcher::IsShown(const GraphicObject* object) const
{
    return object->IsShownIn(TopLevel);
}

}  // namespace mox::GUI::Implementation
