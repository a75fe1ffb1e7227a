#include <gui/GraphicObject.h>

#include <gui/Application.h>
#include <gui/Trace.h>

#include <algorithm>
#include <limits>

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

}  // namespace

GraphicObject::GraphicObject(mox::GUI::Application& App, const Implementation::Rectangle<float>& Pos,
                             unsigned int Plane)
    : Parent(nullptr),
      Position(Pos),
      Application(App),
      Visible(true)
{
    // NOTE: the trace texts are exact, typos included.
    Implementation::TraceType("\nTypeConstrcutor : ", *this);
    BuildClippingEquations();
    App.RegisterWidget(this, Plane);
}

GraphicObject::GraphicObject(const Implementation::Rectangle<float>& Pos, unsigned int Plane, GraphicObject& P)
    : Parent(&P),
      Position(Pos),
      Application(P.Application),
      Visible(true)
{
    BuildClippingEquations();
    P.RegisterChild(this, Plane);
}

GraphicObject::~GraphicObject()
{
    if (PlacedBy != nullptr) {
        PlacedBy->Forget(*this);
    }
    if (mox::GUI::Application* app = AttachedApplication()) {
        app->Input.Forget(*this);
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

// Every object of a tree refers to one application, which the object can
// still reach only while each link up to its top-level object holds.
mox::GUI::Application* GraphicObject::AttachedApplication() const
{
    const GraphicObject* object = this;
    for (; object->Holder != nullptr; object = object->ParentObject()) {
        if (object->Parent == nullptr) {
            return &App();
        }
    }
    return nullptr;
}

bool GraphicObject::IsWithin(const GraphicObject& ancestor) const
{
    for (const GraphicObject* object = this; object != nullptr; object = object->ParentObject()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

bool GraphicObject::IsShownIn(const Registry& topLevel) const
{
    const GraphicObject* object = this;
    for (; object->Parent != nullptr; object = object->ParentObject()) {
        if (!object->Visible || object->Holder == nullptr) {
            return false;
        }
    }
    return object->Visible && object->Holder == &topLevel;
}

}  // namespace mox::GUI
