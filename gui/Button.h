#ifndef MOX_GUI_BUTTON_H
#define MOX_GUI_BUTTON_H

#include <gui/AccessibleInterfaces.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>

#include <string_view>

namespace mox::GUI {

class Application;

// A button that clicks, with the left pointer button or, when it has the
// focus, with Space, Enter or keypad Enter. It emits on its own registry,
// with a null pointer (Emit(name)), so that callbacks made by
// Event<>::MakeCallback serve, the signals that Pressed, Released and
// Clicked name:
// - "Pressed" when it becomes held: a left press lands inside it, or Space
//   goes down (a key repeat does not count);
// - "Released" when the hold ends, whatever ends it: the release of that
//   pointer button (wherever the pointer is) or of Space, Escape, the loss
//   of the focus while Space holds it, hiding, disabling or detaching it
//   while it is held, and Application::CancelHolds (the window lost the
//   keyboard);
// - "Clicked" right after "Released" when the hold ends with the release of
//   the pointer button inside it, or of Space.
// Enter, keypad Enter and Click() emit all three at once. A hold gives
// exactly one "Pressed" and one "Released": a second press while it is
// held, by the pointer or by a key, emits nothing. A button destroyed while
// held emits nothing more.
//
// Its Draw only writes a trace line: a program that shows buttons derives
// from Button and draws in its own Draw, reading IsDown(), IsHovered(),
// HasFocus() and IsEnabled(). A change of any of them asks for a redraw.
//
// Assistive technologies see a push button, pressed while it is down,
// whose one action, "press", clicks it as Click() does.
class MOX_GUI_API Button : public GraphicObject, public AccessibleAction {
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
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit Button(mox::GUI::Application& App);
    explicit Button(GraphicObject& P);
    ~Button() override;

    // Whether the button is held by Space, or by a left press that began on
    // it with the pointer inside it now.
    bool IsDown() const;
    // Whether the pointer is over the button: IsUnderPointer().
    // NOTE: the hover does not move while the pointer is grabbed, so a held
    // button dragged off stays hovered; IsDown() then tells that the pointer
    // is outside.
    bool IsHovered() const;
    // Whether the button has the focus of its application.
    bool HasFocus() const;
    // Clicks as Enter does. On a held button it does only what the end of a
    // click does (HandleClick, then "Clicked"), so that "Pressed" and
    // "Released" stay paired; on a disabled one, nothing.
    void Click();

    bool EmitsSignal(std::string_view name) const override;
    void Describe(AccessibleDescription& about) const override;
    std::size_t AccessibleActionCount() const override;
    std::string_view AccessibleActionName(std::size_t index) const override;
    bool DoAccessibleAction(std::size_t index) override;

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
    void HandlePointerCancel() override;
    void HandlePointerEnter() override;
    void HandlePointerLeave() override;
    bool HandleKeyPress(const KeyEvent& event) override;
    bool HandleKeyRelease(const KeyEvent& event) override;
    void HandleKeyCancel() override;
    void HandleFocus(bool gained) override;
    bool AcceptsFocus() const override;

private:
    // What holds the button down.
    enum class Hold { None, Pointer, Space, Click };

    bool Press(Hold by);
    void Release(bool click);
    void EndClick();

    Hold Held = Hold::None;
    bool PointerInside = false;
};

}  // namespace mox::GUI

#endif
