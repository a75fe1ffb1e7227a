#include <gui/Input.h>

#include <gui/GraphicObject.h>
#include <gui/HitIndex.h>
#include <gui/PopupLayer.h>
#include <gui/SceneAccess.h>

#include <exception>
#include <optional>
#include <stdexcept>

namespace mox::GUI::Implementation {

namespace {

// The bit of a button in a grab's set; buttons from 32 up have none and
// never grab.
unsigned ButtonBit(unsigned button)
{
    return button < 32 ? 1u << button : 0u;
}

// Makes calls out one after another, each even when an earlier one threw,
// and then passes on the first exception: a clean-up finishes whatever its
// handlers do.
class EveryCall {
public:
    template <class Call>
    void operator()(Call call)
    {
        try {
            call();
        } catch (...) {
            if (!First) {
                First = std::current_exception();
            }
        }
    }
    void Finish() const
    {
        if (First) {
            std::rethrow_exception(First);
        }
    }

private:
    std::exception_ptr First;
};

}  // namespace

Dispatcher::~Dispatcher()
{
    ReleaseAll(nullptr);
}

void Dispatcher::ReleaseAll(void (*released)(GraphicObject&)) noexcept
{
    for (GraphicObject* object = FirstInTabOrder; object != nullptr;) {
        GraphicObject* const next = LinksOf(*object).TabNext;
        LinksOf(*object) = InputLinks{};
        if (released != nullptr) {
            released(*object);
        }
        object = next;
    }
    FirstInTabOrder = nullptr;
    LastInTabOrder = nullptr;
    ListedObjects = 0;
    HoveredObject = nullptr;
    GrabbingObject = nullptr;
    FocusObject = nullptr;
}

InputLinks& Dispatcher::LinksOf(GraphicObject& object)
{
    return SceneAccess::Input(object);
}

const InputLinks& Dispatcher::LinksOf(const GraphicObject& object)
{
    return SceneAccess::Input(object);
}

bool Dispatcher::PointerMoved(float x, float y)
{
    CleanUp();
    SeePointerAt(x, y);
    PointerAway = false;
    const PointerEvent event{x, y, 0};
    if (GrabbingObject != nullptr) {
        return SceneAccess::HandlePointerMove(*GrabbingObject, Local(*GrabbingObject, event));
    }
    return OfferPointer(HoverAt(x, y), &SceneAccess::HandlePointerMove, event);
}

bool Dispatcher::PointerPressed(float x, float y, unsigned button, unsigned modifiers)
{
    CleanUp();
    SeePointerAt(x, y);
    PointerAway = false;
    const PointerEvent event{x, y, button, modifiers};
    if (GrabbingObject == nullptr && IsOutsidePopups(x, y)) {
        HoverAt(x, y);
        Popups->PressOutside();
        return true;
    }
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
    return SceneAccess::HandlePointerPress(*GrabbingObject, Local(*GrabbingObject, event));
}

bool Dispatcher::PointerReleased(float x, float y, unsigned button)
{
    CleanUp();
    SeePointerAt(x, y);
    const PointerEvent event{x, y, button};
    if (GrabbingObject == nullptr) {
        return !PointerAway && OfferPointer(HoverAt(x, y), &SceneAccess::HandlePointerRelease, event);
    }
    // The release of the last button ends the grab before its handler runs,
    // so that what the handler delivers (a loop of its own that waits for a
    // dialog) goes where the pointer is; a press delivered from it grabs
    // anew. Then the hover goes to where the pointer is now.
    GraphicObject& grabbing = *GrabbingObject;
    GrabbedButtons &= ~ButtonBit(button);
    const bool last = GrabbedButtons == 0;
    if (last) {
        EndGrab();
    }
    const bool handled = SceneAccess::HandlePointerRelease(grabbing, Local(grabbing, event));
    if (last && GrabbingObject == nullptr) {
        HoverUnlessAway(PointerX, PointerY);
    }
    return handled;
}

void Dispatcher::PointerLeft()
{
    CleanUp();
    PointerAway = true;
    if (GrabbingObject == nullptr) {
        ChangeHover(nullptr);
    }
}

// What lies under a still pointer changes when objects move, appear, are
// hidden or go: a move to where the pointer is, without its delivery. A
// pointer outside the window is over nothing, also once a grab that went on
// after it left was cancelled.
void Dispatcher::RefreshHover()
{
    CleanUp();
    if (PointerSeen && GrabbingObject == nullptr) {
        HoverUnlessAway(PointerX, PointerY);
    }
}

bool Dispatcher::PointerScrolled(float dx, float dy)
{
    CleanUp();
    GraphicObject* const target = GrabbingObject != nullptr ? GrabbingObject : HoveredObject;
    return Offer(target, &SceneAccess::HandlePointerScroll, ScrollEvent{dx, dy});
}

bool Dispatcher::KeyPressed(int key, unsigned modifiers, bool repeat)
{
    CleanUp();
    if (Offer(FocusObject, &SceneAccess::HandleKeyPress, KeyEvent{key, modifiers, repeat})) {
        return true;
    }
    constexpr unsigned chords = Modifiers::Control | Modifiers::Alt | Modifiers::Super;
    if (key == Keys::Escape && (modifiers & (chords | Modifiers::Shift)) == 0 && !repeat && Popups != nullptr &&
        Popups->Escape()) {
        return true;
    }
    const bool navigates = key == Keys::Tab && (modifiers & chords) == 0;
    return navigates && MoveFocus((modifiers & Modifiers::Shift) != 0);
}

bool Dispatcher::KeyReleased(int key, unsigned modifiers)
{
    CleanUp();
    return Offer(FocusObject, &SceneAccess::HandleKeyRelease, KeyEvent{key, modifiers, false});
}

bool Dispatcher::TextEntered(char32_t codepoint)
{
    CleanUp();
    return Offer(FocusObject, &SceneAccess::HandleText, codepoint);
}

bool Dispatcher::TextComposing(std::string_view preedit, std::size_t caret)
{
    CleanUp();
    return Offer(FocusObject, &SceneAccess::HandleComposition, CompositionEvent{preedit, caret});
}

// The grab goes first, as in the clean-up; each step runs even when a
// handler of the other throws.
void Dispatcher::CancelHolds()
{
    CleanUp();
    EveryCall steps;
    steps([this] { CancelGrab(); });
    steps([this] {
        Propagate(FocusObject, [](GraphicObject& object, const GraphicObject::Tracker&) -> std::optional<bool> {
            SceneAccess::HandleKeyCancel(object);
            return std::nullopt;
        });
    });
    steps.Finish();
}

GraphicObject* Dispatcher::ObjectAt(float x, float y) const
{
    if (Popups != nullptr && Popups->AnyOpen()) {
        bool outside = false;
        return Popups->ObjectAt(x, y, Hits, outside);
    }
    return Hits.ObjectAt(x, y);
}

void Dispatcher::SetFocus(GraphicObject* object)
{
    if (object == nullptr || (IsActive(*object) && Accepts(*object))) {
        ChangeFocus(object);
    }
}

void Dispatcher::SetTabOrder(GraphicObject& first, GraphicObject& second)
{
    if (&first == &second || !LinksOf(first).Listed || !LinksOf(second).Listed) {
        return;
    }
    UnlinkTab(second);
    LinkTabAfter(&first, second);
    ++Changes;
}

void Dispatcher::Enlist(GraphicObject& object)
{
    LinkTabAfter(LastInTabOrder, object);
    LinksOf(object).Listed = true;
    ++ListedObjects;
}

void Dispatcher::Forget(GraphicObject& object)
{
    ++Changes;
    if (LinksOf(object).Shifted) {
        --ShiftedObjects;
    }
    UnlinkTab(object);
    LinksOf(object).Listed = false;
    --ListedObjects;
    if (LinksOf(object).UnderPointer) {
        UnlinkHover(object);
        ++HoverChanges;
    }
    if (GrabbingObject == &object) {
        EndGrab();
    }
    if (FocusObject == &object) {
        FocusObject = nullptr;
    }
}

void Dispatcher::EnabledChanged(bool enabled)
{
    ++Changes;
    if (!enabled) {
        CleanUp();
    }
}

// Each object told is marked. A call that destroys, enables, disables or
// reorders objects may leave the next one anywhere, so the walk starts again
// from the first object, passing over those marked; objects built by a call
// come last in the order, so the walk goes on to them.
void Dispatcher::TellEveryObject(void (*notice)(GraphicObject&))
{
    const std::uint32_t telling = ++Tellings;
    EveryCall calls;
    GraphicObject* object = FirstInTabOrder;
    while (object != nullptr) {
        if (LinksOf(*object).ToldMark == telling) {
            object = LinksOf(*object).TabNext;
            continue;
        }
        LinksOf(*object).ToldMark = telling;
        const unsigned long changes = Changes;
        calls([object, notice] { notice(*object); });
        object = Changes == changes ? LinksOf(*object).TabNext : FirstInTabOrder;
    }
    calls.Finish();
}

void Dispatcher::Shifted(GraphicObject& object)
{
    InputLinks& links = LinksOf(object);
    const bool shifted = object.ContentOffset().X != 0 || object.ContentOffset().Y != 0;
    if (shifted != links.Shifted) {
        links.Shifted = shifted;
        shifted ? ++ShiftedObjects : --ShiftedObjects;
    }
}

// While no object has a content offset, every object's coordinates are the
// host's, and the event goes as it came.
PointerEvent Dispatcher::Local(const GraphicObject& object, const PointerEvent& event) const
{
    if (ShiftedObjects == 0) {
        return event;
    }
    const Point origin = SceneAccess::Origin(object);
    PointerEvent local = event;
    local.X -= origin.X;
    local.Y -= origin.Y;
    return local;
}

template <class Handler, class Event>
bool Dispatcher::Offer(GraphicObject* start, Handler handler, const Event& event)
{
    return Propagate(start, [&](GraphicObject& object, const GraphicObject::Tracker&) -> std::optional<bool> {
        if (handler(object, Local(object, event))) {
            return true;
        }
        return std::nullopt;
    });
}

// A pointer event that lands on a disabled object is swallowed: it goes to
// nobody and counts as handled.
template <class Handler>
bool Dispatcher::OfferPointer(GraphicObject* hit, Handler handler, const PointerEvent& event)
{
    if (hit != nullptr && !hit->IsEnabled()) {
        return true;
    }
    return Offer(hit, handler, event);
}

// Offers the event to start, if it is shown and enabled, then to its parents
// until offer gives an outcome; offer is given the object and its tracker.
// Propagation stops at an object that its handler destroyed, and at a parent
// that NextUp finds hidden or disabled.
template <class Offering>
bool Dispatcher::Propagate(GraphicObject* start, Offering offer)
{
    if (start == nullptr || !IsActive(*start)) {
        return false;
    }
    for (GraphicObject* object = start; object != nullptr;) {
        const unsigned long changes = Changes;
        const GraphicObject::Tracker alive(*object);
        const std::optional<bool> outcome = offer(*object, alive);
        if (outcome || alive.Gone()) {
            return outcome.value_or(false);
        }
        object = NextUp(*object, changes);
    }
    return false;
}

// As Offer, but each object grabs the pointer while it is offered the press,
// and keeps the grab if it handles it: a handler sees itself as the grab,
// and a handler that throws leaves no grab behind. A grab that a delivery
// nested in a handler starts stands, and the press goes no further.
bool Dispatcher::PropagatePress(GraphicObject* start, const PointerEvent& event)
{
    if (start != nullptr && !start->IsEnabled()) {
        return true;
    }
    const unsigned bit = ButtonBit(event.Button);
    return Propagate(start, [&](GraphicObject& object, const GraphicObject::Tracker& alive) -> std::optional<bool> {
        // A button that cannot grab leaves the grab as it is.
        GraphicObject* const tentative = bit != 0 ? &object : nullptr;
        if (tentative != nullptr) {
            GrabbingObject = tentative;
            GrabbedButtons = bit;
        }
        bool handled = false;
        try {
            handled = SceneAccess::HandlePointerPress(object, Local(object, event));
        } catch (...) {
            // A destroyed object took its grab with it.
            if (!alive.Gone() && GrabbingObject == tentative) {
                EndGrab();
            }
            throw;
        }
        if (handled || alive.Gone()) {
            return handled;
        }
        if (GrabbingObject != tentative && GrabbingObject != nullptr) {
            return false;
        }
        EndGrab();
        return std::nullopt;
    });
}

// The parent to offer an unhandled event next, or null. Once an object was
// destroyed, enabled or disabled since the last offer, the whole way up is
// looked at again; otherwise the parent's own Visible tells, so that
// delivery through N parents takes N steps.
// NOTE: so a handler that hides an ancestor above its parent stops the event
// only when it reaches that ancestor.
GraphicObject* Dispatcher::NextUp(const GraphicObject& object, unsigned long changesBefore) const
{
    GraphicObject* const parent = object.ParentObject();
    if (parent == nullptr) {
        return nullptr;
    }
    if (Changes != changesBefore) {
        return IsActive(*parent) ? parent : nullptr;
    }
    return parent->Visible ? parent : nullptr;
}

void Dispatcher::SeePointerAt(float x, float y)
{
    PointerSeen = true;
    PointerX = x;
    PointerY = y;
}

// Hovers what lies at the point, or nothing once the pointer left the
// window.
void Dispatcher::HoverUnlessAway(float x, float y)
{
    if (PointerAway) {
        ChangeHover(nullptr);
    } else {
        HoverAt(x, y);
    }
}

// An object made invisible, disabled or detached, or under such an ancestor,
// loses the grab, the hover and the focus. The grab goes first, so that the
// leaves that follow find it no longer grabbing. Every step runs even when a
// handler of an earlier one throws.
void Dispatcher::CleanUp()
{
    EveryCall steps;
    steps([this] { CancelStaleGrab(); });
    steps([this] {
        if (HoveredObject != nullptr) {
            ChangeHover(DeepestValidHover());
        }
    });
    steps([this] {
        if (FocusObject != nullptr && !IsActive(*FocusObject)) {
            ChangeFocus(nullptr);
        }
    });
    steps([this] {
        if (Popups != nullptr) {
            Popups->Prune();
        }
    });
    steps.Finish();
}

void Dispatcher::CancelStaleGrab()
{
    if (GrabbingObject != nullptr && !IsActive(*GrabbingObject)) {
        CancelGrab();
    }
}

void Dispatcher::CancelGrab()
{
    GraphicObject* const grabbing = GrabbingObject;
    if (grabbing != nullptr) {
        EndGrab();
        SceneAccess::HandlePointerCancel(*grabbing);
    }
}

// Moves the hover chain to what lies under the point and returns the object
// hit, as it stands once the leave and enter handlers have run.
GraphicObject* Dispatcher::HoverAt(float x, float y)
{
    GraphicObject* const hit = ObjectAt(x, y);
    GraphicObject* const target = HoverTarget(hit);
    if (target == HoveredObject) {
        return hit;
    }
    ChangeHover(target);
    return ObjectAt(x, y);
}

// A disabled object is under the pointer for none: the chain ends at the
// nearest ancestor of the object hit that is enabled.
GraphicObject* Dispatcher::HoverTarget(GraphicObject* hit)
{
    GraphicObject* target = hit;
    for (const GraphicObject* object = hit; object != nullptr; object = object->ParentObject()) {
        if (!SceneAccess::EnabledItself(*object)) {
            target = object->ParentObject();
        }
    }
    return target;
}

// The innermost object of the hover chain that may stay in it: from the
// top-level object down to it, each is shown, enabled and the parent of the
// next. Objects of a subtree that a destruction detached come after it.
GraphicObject* Dispatcher::DeepestValidHover() const
{
    GraphicObject* outermost = HoveredObject;
    while (LinksOf(*outermost).HoverOuter != nullptr) {
        outermost = LinksOf(*outermost).HoverOuter;
    }
    GraphicObject* valid = nullptr;
    for (GraphicObject* member = outermost; member != nullptr; member = LinksOf(*member).HoverInner) {
        const bool linked = member->ParentObject() == valid && (valid != nullptr || IsTopLevel(*member));
        if (!linked || SceneAccess::Tree(*member).Holder == nullptr || !member->Visible ||
            !SceneAccess::EnabledItself(*member)) {
            break;
        }
        valid = member;
    }
    return valid;
}

// Moves the hover chain to next and its ancestors: a leave for each object
// that drops out, innermost first, then an enter for each that comes in,
// outermost first. An object's flag changes just before its call, so that
// inside it IsUnderPointer() and Hovered(), the innermost object of the
// chain, already tell the new state. A hover change nested in a handler, or
// the destruction of an object of the chain, stands: the rest of this one is
// dropped.
void Dispatcher::ChangeHover(GraphicObject* next)
{
    if (next == HoveredObject) {
        return;
    }
    const unsigned long generation = ++HoverChanges;
    // The innermost object that stays: with next shown, the chain outside it
    // is its ancestors.
    GraphicObject* join = next;
    while (join != nullptr && !LinksOf(*join).UnderPointer) {
        join = join->ParentObject();
    }
    std::optional<GraphicObject::Tracker> nextAlive;
    if (next != nullptr) {
        nextAlive.emplace(*next);
    }
    if (LeaveDownTo(join, generation) && next != nullptr && !nextAlive->Gone()) {
        EnterDownTo(join, *next, generation);
    }
}

// Leaves every object of the chain inside join (every one for null),
// innermost first. Returns whether the hover change may go on.
bool Dispatcher::LeaveDownTo(const GraphicObject* join, unsigned long generation)
{
    EveryCall leaves;
    while (HoveredObject != nullptr && HoveredObject != join && HoverChanges == generation) {
        GraphicObject& leaving = *HoveredObject;
        UnlinkHover(leaving);
        leaves([&leaving] { SceneAccess::HandlePointerLeave(leaving); });
    }
    leaves.Finish();
    return HoverChanges == generation;
}

// Enters the ancestors of next inside join, outermost first, then next. It
// stops when a handler changes the hover, or next is no longer shown and
// enabled, or the object to enter next is no longer visible or enabled.
void Dispatcher::EnterDownTo(GraphicObject* join, GraphicObject& next, unsigned long generation)
{
    if (!IsActive(next)) {
        return;
    }
    // Marks the way down, from the object inside join to next.
    GraphicObject* top = nullptr;
    GraphicObject* inner = nullptr;
    for (GraphicObject* object = &next; object != join; inner = object, object = object->ParentObject()) {
        LinksOf(*object).HoverInner = inner;
        top = object;
    }
    for (GraphicObject* entering = top; entering != nullptr;) {
        GraphicObject* const deeper = LinksOf(*entering).HoverInner;
        const unsigned long changes = Changes;
        const GraphicObject::Tracker nextAlive(next);
        LinkHoverHead(*entering);
        SceneAccess::HandlePointerEnter(*entering);
        if (deeper == nullptr || HoverChanges != generation || nextAlive.Gone()) {
            return;
        }
        const bool onTheWay = Changes == changes ? entering->Visible && deeper->Visible : IsActive(next);
        if (!onTheWay) {
            return;
        }
        entering = deeper;
    }
}

void Dispatcher::LinkHoverHead(GraphicObject& object)
{
    LinksOf(object).HoverInner = nullptr;
    LinksOf(object).HoverOuter = HoveredObject;
    if (HoveredObject != nullptr) {
        LinksOf(*HoveredObject).HoverInner = &object;
    }
    LinksOf(object).UnderPointer = true;
    HoveredObject = &object;
}

void Dispatcher::UnlinkHover(GraphicObject& object)
{
    InputLinks& links = LinksOf(object);
    if (links.HoverInner != nullptr) {
        LinksOf(*links.HoverInner).HoverOuter = links.HoverOuter;
    } else {
        HoveredObject = links.HoverOuter;
    }
    if (links.HoverOuter != nullptr) {
        LinksOf(*links.HoverOuter).HoverInner = links.HoverInner;
    }
    links.HoverInner = nullptr;
    links.HoverOuter = nullptr;
    links.UnderPointer = false;
}

// Moves the focus to next. The old object's handler runs with the focus
// empty, so that a delivery nested in it starts from there, and what such a
// delivery sets stands. The new object gets its handler only if it is still
// shown and enabled then, with Focus() already naming it.
void Dispatcher::ChangeFocus(GraphicObject* next)
{
    GraphicObject* const previous = FocusObject;
    if (previous == next) {
        return;
    }
    if (previous != nullptr) {
        FocusObject = nullptr;
        if (!StaysActiveThrough(next, [previous] { SceneAccess::HandleFocus(*previous, false); }) ||
            FocusObject != nullptr) {
            return;
        }
    }
    FocusObject = next;
    if (next != nullptr) {
        SceneAccess::HandleFocus(*next, true);
    }
}

// Runs handler, then tells whether object (null counts) is still alive,
// shown and enabled.
template <class Handler>
bool Dispatcher::StaysActiveThrough(GraphicObject* object, Handler handler) const
{
    if (object == nullptr) {
        handler();
        return true;
    }
    const GraphicObject::Tracker alive(*object);
    handler();
    return !alive.Gone() && IsActive(*object);
}

// Gives the focus to the nearest object, from hit up through its parents,
// that accepts it. Returns whether the focus changed.
bool Dispatcher::FocusNearest(GraphicObject* hit)
{
    if (hit == nullptr || !hit->IsEnabled()) {
        return false;
    }
    GraphicObject* focusable = hit;
    while (focusable != nullptr && !Accepts(*focusable)) {
        focusable = focusable->ParentObject();
    }
    if (focusable == nullptr || focusable == FocusObject) {
        return false;
    }
    ChangeFocus(focusable);
    return true;
}

// Moves the focus to the next (or previous) object in the Tab order that
// accepts it and is shown and enabled, wrapping around, so that the object
// with the focus comes last. Returns whether there was one.
bool Dispatcher::MoveFocus(bool backward)
{
    ++TabWalks;
    GraphicObject* candidate = FocusObject;
    for (std::size_t left = ListedObjects; left > 0; --left) {
        GraphicObject* const after =
            candidate == nullptr ? nullptr : (backward ? LinksOf(*candidate).TabPrevious : LinksOf(*candidate).TabNext);
        candidate = after != nullptr ? after : (backward ? LastInTabOrder : FirstInTabOrder);
        // The marks save walking up again through what the walk has seen;
        // the last look, without them, sees what an AcceptsFocus hid.
        if (Accepts(*candidate) && IsActiveInWalk(*candidate) && IsActive(*candidate) && StopsTab(*candidate) &&
            (Popups == nullptr || Popups->InTabScope(*candidate))) {
            ChangeFocus(candidate);
            TellParentsOfTabFocus(*candidate);
            return true;
        }
    }
    return false;
}

// Tells the parents of focus, innermost first, that Tab brought the focus to
// it, for as long as it keeps the focus (destroying it takes the focus with
// it) and the parent told is still there (destroying an object cuts its
// children's parent pointers, so the chain of a live object never dangles).
void Dispatcher::TellParentsOfTabFocus(GraphicObject& focus)
{
    if (FocusObject != &focus) {
        return;
    }
    for (GraphicObject* parent = focus.ParentObject(); parent != nullptr;) {
        const GraphicObject::Tracker alive(*parent);
        SceneAccess::HandleTabFocusWithin(*parent, focus);
        if (alive.Gone() || FocusObject != &focus) {
            return;
        }
        parent = parent->ParentObject();
    }
}

// As IsActive, marking every object on the way up with the answer for the
// running Tab walk and stopping at one already marked, so that one walk
// looks at each object a bounded number of times, however deep the tree.
bool Dispatcher::IsActiveInWalk(const GraphicObject& object) const
{
    bool active = false;
    const GraphicObject* last = &object;
    for (;; last = last->ParentObject()) {
        if (LinksOf(*last).WalkMark == TabWalks) {
            active = LinksOf(*last).ActiveInWalk;
            break;
        }
        if (!last->Visible || !SceneAccess::EnabledItself(*last) || SceneAccess::Tree(*last).Holder == nullptr) {
            break;
        }
        if (last->ParentObject() == nullptr) {
            active = IsTopLevel(*last);
            break;
        }
    }
    for (const GraphicObject* step = &object;; step = step->ParentObject()) {
        LinksOf(*step).WalkMark = TabWalks;
        LinksOf(*step).ActiveInWalk = active;
        if (step == last) {
            return active;
        }
    }
}

bool Dispatcher::Accepts(const GraphicObject& object) const
{
    return Ask(object, &SceneAccess::AcceptsFocus);
}

bool Dispatcher::StopsTab(const GraphicObject& object) const
{
    return Ask(object, &SceneAccess::IsTabStop);
}

// AcceptsFocus and IsTabStop answer a question during a walk that holds
// objects: one that changes what the walk relies on ends the walk with an
// exception before anything touches what it changed.
bool Dispatcher::Ask(const GraphicObject& object, bool (*question)(const GraphicObject&)) const
{
    const unsigned long changes = Changes;
    const bool answer = question(object);
    if (Changes != changes) {
        throw std::logic_error("AcceptsFocus and IsTabStop must not destroy, enable or disable objects or change the "
                               "Tab order");
    }
    return answer;
}

void Dispatcher::LinkTabAfter(GraphicObject* previous, GraphicObject& object)
{
    GraphicObject* const next = previous != nullptr ? LinksOf(*previous).TabNext : FirstInTabOrder;
    LinksOf(object).TabPrevious = previous;
    LinksOf(object).TabNext = next;
    (previous != nullptr ? LinksOf(*previous).TabNext : FirstInTabOrder) = &object;
    (next != nullptr ? LinksOf(*next).TabPrevious : LastInTabOrder) = &object;
}

void Dispatcher::UnlinkTab(GraphicObject& object)
{
    InputLinks& links = LinksOf(object);
    (links.TabPrevious != nullptr ? LinksOf(*links.TabPrevious).TabNext : FirstInTabOrder) = links.TabNext;
    (links.TabNext != nullptr ? LinksOf(*links.TabNext).TabPrevious : LastInTabOrder) = links.TabPrevious;
    links.TabPrevious = nullptr;
    links.TabNext = nullptr;
}

void Dispatcher::EndGrab()
{
    GrabbingObject = nullptr;
    GrabbedButtons = 0;
}

// Whether a pass of this application draws the object and it is enabled:
// every object from it up to its top-level one is visible, enabled and still
// linked to its parent.
bool Dispatcher::IsActive(const GraphicObject& object) const
{
    for (const GraphicObject* step = &object;; step = step->ParentObject()) {
        if (!step->Visible || !SceneAccess::EnabledItself(*step) || SceneAccess::Tree(*step).Holder == nullptr) {
            return false;
        }
        if (step->ParentObject() == nullptr) {
            return IsTopLevel(*step);
        }
    }
}

bool Dispatcher::IsTopLevel(const GraphicObject& object) const
{
    const ObjectRegistry* const holder = SceneAccess::Tree(object).Holder;
    return holder == &TopLevel || (Popups != nullptr && holder == &Popups->Registry());
}

bool Dispatcher::IsOutsidePopups(float x, float y) const
{
    if (Popups == nullptr || !Popups->AnyOpen()) {
        return false;
    }
    bool outside = false;
    Popups->ObjectAt(x, y, Hits, outside);
    return outside;
}

}  // namespace mox::GUI::Implementation
