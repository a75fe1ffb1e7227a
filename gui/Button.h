#ifndef MOX_GUI_BUTTON_H
#define MOX_GUI_BUTTON_H

#include <gui/Export.h>
#include <gui/GraphicObject.h>

namespace mox::GUI {

class Application;

// A button that clicks, with the left pointer button or, when it has the
// focus, with Space, Enter or keypad Enter. It emits on its own registry,
// with a null pointer (Emit(name)), so that callbacks made by
// Event<>::MakeCallback serve, the signals that Pressed, Released and
// Clicked name:
// - "Pressed" when a left press lands inside it;
// - "Released" when that press ends, wherever the pointer is;
// - "Clicked" after "Released" when the pointer is inside it then, on Space
//   or Enter, and on Click().
//
// Its Draw only writes a trace line: a program that shows buttons derives
// from Button and draws in its own Draw, reading IsDown() and IsHovered().
class MOX_GUI_API Button : public GraphicObject {
public:
    // The names of its signals, for Connect: a misspelt constant does not
    // compile, where a misspelt string never fires.
    static constexpr char Pressed[] = "Pressed";
    static constexpr char Released[] = "Released";
    static constexpr char Clicked[] = "Clicked";

    // A top-level button on App.
    Button(mox::GUI::Application& App, const Implementation::Rectangle<float>& Pos, unsigned int Plane);
    // A button inside P.
    Button(const Implementation::Rectangle<float>& Pos, unsigned int Plane, GraphicObject& P);
    ~Button() override;

    // Whether a left press that began on the button is held, with the
    // pointer inside the button.
    bool IsDown() const;
    // Whether the pointer is over the button.
    bool IsHovered() const;
    // Does what a click does: HandleClick, then "Clicked".
    void Click();

protected:
    // Writes "\nDerived Draw Called" to the trace and draws nothing.
    void Draw() override;
    // Runs on every click just before "Clicked" is emitted, so that a derived
    // button changes its state first (a check box toggles); may destroy the
    // button, and then "Clicked" is not emitted. The default does nothing.
    virtual void HandleClick();

    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandlePointerRelease(const PointerEvent& event) override;
    bool HandlePointerMove(const PointerEvent& event) override;
    void HandlePointerEnter() override;
    void HandlePointerLeave() override;
    bool HandleKeyPress(const KeyEvent& event) override;
    bool AcceptsFocus() const override;

private:
    // Whether a left press began on the button and still holds the grab.
    bool IsPressed() const;

    bool HeldByPointer = false;
    bool PointerInside = false;
    bool Hovered = false;
};

}  // namespace mox::GUI

#endif
