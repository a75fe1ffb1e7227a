#ifndef MOX_GUI_SPINBOX_H
#define MOX_GUI_SPINBOX_H

#include <gui/AbstractSpinBox.h>
#include <gui/Export.h>

#include <string>
#include <string_view>

namespace mox::GUI {

// A whole number between a minimum and a maximum, typed or stepped, as
// Qt's QSpinBox: from 0 to 99 by steps of 1 at first, at 0. What typing,
// the keys, the wheel and the buttons do is AbstractSpinBox's. A text is a
// value when it is a whole number, with a sign or not, in the range.
//
// It emits "ValueChanged" (ValueChanged) with a null pointer whenever the
// value changes, by typing, a step, SetValue or SetRange; callbacks read
// Value(), and the field already shows it. A callback may destroy the spin
// box.
class MOX_GUI_API SpinBox : public Implementation::AbstractSpinBox {
public:
    static constexpr char ValueChanged[] = "ValueChanged";

    SpinBox(mox::GUI::Application& app, const Rectangle& area, unsigned plane);
    SpinBox(const Rectangle& area, unsigned plane, GraphicObject& parent);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit SpinBox(mox::GUI::Application& app);
    explicit SpinBox(GraphicObject& parent);

    int Value() const;
    int Minimum() const;
    int Maximum() const;
    int Step() const;
    // The value, clamped into the range, shown in place of any typing.
    void SetValue(int value);
    // A maximum below the minimum is raised to it; the value is clamped.
    void SetRange(int minimum, int maximum);
    // Steps below 1 are taken as 1.
    void SetStep(int step);

    bool EmitsSignal(std::string_view name) const override;
    Range AccessibleRange() const override;
    // As SetValue takes it; false while disabled.
    bool SetAccessibleValue(double value) override;

protected:
    Validity Validate(std::string_view number) const override;
    void Take(std::string_view number) override;
    void StepValueBy(int steps) override;
    bool CanStep(bool up) const override;
    std::string ValueText() const override;
    std::string WidestValueText() const override;

private:
    // Takes the value, shows it if show, and emits when it changed.
    void Assign(int value, bool show);

    int CurrentValue = 0;
    int Lowest = 0;
    int Highest = 99;
    int StepSize = 1;
};

}  // namespace mox::GUI

#endif
