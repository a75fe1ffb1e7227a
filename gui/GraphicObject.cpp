/*
 * Implements the base node of the GUI's object tree, which holds an object's rectangle, clip
 * planes, visibility, enabled flag and content offset. Its constructors fill Tree and the clip
 * planes before they register the object, and its destructor takes it out again and detaches its
 * children. Setters such as SetVisible and SetContentOffset ignore a value that changes nothing,
 * store a new one and only then tell the scene, which so finds the new state in place. Window
 * coordinates come from summing content offsets up the parent chain. The input handlers are
 * defaults that do nothing.
 */
#include <gui/GraphicObject.h>

#include <gui/Application.h>
#include <gui/Scene.h>
#include <gui/Trace.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace mox::GUI {

namespace {

bool IsFinite(const Implementation::Rectangle<float>& area)
{
    return std::isfinite(area.Left) && std::isfinite(area.Right) && std::isfinite(area.Top) &&
        std::isfinite(area.Bottom);
}

// The key of the application's record of the names Connect warned about.
const char WarnedSignalsKey = 0;
using WarnedSignals = std::set<std::pair<std::type_index, std::string>>;

// The name of a type as its source spells it, where the compiler can tell.
std::string ReadableName(const std::type_info& type)
{
#if __has_include(<cxxabi.h>)
    int status = 0;
    // The demangler returns a buffer from malloc, so the pointer releases it with std::free rather
    // than delete. Status 0 means success; otherwise the raw type name is returned below.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    if (status == 0 && name) {
        return name.get();
    }
#endif
    return type.name();
}

}  // namespace

GraphicObject::GraphicObject(mox::GUI::Application& App, const Implementation::Rectangle<float>& Pos,
                             unsigned int Plane)
    : Visible(true),
      Parent(nullptr),
      Position(Pos),
      Application(App)
{
    Tree.Scene = &Implementation::Scene::Of(App);
    Tree.Attached = true;
    // NOTE: the trace texts are exact, typos included.
    Implementation::TraceType("\nTypeConstrcutor : ", *this);
    BuildClippingEquations();
    App.RegisterWidget(this, Plane);
}

GraphicObject::GraphicObject(const Implementation::Rectangle<float>& Pos, unsigned int Plane, GraphicObject& P)
    : Visible(true),
      Parent(&P),
      Position(Pos),
      Application(P.Application)
{
    // A child takes its scene, attachment and popup flag from its parent, so one made under a
    // detached parent starts detached too. Depth counts levels: under a parent at 2, the child
    // gets 3.
    Tree.Scene = P.Tree.Scene;
    Tree.Attached = P.Tree.Attached;
    Tree.Popup = P.Tree.Popup;
    Tree.Depth = P.Tree.Depth + 1;
    BuildClippingEquations();
    P.RegisterChild(this, Plane);
}

GraphicObject::GraphicObject(mox::GUI::Application& App, PopupLayer)
    : Visible(false),
      Parent(nullptr),
      Position(Implementation::Unplaced()),
      Application(App)
{
    // A popup has no parent and starts hidden, without a place of its own. Objects made inside it
    // copy the Popup flag from their parent.
    Tree.Scene = &Implementation::Scene::Of(App);
    Tree.Attached = true;
    Tree.Popup = true;
    // NOTE: the trace texts are exact, typos included.
    Implementation::TraceType("\nTypeConstrcutor : ", *this);
    BuildClippingEquations();
    App.RegisterPopup(this);
}

GraphicObject::~GraphicObject()
{
    // The arrangement and the scene are told first, while the object still stands in its registry
    // and knows its parent. By now the derived parts are gone, so virtual calls on it reach only
    // this class.
    if (PlacedBy != nullptr) {
        PlacedBy->Forget(*this);
    }
    if (Tree.Scene != nullptr) {
        Tree.Scene->Destroying(*this);
    }
    if (Tree.Holder != nullptr) {
        Tree.Holder->Erase(Tree.Entry);
    }
    // Children are not deleted here. Detaching clears their Holder, so that their own destructors
    // do not erase themselves from a registry that dies with this object.
    ChildObjects.VisitEach([](GraphicObject* child) { child->Detach(); });
}

