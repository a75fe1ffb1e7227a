#ifndef MOX_GUI_SLIDER_H
#define MOX_GUI_SLIDER_H

#include <gui/AccessibleInterfaces.h>
#include <gui/Export.h>
#include <gui/Orientation.h>
#include <gui/SlidingControl.h>

#include <string_view>

namespace mox::GUI {

struct Theme;

// A handle that slides along a track to pick a whole number between a
// minimum and a maximum: the minimum at the left of a horizontal slider and
// at the bottom of a vertical one, as in Qt.
//
// By the pointer: dragging the handle picks the nearest value on the step
// grid (Minimum plus a whole number of steps, or Maximum); a press on the
// track beside the handle moves it one page towards the press. By the keys,
// with the focus: Right and Up add a step, Left and Down take one away,
// Page Up and Page Down move a page, Home and End go to the ends. The wheel
// moves three steps per notch, as Qt's does, or 1 % of the range when that
// is more, up for more; the fractions of a notch that a touchpad sends add
// up.
//
// It emits "ValueChanged" (ValueChanged) with a null pointer whenever the
// value changes, also through SetValue and SetRange; callbacks read Value().
// A callback may destroy the slider.
//
// Assistive technologies see a slider with its value, which they may set
// as SetValue does.
class MOX_GUI_API Slider : public Implementation::SlidingControl, public AccessibleValue {
public:
    static constexpr char ValueChanged[] = "ValueChanged";

    // A slider from 0 to 100 by steps of 1, pages of 10, at 0.
    Slider(mox::GUI::Application& app, const Rectangle& area, unsigned plane,
           Orientation axis = Orientation::Horizontal);
    Slider(const Rectangle& area, unsigned plane, GraphicObject& parent, Orientation axis = Orientation::Horizontal);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit Slider(mox::GUI::Application& app, Orientation axis = Orientation::Horizontal);
    explicit Slider(GraphicObject& parent, Orientation axis = Orientation::Horizontal);

    int Value() const;
    int Minimum() const;
    int Maximum() const;
    int Step() const;
    int PageStep() const;
    Orientation Axis() const;
    // Where the handle is drawn: a line of the theme's text long, across the
    // whole slider.
    Rectangle HandleArea() const;

    // The value, clamped into the range.
    void SetValue(int value);
    // A maximum below the minimum is raised to it; the value is clamped into
    // the new range.
    void SetRange(int minimum, int maximum);
    // Steps below 1 are taken as 1.
    void SetStep(int step);
    void SetPageStep(int step);

    // Along the axis at least three handles long and ten preferred; across
    // it, the handle's thickness.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;
    void Describe(AccessibleDescription& about) const override;
    Range AccessibleRange() const override;
    // The nearest whole number, as SetValue takes it; false while disabled.
    bool SetAccessibleValue(double value) override;

protected:
    void Draw() override;
    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandlePointerMove(const PointerEvent& event) override;
    bool HandlePointerScroll(const ScrollEvent& event) override;
    bool HandleKeyPress(const KeyEvent& event) override;
    void HandleFocus(bool gained) override;
    bool AcceptsFocus() const override;

private:
    // Along the axis, from the minimum's end, in pixels.
    float AxisLength() const;
    float Along(float x, float y) const;
    float HandleLength(const Theme& theme) const;
    float HandleCentre(const Theme& theme) const;
    Rectangle HandleAreaIn(const Theme& theme) const;
    // The value on the step grid nearest to the handle's centre at along.
    int ValueAt(const Theme& theme, float along) const;
    // How many steps a notch of the wheel moves, with a fraction.
    double StepsPerNotch() const;
    // Adds steps, clamping at the ends without overflow.
    void MoveBy(long long change);

    int CurrentValue = 0;
    int Lowest = 0;
    int Highest = 100;
    int StepSize = 1;
    int Page = 10;
    Orientation Direction;
    // The wheel's turn not yet worth a step, in steps (touchpads send
    // fractions of a notch).
    double WheelRest = 0;
};

}  // namespace mox::GUI

#endif
