/*
 * Keeps a decimal value inside a range, with the value and both ends rounded to the same number of
 * places. Typed text passes Validate and is parsed again by Take; setters and steps compute a
 * number directly. All of these end in Assign, which hands the value to the base class along with
 * the signal to emit. Since a callback may destroy the spin box, no method touches a member after
 * Assign.
 */
#include <gui/DoubleSpinBox.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace mox::GUI {

namespace {

// Beyond this a double has no fraction left to round.
constexpr double WholeOnly = 9007199254740992.0;

// The number the text is: digits with at most one point among them, with
// a sign or not. The point alone, or a sign with it, is no number yet.
std::optional<double> DecimalNumber(std::string_view text)
{
    // std::from_chars accepts a minus but no plus, so the plus is removed here. "+-5" must then be
    // refused, or it would be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    // The character check keeps out words such as "inf" and "nan", which std::from_chars would
    // take as numbers.
    if (digits.find_first_not_of("0123456789.") != std::string_view::npos || digits == ".") {
        return std::nullopt;
    }
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, std::chars_format::fixed);
    // A second point stops the parse early: "1.2.3" ends after "1.2", so stop is not the end.
    // Empty text, a lone minus and a number out of a double's range give an error.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

// The digits after the point, and whether there is one.
std::size_t DecimalsOf(std::string_view text, bool& point)
{
    // "12.50" gives 5 - 2 - 1 = 2 digits; "12." gives 0 but still reports a point, which Validate
    // needs when no decimals are allowed.
    const std::size_t at = text.find('.');
    point = at != std::string_view::npos;
    return point ? text.size() - at - 1 : 0;
}

bool IsSignAndPoint(std::string_view text)
{
    return text == "." || text == "-." || text == "+.";
}

}  // namespace

DoubleSpinBox::DoubleSpinBox(mox::GUI::Application& app, const Rectangle& area, unsigned plane)
    : AbstractSpinBox(app, area, plane)
{
    // Called here and not left to the base constructor, during which the ValueText of this class
    // cannot be reached yet.
    ShowValue();
}

DoubleSpinBox::DoubleSpinBox(const Rectangle& area, unsigned plane, GraphicObject& parent)
    : AbstractSpinBox(area, plane, parent)
{
    ShowValue();
}

DoubleSpinBox::DoubleSpinBox(mox::GUI::Application& app) : DoubleSpinBox(app, Implementation::Unplaced(), 0)
{
}

DoubleSpinBox::DoubleSpinBox(GraphicObject& parent) : DoubleSpinBox(Implementation::Unplaced(), 0, parent)
{
}

double DoubleSpinBox::Value() const
{
    return CurrentValue;
}

double DoubleSpinBox::Minimum() const
{
    return Lowest;
}

double DoubleSpinBox::Maximum() const
{
    return Highest;
}

double DoubleSpinBox::Step() const
{
    return StepSize;
}

int DoubleSpinBox::Decimals() const
{
    return Places;
}

void DoubleSpinBox::SetValue(double value)
{
    // std::clamp would let a NaN through, as its comparisons are all false. An infinity passes
    // Rounded unchanged and is clamped to an end of the range.
    if (!std::isnan(value)) {
        Assign(std::clamp(Rounded(value), Lowest, Highest), true);
    }
}

void DoubleSpinBox::SetRange(double minimum, double maximum)
{
    // Both ends are checked before either is stored, so a throw changes nothing.
    if (!std::isfinite(minimum) || !std::isfinite(maximum)) {
        throw std::invalid_argument("DoubleSpinBox::SetRange: an end is not finite");
    }
    Lowest = Rounded(minimum);
    Highest = std::max(Lowest, Rounded(maximum));
    RequestLayout();
    Assign(std::clamp(CurrentValue, Lowest, Highest), true);
}

void DoubleSpinBox::SetStep(double step)
{
    if (step > 0 && std::isfinite(step)) {
        StepSize = step;
    }
}

