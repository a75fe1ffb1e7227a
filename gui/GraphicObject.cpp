#include <gui/GraphicObject.h>

#include <gui/Application.h>
#include <gui/Trace.h>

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

GraphicObject::GraphicObject(mox::GUI::Application& App, Implementation::Rectangle<float>& Pos, unsigned int Plane)
    : Parent(nullptr),
      Position(Pos),
      Application(App),
      Visible(true)
{
    // NOTE: the trace texts are exact, typos included.
    Implementation::TraceType("\nTypeConstrcutor : ", *this);
    BuildClippingEquations();
    App.RegisterWidget(this, Plane);
    Input().Enlist(*this);
}

GraphicObject::GraphicObject(Implementation::Rectangle<float>& Pos, unsigned int Plane, GraphicObject& P)
    : Parent(&P),
      Position(Pos),
      Application(P.Application),
      Visible(true)
{
    BuildClippingEquations();
    P.RegisterChild(this, Plane);
    Input().Enlist(*this);
}

GraphicObject::~GraphicObject()
{
    if (Links.Listed) {
        Input().Forget(*this);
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

GraphicObject* GraphicObject::ParentObject() const
{
    return static_cast<GraphicObject*>(Parent);
}

void GraphicObject::SetEnabled(bool enabled)
{
    if (enabled == Enabled) {
        return;
    }
    Enabled = enabled;
    if (Links.Listed) {
        Input().EnabledChanged(enabled);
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

// Every object of a tree refers to one application; each is built mutable,
// as the constructors take it.
Implementation::Dispatcher& GraphicObject::Input() const
{
    return const_cast<mox::GUI::Application&>(Application).Input;
}

}  // namespace mox::GUI
