#include <gui/Button.h>

#include <gui/Trace.h>

namespace mox::GUI {

Button::Button(mox::GUI::Application& App, Implementation::Rectangle<float> Pos, unsigned int Plane)
    : GraphicObject(App, Pos, Plane)
{
}

Button::Button(Implementation::Rectangle<float> Pos, unsigned int Plane, GraphicObject& P)
    : GraphicObject(Pos, Plane, P)
{
}

Button::~Button() = default;

void Button::Draw()
{
    Implementation::Trace("\nDerived Draw Called");
}

}  // namespace mox::GUI