void GraphicObject::SetArea(const Implementation::Rectangle<float>& area)
{
    // Checked before anything is written, so a throw leaves the old rectangle and planes in place.
    if (!IsFinite(area)) {
        throw std::invalid_argument("SetArea: a coordinate of the rectangle is not finite");
    }
    // An unchanged rectangle skips rebuilding the planes and is reported as Kept instead of Moved,
    // but HandleAreaChange still runs, so overrides must expect calls without a change.
    if (IsPlacedAt(area)) {
        if (Tree.Scene != nullptr) {
            Tree.Scene->Kept(*this);
        }
        HandleAreaChange();
        return;
    }
    // Saved because Moved needs the rectangle the object left, and Position is overwritten next.
    const Implementation::Rectangle<float> before = Position;
    Position = area;
    BuildClippingEquations();
    if (Tree.Scene != nullptr) {
        Tree.Scene->Moved(*this, before);
    }
    HandleAreaChange();
}

// Bit for bit, so that a zero of another sign, which the clip planes pass
// on, counts as a change. Position is open to derived classes: one that
// was written directly differs from the planes, which SetArea builds.
bool GraphicObject::IsPlacedAt(const Implementation::Rectangle<float>& area) const
{
    // The integer type follows the size of the operands: a float is compared as 32 bits, a double
    // as 64. Both operands must have the same type, hence the casts to double for the planes
    // below.
    const auto same = [](auto first, auto second) {
        using Bits = std::conditional_t<sizeof first == 4, std::uint32_t, std::uint64_t>;
        Bits firstBits = 0;
        Bits secondBits = 0;
        std::memcpy(&firstBits, &first, sizeof first);
        std::memcpy(&secondBits, &second, sizeof second);
        return firstBits == secondBits;
    };
    // Coefficient 3 is a plane's constant term. For Left 10, Right 50, Top 20 and Bottom 60,
    // planes 0 to 3 must hold -10, 50, -20 and 60. This order has to match the one BuildClipPlanes
    // writes.
    const auto planeAt = [this](int plane) { return ClippingEquations[plane].Coefficients()[3]; };
    return same(area.Left, Position.Left) && same(area.Top, Position.Top) && same(area.Right, Position.Right) &&
        same(area.Bottom, Position.Bottom) && same(-static_cast<double>(area.Left), planeAt(0)) &&
        same(static_cast<double>(area.Right), planeAt(1)) && same(-static_cast<double>(area.Top), planeAt(2)) &&
        same(static_cast<double>(area.Bottom), planeAt(3));
}

void GraphicObject::SetVisible(bool visible)
{
    if (Visible == visible) {
        return;
    }
    Visible = visible;
    if (Tree.Scene != nullptr) {
        visible ? Tree.Scene->Shown(*this) : Tree.Scene->Hidden(*this);
    }
    // A hidden object takes no room in the layout that places it.
    if (PlacedBy != nullptr) {
        // Asked for on showing as well as hiding, since either changes the room the layout has to
        // share out.
        RequestLayout();
    }
}

void GraphicObject::SetClipsChildren(bool clips)
{
    if (ClipsContents == clips) {
        return;
    }
    ClipsContents = clips;
    if (Tree.Scene != nullptr) {
        Tree.Scene->Reclipped(*this);
    }
}

void GraphicObject::SetContentOffset(float dx, float dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        throw std::invalid_argument("SetContentOffset: a coordinate of the offset is not finite");
    }
    // Compared by value, unlike the rectangle in IsPlacedAt: going from 0 to -0 counts as no
    // change.
    if (Shift.X == dx && Shift.Y == dy) {
        return;
    }
    Shift = {dx, dy};
    // True if either coordinate is non-zero: (0, -20) sets it, and going back to (0, 0) clears it.
    ShiftsContents = dx != 0 || dy != 0;
    if (Tree.Scene != nullptr) {
        Tree.Scene->Shifted(*this);
    }
}

Rectangle GraphicObject::WindowArea() const
{
    // The object's own offset moves only its children, so the sum starts at the parent. With Left
    // 10, a parent shifted by -30 and a grandparent by 5, the origin is -25 and the window's Left
    // is -15.
    const Point origin = Origin();
    return {Position.Left + origin.X, Position.Top + origin.Y, Position.Right + origin.X, Position.Bottom + origin.Y};
}

Point GraphicObject::Origin() const
{
    const GraphicObject* parent = ParentObject();
    return parent != nullptr ? parent->ChildrenOrigin() : Point{0, 0};
}

