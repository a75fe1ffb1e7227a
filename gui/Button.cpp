#include <gui/Button.h>

#include <gui/Application.h>
#include <gui/Trace.h>

namespace mox::GUI {

Button::Button(mox::GUI::Application& App, const Implementation::Rectangle<float>& Pos, unsigned int Plane)
    : GraphicObject(App, Pos, Plane)
{
}

Button::Button(const Implementation::Rectangle<float>& Pos, unsigned int Plane, GraphicObject& P)
    : GraphicObject(Pos, Plane, P)
{
}

Button::~Button() = default;

bool Button::IsDown() const
{
    return IsPressed() && PointerInside;
}

bool Button::IsHovered() const
{
    return Hovered;
}

void Button::Click()
{
    const Tracker self(*this);
    HandleClick();
    if (!self.Gone()) {
        Emit(Clicked);
    }
}

void Button::Draw()
{
    Implementation::Trace("\nDerived Draw Called");
}

void Button::HandleClick()
{
}

bool Button::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || !Implementation::Contains(Area(), event.X, event.Y)) {
        return false;
    }
    HeldByPointer = true;
    PointerInside = true;
    Emit(Pressed);
    return true;
}

bool Button::HandlePointerRelease(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || !IsPressed()) {
        return false;
    }
    HeldByPointer = false;
    const bool inside = Implementation::Contains(Area(), event.X, event.Y);
    // A callback may destroy the button: look at nothing of it afterwards.
    const Tracker self(*this);
    Emit(Released);
    if (inside && !self.Gone()) {
        Click();
    }
    return true;
}

bool Button::HandlePointerMove(const PointerEvent& event)
{
    if (!IsPressed()) {
        return false;
    }
    PointerInside = Implementation::Contains(Area(), event.X, event.Y);
    return true;
}

void Button::HandlePointerEnter()
{
    Hovered = true;
}

void Button::HandlePointerLeave()
{
    Hovered = false;
}

bool Button::HandleKeyPress(const KeyEvent& event)
{
    if (event.Key != Keys::Space && event.Key != Keys::Enter && event.Key != Keys::KeypadEnter) {
        return false;
    }
    // A held key clicks once, not at the key-repeat rate.
    if (!event.Repeat) {
        Click();
    }
    return true;
}

bool Button::AcceptsFocus() const
{
    return true;
}

bool Button::IsPressed() const
{
    return HeldByPointer && Application.PointerGrab() == this;
}

}  // namespace mox::GUI
