#include <gui/GraphicObject.h>

#include <gui/Application.h>

#include <iostream>
#include <typeinfo>

namespace mox::GUI {

GraphicObject::GraphicObject(mox::GUI::Application& App, Implementation::Rectangle<float>& Pos, unsigned int Plane)
    : Parent(nullptr),
      Position(Pos),
      Application(App),
      Visible(true)
{
    // NOTE: the trace texts are exact, typos included.
    std::cout << "\nTypeConstrcutor : " << typeid(*this).name();
    BuildClippingEquations();
    App.RegisterWidget(this, Plane);
}

GraphicObject::GraphicObject(Implementation::Rectangle<float>& Pos, unsigned int Plane, GraphicObject& P)
    : Parent(&P),
      Position(Pos),
      Application(P.Application),
      Visible(true)
{
    BuildClippingEquations();
    P.RegisterChild(this, Plane);
}

GraphicObject::~GraphicObject() = default;

void GraphicObject::Draw()
{
    std::cout << "\nBase Draw Called";
}

void GraphicObject::Actualise()
{
    if (!Visible) {
        return;
    }
    for (const Implementation::ClipEquation& plane : ClippingEquations) {
        plane.Clip();
    }
    Draw();
    for (const Implementation::ClipEquation& plane : ClippingEquations) {
        plane.UnClip();
    }
    ChildObjects.ForEach(&GraphicObject::Actualise);
}

void GraphicObject::RegisterChild(GraphicObject* ChildWidget, unsigned int Plane)
{
    ChildObjects.AddElement(ChildWidget, Plane);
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

}  // namespace mox::GUI
