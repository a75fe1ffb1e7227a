/*
 * Turns pointer, key and accessibility input into the button's signals. Held names the one source
 * that holds the button: Press sets it and Release clears it. The release and cancel handlers act
 * only on a hold of their own source, while Escape ends any hold. Callbacks may destroy the
 * button, so Press, Release and EndClick watch it through a Tracker and touch no member once it is
 * gone.
 */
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

Button::Button(mox::GUI::Application& App) : Button(App, Implementation::Unplaced(), 0)
{
}

Button::Button(GraphicObject& P) : Button(Implementation::Unplaced(), 0, P)
{
}

Button::~Button() = default;

bool Button::EmitsSignal(std::string_view name) const
{
    return name == Pressed || name == Released || name == Clicked || GraphicObject::EmitsSignal(name);
}

bool Button::IsDown() const
{
    // A hold by Click does not count as down: a "Pressed" callback run by Enter reads false here.
    return Held == Hold::Space || (Held == Hold::Pointer && PointerInside);
}

bool Button::IsHovered() const
{
    return IsUnderPointer();
}

bool Button::HasFocus() const
{
    return Application.Focus() == this;
}

void Button::Click()
{
    if (!IsEnabled()) {
        return;
    }
    // The hold stays in place, and its own release still emits "Released" later.
    if (Held != Hold::None) {
        EndClick();
        return;
    }
    // False when a "Pressed" callback destroyed the button or ended the hold, for instance by
    // disabling it; no click follows then.
    if (Press(Hold::Click)) {
        Release(true);
    }
}

void Button::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::PushButton;
    about.States.Set(AccessibleState::Pressed, IsDown());
}

std::size_t Button::AccessibleActionCount() const
{
    return 1;
}

std::string_view Button::AccessibleActionName(std::size_t index) const
{
    return index == 0 ? "press" : "";
}

bool Button::DoAccessibleAction(std::size_t index)
{
    if (index != 0 || !IsEnabled()) {
        return false;
    }
    // The click may destroy the button, so no member is read after it.
    Click();
    return true;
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
    if (Held == Hold::None) {
        // Set before Press, since "Pressed" callbacks may read IsDown().
        PointerInside = true;
        Press(Hold::Pointer);
    }
    return true;
}

bool Button::HandlePointerRelease(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || Held != Hold::Pointer) {
        return false;
    }
    // Tests the release's own coordinates, as PointerInside only tells where the last press or
    // move was.
    Release(Implementation::Contains(Area(), event.X, event.Y));
    return true;
}

bool Button::HandlePointerMove(const PointerEvent& event)
{
    if (Held != Hold::Pointer) {
        return false;
    }
    const bool inside = Implementation::Contains(Area(), event.X, event.Y);
    // Redraws only when the pointer crosses the edge, not on every move.
    if (inside != PointerInside) {
        PointerInside = inside;
        RequestRedraw();
    }
    return true;
}

void Button::HandlePointerCancel()
{
    if (Held == Hold::Pointer) {
        Release(false);
    }
}

void Button::HandlePointerEnter()
{
    RequestRedraw();
}

void Button::HandlePointerLeave()
{
    RequestRedraw();
}

bool Button::HandleKeyPress(const KeyEvent& event)
{
    switch (event.Key) {
    case Keys::Space:
    case Keys::Enter:
    case Keys::KeypadEnter:
        // A held key clicks once, not at the key-repeat rate.
        if (event.Repeat || Held != Hold::None) {
            return true;
        }
        if (event.Key == Keys::Space) {
            // Space clicks only when it is let go, in HandleKeyRelease; Enter completes its click
            // at once.
            Press(Hold::Space);
        } else {
            Click();
        }
        return true;
    case Keys::Escape:
        if (Held == Hold::None) {
            return false;
        }
        Release(false);
        return true;
    default:
        return false;
    }
}

bool Button::HandleKeyRelease(const KeyEvent& event)
{
    // After Escape or a loss of focus Held is None, so letting go of Space clicks nothing.
    if (event.Key != Keys::Space || Held != Hold::Space) {
        return false;
    }
    Release(true);
    return true;
}

void Button::HandleKeyCancel()
{
    if (Held == Hold::Space) {
        Release(false);
    }
}

void Button::HandleFocus(bool gained)
{
    RequestRedraw();
    // A pointer hold outlasts the loss of focus; only Space depends on it.
    if (!gained && Held == Hold::Space) {
        Release(false);
    }
}

bool Button::AcceptsFocus() const
{
    return true;
}

// Holds the button and emits "Pressed". Returns whether the button is still
// alive and held so once the callbacks ran. A callback that throws ends the
// hold, with "Released", before the exception passes on.
bool Button::Press(Hold by)
{
    Held = by;
    RequestRedraw();
    const Tracker self(*this);
    try {
        Emit(Pressed);
    } catch (...) {
        // The callback may have ended the hold before it threw; a second "Released" would then
        // have no "Pressed" to match.
        if (!self.Gone() && Held == by) {
            Release(false);
        }
        throw;
    }
    return !self.Gone() && Held == by;
}

// Ends the hold with "Released" and, for a click, the end of a click. A
// callback may destroy the button: nothing of it is touched afterwards.
void Button::Release(bool click)
{
    // Cleared before the signal goes out, so that callbacks see the button up and a cancel from
    // within one finds no hold to end twice.
    Held = Hold::None;
    RequestRedraw();
    const Tracker self(*this);
    Emit(Released);
    if (click && !self.Gone()) {
        EndClick();
    }
}

void Button::EndClick()
{
    const Tracker self(*this);
    HandleClick();
    if (!self.Gone()) {
        Emit(Clicked);
    }
}

}  // namespace mox::GUI