void DoubleSpinBox::SetDecimals(int decimals)
{
    Places = std::clamp(decimals, 0, MostDecimals);
    // The ends are rounded in place, which can widen the range: 99.99 with 1 decimal becomes 100.
    // Going back to 2 decimals leaves it at 100.
    Lowest = Rounded(Lowest);
    Highest = std::max(Lowest, Rounded(Highest));
    RequestLayout();
    Assign(std::clamp(Rounded(CurrentValue), Lowest, Highest), true);
}

AccessibleValue::Range DoubleSpinBox::AccessibleRange() const
{
    return {static_cast<double>(CurrentValue), static_cast<double>(Lowest), static_cast<double>(Highest),
            static_cast<double>(StepSize)};
}

bool DoubleSpinBox::SetAccessibleValue(double value)
{
    if (!IsEnabled() || !std::isfinite(value)) {
        return false;
    }
    SetValue(value);
    return true;
}

bool DoubleSpinBox::EmitsSignal(std::string_view name) const
{
    return name == ValueChanged || AbstractSpinBox::EmitsSignal(name);
}

// As Qt's QDoubleSpinBox validates, with more digits after the point than
// the decimals refused too.
Implementation::AbstractSpinBox::Validity DoubleSpinBox::Validate(std::string_view number) const
{
    bool point = false;
    if (static_cast<int>(DecimalsOf(number, point)) > Places || (point && Places == 0)) {
        return Validity::Invalid;
    }
    const bool start = number.empty() || number == "-" || number == "+" || IsSignAndPoint(number);
    return Judge(number, DecimalNumber(number), start, Lowest, Highest);
}

void DoubleSpinBox::Take(std::string_view number)
{
    if (const std::optional<double> value = DecimalNumber(number)) {
        // The number comes from the text being typed, so show is false here, unlike for a set
        // value or a step.
        Assign(std::clamp(Rounded(*value), Lowest, Highest), false);
    }
}

void DoubleSpinBox::StepValueBy(int steps)
{
    // Rounding removes the error of binary fractions: 0.2 + 0.1 comes out as 0.3. A step too small
    // for the decimals, such as 0.001 with 2, rounds back to the same value.
    const double to = Rounded(CurrentValue + steps * StepSize);
    Assign(Bound(to, CurrentValue, Lowest, Highest), true);
}

bool DoubleSpinBox::CanStep(bool up) const
{
    return CanStepFrom(CurrentValue, Lowest, Highest, up);
}

std::string DoubleSpinBox::ValueText() const
{
    return TextOf(CurrentValue);
}

std::string DoubleSpinBox::WidestValueText() const
{
    const std::string lowest = TextOf(Lowest);
    const std::string highest = TextOf(Highest);
    return lowest.size() > highest.size() ? lowest : highest;
}

double DoubleSpinBox::Rounded(double value) const
{
    const double scale = std::pow(10.0, Places);
    // A product this large, or one that overflows to infinity, has no fraction to round, and
    // scaling it back could only lose precision.
    if (!std::isfinite(value) || std::abs(value * scale) >= WholeOnly) {
        return value;
    }
    // With 2 places, 1.239 becomes 123.9, then 124, then 1.24. Halves go away from zero: 1.25 with
    // 1 place gives 1.3.
    return std::round(value * scale) / scale;
}

// Fixed, with the decimals, and never "-0.00".
std::string DoubleSpinBox::TextOf(double value) const
{
    // The largest finite double has 309 digits before the point.
    std::array<char, 309 + 2 + MostDecimals> digits{};
    // Negative zero equals 0 and is replaced here; Rounded makes one from -0.001 with 2 places.
    const double shown = value == 0 ? 0.0 : value;
    const auto [end, error] =
        std::to_chars(digits.data(), digits.data() + digits.size(), shown, std::chars_format::fixed, Places);
    return error == std::errc() ? std::string(digits.data(), end) : std::string();
}

void DoubleSpinBox::Assign(double value, bool show)
{
    AbstractSpinBox::Assign(CurrentValue, value, show, ValueChanged);
}

}  // namespace mox::GUI
