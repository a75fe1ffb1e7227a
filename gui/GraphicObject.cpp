#include <gui/GraphicObject.h>

#include <gui/Application.h>
#include <gui/Trace.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace mox::GUI {

namespace {

// Every object clips with planes 0 to 3; an object that its own Draw
// destroyed can no longer give its planes, so they are named here.
void UnClipDestroyedObject()
{
    for (unsigned int index = 0; index < 4; ++index) {
        Implementation::ClipEquation(0, 0, 0, 0, index).UnClip();
    }
}

bool IsFinite(const Implementation::Rectangle<float>& area)
{
    return std::isfinite(area.Left) && std::isfinite(area.Right) && std::isfinite(area.Top) &&
        std::isfinite(area.Bottom);
}

}  // namespace

GraphicObject::GraphicObject(mox::GUI::Application& App, const Implementation::Rectangle<float>& Pos,
                             unsigned int Plane)
    : Owner(&App),
      Parent(nullptr),
      Position(Pos),
      Application(App),
      Visible(true)
{
    // NOTE: the trace texts are exact, typos included.
    Implementation::TraceType("\nTypeConstrcutor : ", *this);
    BuildClippingEquations();
    App.RegisterWidget(this, Plane);
    App.Input.Enlist(*this);
}

GraphicObject::GraphicObject(const Implementation::Rectangle<float>& Pos, unsigned int Plane, GraphicObject& P)
    : Owner(P.Owner),
      Depth(P.Depth + 1),
      Parent(&P),
      Position(Pos),
      Application(P.Application),
      Visible(true)
{
    BuildClippingEquations();
    P.RegisterChild(this, Plane);
    App().Input.Enlist(*this);
}

GraphicObject::~GraphicObject()
{
    if (PlacedBy != nullptr) {
        PlacedBy->Forget(*this);
    }
    // Detached objects are still in their application's Tab order.
    if (Links.Listed) {
        App().Input.Forget(*this);
    }
    if (Owner != nullptr) {
        Owner->RequestRedraw();
    }
    if (Holder != nullptr) {
        Holder->Erase(Entry);
    }
    ChildObjects.VisitEach([](GraphicObject* child) { child->Detach(); });
}

const Implementation::Rectangle<float>& GraphicObject::Area() const
{
    return Position;
}

void GraphicObject::SetArea(const Implementation::Rectangle<float>& area)
{
    if (!IsFinite(area)) {
        throw std::invalid_argument("SetArea: a coordinate of the rectangle is not finite");
    }
    Position = area;
    BuildClippingEquations();
    RequestRedraw();
}

void GraphicObject::SetVisible(bool visible)
{
    if (Visible == visible) {
        return;
    }
    Visible = visible;
    RequestRedraw();
    // A hidden object takes no room in the layout that places it.
    if (PlacedBy != nullptr) {
        RequestLayout();
    }
}

void GraphicObject::RequestRedraw()
{
    if (Owner != nullptr) {
        Owner->RequestRedraw();
    }
}

// The field is const as it has always been; the application it names was
// given to the object, or to its top-level object, as a non-const reference.
mox::GUI::Application& GraphicObject::App() const
{
    return const_cast<mox::GUI::Application&>(Application);
}

GraphicObject* GraphicObject::ParentObject() const
{
    return static_cast<GraphicObject*>(Parent);
}

SizeHint GraphicObject::Hint() const
{
    const Size current{std::max(Position.Right - Position.Left, 0.0F), std::max(Position.Bottom - Position.Top, 0.0F)};
    constexpr float unbounded = std::numeric_limits<float>::infinity();
    return SizeHint{Size{0, 0}, current, Size{unbounded, unbounded}};
}

void GraphicObject::RequestLayout()
{
    if (mox::GUI::Application* app = AttachedApplication()) {
        app->LayoutRequested = true;
    }
}

Implementation::Arrangement* GraphicObject::Arranger() const
{
    return PlacedBy;
}

void GraphicObject::SetArranger(Implementation::Arrangement* arrangement)
{
    PlacedBy = arrangement;
}

void GraphicObject::SetEnabled(bool enabled)
{
    if (enabled == Enabled) {
        return;
    }
    Enabled = enabled;
    RequestRedraw();
    if (Links.Listed) {
        App().Input.EnabledChanged(enabled);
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

bool GraphicObject::AcceptsFocus() const
{
    return false;
}

void GraphicObject::Actualise()
{
    if (!Visible) {
        return;
    }
#pragma GCC unroll 4
    for (const Implementation::ClipEquation& plane : ClippingEquations) {
        plane.Clip();
    }
    const Tracker self(*this);
    Draw();
    if (self.Gone()) {
        UnClipDestroyedObject();
        return;
    }
#pragma GCC unroll 4
    for (const Implementation::ClipEquation& plane : ClippingEquations) {
        plane.UnClip();
    }
    // Most objects have no children; their empty walk would cost more than
    // this test.
    if (!ChildObjects.IsEmpty()) {
        ChildObjects.ForEach(&GraphicObject::Actualise);
    }
}

void GraphicObject::RegisterChild(GraphicObject* ChildWidget, unsigned int Plane)
{
    ChildWidget->Registered(ChildObjects, ChildObjects.Insert(ChildWidget, Plane));
    RequestRedraw();
}

// Keeps Left <= x <= Right and Top <= y <= Bottom: y grows from Top to Bottom.
void GraphicObject::BuildClippingEquations()
{
    using Implementation::ClipEquation;
    ClippingEquations[0] = ClipEquation(1, 0, 0, -static_cast<double>(Position.Left), 0);
    ClippingEquations[1] = ClipEquation(-1, 0, 0, static_cast<double>(Position.Right), 1);
    ClippingEquations[2] = ClipEquation(0, 1, 0, -static_cast<double>(Position.Top), 2);
    ClippingEquations[3] = ClipEquation(0, -1, 0, static_cast<double>(Position.Bottom), 3);
}

void GraphicObject::Registered(Registry& holder, Registry::Place entry)
{
    Holder = &holder;
    Entry = entry;
}

void GraphicObject::Detach()
{
    Holder = nullptr;
    Parent = nullptr;
    DetachSubtree();
}

// A subtree whose root is detached is detached whole, so the walk enters
// only objects still attached: each object is detached once, and destroying
// a tree in any order costs time linear in its size.
void GraphicObject::DetachSubtree()
{
    for (GraphicObject* object = this; object != nullptr;) {
        const bool wasAttached = object->Owner != nullptr;
        object->Owner = nullptr;
        object = object->NextWithin(*this, wasAttached);
    }
}

GraphicObject* GraphicObject::HitTestAmong(const Registry& registry, float x, float y)
{
    GraphicObject* hit = nullptr;
    registry.FindLast([&](GraphicObject* object) {
        if (object->Visible) {
            if (!object->ChildObjects.IsEmpty()) {
                hit = HitTestAmong(object->ChildObjects, x, y);
            }
            if (hit == nullptr && Implementation::Contains(object->Position, x, y)) {
                hit = object;
            }
        }
        return hit != nullptr;
    });
    return hit;
}

mox::GUI::Application* GraphicObject::AttachedApplication() const
{
    return Owner;
}

GraphicObject* GraphicObject::NextWithin(const GraphicObject& root, bool intoChildren) const
{
    if (intoChildren) {
        if (GraphicObject* child = ChildObjects.First()) {
            return child;
        }
    }
    for (const GraphicObject* object = this; object != &root; object = object->ParentObject()) {
        if (GraphicObject* sibling = object->Holder->After(object->Entry)) {
            return sibling;
        }
    }
    return nullptr;
}

}  // namespace mox::GUI