// Summed from this object up, in one order for everyone who maps a point, so
// that the hit test, the pointer events and WindowArea agree to the bit.
Point GraphicObject::ChildrenOrigin() const
{
    Point origin{0, 0};
    for (const GraphicObject* above = this; above != nullptr; above = above->ParentObject()) {
        origin.X += above->Shift.X;
        origin.Y += above->Shift.Y;
    }
    return origin;
}

void GraphicObject::RequestRedraw()
{
    // A detached object's request is dropped. The scene is used without a null check, so Attached
    // must never be true while Scene is null.
    if (Tree.Attached) {
        Tree.Scene->RedrawRequested(*this);
    }
}

// The field is const as it has always been; the application it names was
// given to the object, or to its top-level object, as a non-const reference.
mox::GUI::Application& GraphicObject::App() const
{
    return const_cast<mox::GUI::Application&>(Application);
}

bool GraphicObject::EmitsSignal(std::string_view /*name*/) const
{
    // A class that emits signals has to override this, or WarnUnlessEmitted reports their names as
    // never emitted.
    return false;
}

void GraphicObject::WarnUnlessEmitted(const std::string& name)
{
    if (EmitsSignal(name)) {
        return;
    }
    // The key's address identifies the slot, not its value. The record is created on the first
    // warning and belongs to the application, so each application warns on its own.
    std::shared_ptr<void>& slot = App().Extension(&WarnedSignalsKey);
    if (!slot) {
        slot = std::make_shared<WarnedSignals>();
    }
    // The insertion fails if this pair of dynamic type and name is already recorded, so a second
    // object of the same class connecting to the same name stays quiet.
    if (!static_cast<WarnedSignals*>(slot.get())->emplace(typeid(*this), name).second) {
        return;
    }
    std::cerr << "mox GUI: " << ReadableName(typeid(*this)) << " emits no signal \"" << name
              << "\": what is connected to it is never called (constants such as Button::Clicked name the "
                 "signals a class emits)\n";
}

SizeHint GraphicObject::Hint() const
{
    // The preferred size is the present one, with an inverted rectangle clamped to zero: Left 50
    // and Right 40 give width 0, not -10.
    const Size current{std::max(Position.Right - Position.Left, 0.0F), std::max(Position.Bottom - Position.Top, 0.0F)};
    constexpr float unbounded = std::numeric_limits<float>::infinity();
    return SizeHint{Size{0, 0}, current, Size{unbounded, unbounded}};
}

bool GraphicObject::HasHeightForWidth() const
{
    return false;
}

float GraphicObject::HeightForWidth(float /*width*/) const
{
    return Hint().Preferred.Height;
}

void GraphicObject::RequestLayout()
{
    if (Tree.Attached) {
        Tree.Scene->LayoutRequested();
    } else {
        // A layout may hold it all the same.
        Implementation::CountLayoutRequest();
    }
}

Implementation::Arrangement* GraphicObject::Arranger() const
{
    return PlacedBy;
}

void GraphicObject::SetArranger(Implementation::Arrangement* arrangement)
{
    // The pointer is not owned, yet the destructor calls through it, so an arrangement that goes
    // away first must be replaced or set to null here.
    PlacedBy = arrangement;
}

void GraphicObject::SetSharesDrawState(bool shares)
{
    Drawing.SetSharesDrawState(shares);
}

void GraphicObject::SetEnabled(bool enabled)
{
    if (enabled == Enabled) {
        return;
    }
    // Only the object's own flag changes. IsEnabled also asks every ancestor, so enabling a child
    // of a disabled parent still leaves it disabled in effect.
    Enabled = enabled;
    if (Tree.Scene != nullptr) {
        enabled ? Tree.Scene->Enabled(*this) : Tree.Scene->Disabled(*this);
    }
}

bool GraphicObject::IsEnabled() const
{
    for (const GraphicObject* object = this; object != nullptr; object = object->ParentObject()) {
        if (!object->Enabled) {
            return false;
        }
    }
    return true;
}

void GraphicObject::Describe(AccessibleDescription& /*about*/) const
{
}

void GraphicObject::SetAccessibleName(std::string name)
{
    if (Tree.Scene != nullptr) {
        // The downcast rests on the constructors, which take the pointer from Scene::Of or from
        // the parent. The name is stored before the event goes out, and the event is sent even if
        // the name is the same as before.
        static_cast<Implementation::Scene*>(Tree.Scene)->Accessibles().SetName(*this, std::move(name));
        TellAccessibility(AccessibleEvent::NameChanged());
    }
}

