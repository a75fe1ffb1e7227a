#ifndef MOX_GUI_DOUBLESPINBOX_H
#define MOX_GUI_DOUBLESPINBOX_H

#include <gui/AbstractSpinBox.h>
#include <gui/Export.h>

#include <string>
#include <string_view>

namespace mox::GUI {

// A decimal number between a minimum and a maximum, typed or stepped, as
// Qt's QDoubleSpinBox: from 0 to 99.99 with 2 decimals by steps of 1 at
// first, at 0. What typing, the keys, the wheel and the buttons do is
// AbstractSpinBox's. A text is a value when it is a number with a sign or
// not, a point as its decimal separator (whatever the locale) and at most
// Decimals() digits after it, in the range. Values, the range's ends
// included, are rounded to the decimals.
//
// It emits "ValueChanged" (ValueChanged) with a null pointer whenever the
// value changes, by typing, a step, SetValue, SetRange or SetDecimals;
// callbacks read Value(), and the field already shows it. A callback may
// destroy the spin box.
class MOX_GUI_API DoubleSpinBox : public Implementation::AbstractSpinBox {
public:
    static constexpr char ValueChanged[] = "ValueChanged";
    // The most decimals a spin box shows.
    static constexpr int MostDecimals = 15;

    DoubleSpinBox(mox::GUI::Application& app, const Rectangle& area, unsigned plane);
    DoubleSpinBox(const Rectangle& area, unsigned plane, GraphicObject& parent);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit DoubleSpinBox(mox::GUI::Application& app);
    explicit DoubleSpinBox(GraphicObject& parent);

    double Value() const;
    double Minimum() const;
    double Maximum() const;
    double Step() const;
    int Decimals() const;
    // The value, rounded and clamped into the range, shown in place of any
    // typing; a value that is not a number is ignored.
    void SetValue(double value);
    // A maximum below the minimum is raised to it; the value is clamped.
    // An end that is not finite throws std::invalid_argument and leaves the
    // spin box as it was.
    void SetRange(double minimum, double maximum);
    // A step that is not above 0, or not finite, is ignored.
    void SetStep(double step);
    // How many digits follow the point, from 0 to MostDecimals.
    void SetDecimals(int decimals);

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
    double Rounded(double value) const;
    std::string TextOf(double value) const;
    void Assign(double value, bool show);

    double CurrentValue = 0;
    double Lowest = 0;
    double Highest = 99.99;
    double StepSize = 1;
    int Places = 2;
};

}  // namespace mox::GUI

#endif