void GraphicObject::SetAccessibleDescription(std::string description)
{
    if (Tree.Scene != nullptr) {
        static_cast<Implementation::Scene*>(Tree.Scene)->Accessibles().SetDescription(*this, std::move(description));
        TellAccessibility(AccessibleEvent::DescriptionChanged());
    }
}

void GraphicObject::TellAccessibility(const AccessibleEvent& event)
{
    if (Tree.Scene != nullptr) {
        Tree.Scene->AccessibleChanged(*this, event);
    }
}

bool GraphicObject::IsAccessibilityFollowed() const
{
    return Tree.Attached && Tree.Scene->IsFollowedAccessibly();
}

void GraphicObject::Draw()
{
    Implementation::Trace("\nBase Draw Called");
}

bool GraphicObject::HandlePointerPress(const PointerEvent&)
{
    return false;
}

bool GraphicObject::HandlePointerRelease(const PointerEvent&)
{
    return false;
}

bool GraphicObject::HandlePointerMove(const PointerEvent&)
{
    return false;
}

void GraphicObject::HandlePointerCancel()
{
}

bool GraphicObject::HandlePointerScroll(const ScrollEvent&)
{
    return false;
}

void GraphicObject::HandlePointerEnter()
{
}

void GraphicObject::HandlePointerLeave()
{
}

bool GraphicObject::HandleKeyPress(const KeyEvent&)
{
    return false;
}

bool GraphicObject::HandleKeyRelease(const KeyEvent&)
{
    return false;
}

void GraphicObject::HandleKeyCancel()
{
}

bool GraphicObject::HandleText(char32_t)
{
    return false;
}

bool GraphicObject::HandleComposition(const CompositionEvent&)
{
    return false;
}

void GraphicObject::HandleFocus(bool)
{
}

void GraphicObject::HandleTabFocusWithin(GraphicObject&)
{
}

bool GraphicObject::AcceptsFocus() const
{
    return false;
}

bool GraphicObject::IsTabStop() const
{
    // True although AcceptsFocus is false by default, so a class that overrides only AcceptsFocus
    // is a tab stop as well.
    return true;
}

void GraphicObject::HandleAreaChange()
{
}

void GraphicObject::HandleThemeChange()
{
}

void GraphicObject::HandlePopupClosed()
{
}

void GraphicObject::RegisterChild(GraphicObject* ChildWidget, unsigned int Plane)
{
    // The child's base constructor calls this, so at that point its derived part does not exist
    // yet and its overrides are not in force.
    Implementation::Scene::Join(*ChildWidget, ChildObjects, Plane);
}

void GraphicObject::BuildClippingEquations()
{
    // IsPlacedAt compares against these planes, so they must be rebuilt after each change of
    // Position.
    Implementation::BuildClipPlanes(Position, ClippingEquations);
}

void GraphicObject::Detach()
{
    // With no holder and no parent, the child becomes the root of its own tree, and its Origin is
    // (0, 0).
    Tree.Holder = nullptr;
    Parent = nullptr;
    DetachSubtree();
}

// A subtree whose root is detached is detached whole, so the walk enters
// only objects still attached: each object is detached once, and destroying
// a tree in any order costs time linear in its size.
void GraphicObject::DetachSubtree()
{
    // The scene hears of each object while it still counts as attached. With A above B above C,
    // destroying A detaches B and C; destroying B later visits C, finds it detached and does not
    // go below it.
    for (GraphicObject* object = this; object != nullptr;) {
        const bool wasAttached = object->Tree.Attached;
        if (wasAttached) {
            object->Tree.Scene->Detached(*object);
        }
        object->Tree.Attached = false;
        object = object->NextWithin(*this, wasAttached);
    }
}

GraphicObject* GraphicObject::NextWithin(const GraphicObject& root, bool intoChildren) const
{
    if (intoChildren) {
        if (GraphicObject* child = ChildObjects.First()) {
            return child;
        }
    }
    // One step of a walk that takes parents before children; this object must be root or lie below
    // it. With children B and C under root and D under B, D climbs to B and yields C, while C
    // climbs to root and ends the walk. Root's own siblings are never asked for, which matters
    // because a detached root has a null Holder.
    for (const GraphicObject* object = this; object != &root; object = object->ParentObject()) {
        if (GraphicObject* sibling = object->Tree.Holder->After(object->Tree.Entry)) {
            return sibling;
        }
    }
    return nullptr;
}

}  // namespace mox::GUI
