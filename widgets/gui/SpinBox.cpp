/*
 * Supplies the integer side of a spin box: parsing typed text, holding the value and its range,
 * and computing steps. SetValue, SetRange, Take and StepValueBy each bring their result into the
 * range first and then go through Assign, which hands the change to AbstractSpinBox along with the
 * signal's name. Sums are made in long long, so they are bounded before they are narrowed to int.
 */
#include <gui/SpinBox.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace mox::GUI {

namespace {

// The whole number the text is, with a sign or not, and nothing else.
std::optional<long long> WholeNumber(std::string_view text)
{
    // std::from_chars takes a minus but no plus, so the plus is dropped here. The check after it
    // keeps "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    long long number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Text left over after the digits fails as well: "12a" stops at the "a", short of end.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

SpinBox::SpinBox(mox::GUI::Application& app, const Rectangle& area, unsigned plane) : AbstractSpinBox(app, area, plane)
{
    ShowValue();
}

SpinBox::SpinBox(const Rectangle& area, unsigned plane, GraphicObject& parent) : AbstractSpinBox(area, plane, parent)
{
    ShowValue();
}

SpinBox::SpinBox(mox::GUI::Application& app) : SpinBox(app, Implementation::Unplaced(), 0)
{
}

SpinBox::SpinBox(GraphicObject& parent) : SpinBox(Implementation::Unplaced(), 0, parent)
{
}

int SpinBox::Value() const
{
    return CurrentValue;
}

int SpinBox::Minimum() const
{
    return Lowest;
}

int SpinBox::Maximum() const
{
    return Highest;
}

int SpinBox::Step() const
{
    return StepSize;
}

void SpinBox::SetValue(int value)
{
    Assign(std::clamp(value, Lowest, Highest), true);
}

void SpinBox::SetRange(int minimum, int maximum)
{
    Lowest = minimum;
    // Keeps Lowest <= Highest, which std::clamp requires here and in the other methods.
    Highest = std::max(minimum, maximum);
    RequestLayout();
    Assign(std::clamp(CurrentValue, Lowest, Highest), true);
}

void SpinBox::SetStep(int step)
{
    StepSize = std::max(step, 1);
}

AccessibleValue::Range SpinBox::AccessibleRange() const
{
    return {static_cast<double>(CurrentValue), static_cast<double>(Lowest), static_cast<double>(Highest),
            static_cast<double>(StepSize)};
}

bool SpinBox::SetAccessibleValue(double value)
{
    if (!IsEnabled() || !std::isfinite(value)) {
        return false;
    }
    // Clamped while still a double, so the rounded number fits an int: with a maximum of 99, 1e12
    // gives 99. Halves round away from zero, 2.5 to 3.
    SetValue(
        static_cast<int>(std::lround(std::clamp(value, static_cast<double>(Lowest), static_cast<double>(Highest)))));
    return true;
}

bool SpinBox::EmitsSignal(std::string_view name) const
{
    return name == ValueChanged || AbstractSpinBox::EmitsSignal(name);
}

Implementation::AbstractSpinBox::Validity SpinBox::Validate(std::string_view number) const
{
    const bool start = number.empty() || number == "-" || number == "+";
    return Judge<long long>(number, WholeNumber(number), start, Lowest, Highest);
}

void SpinBox::Take(std::string_view number)
{
    if (const std::optional<long long> value = WholeNumber(number)) {
        // Not shown again, so the user's typing stays as it is: "+7" sets 7 without rewriting the
        // text.
        Assign(static_cast<int>(std::clamp<long long>(*value, Lowest, Highest)), false);
    }
}

void SpinBox::StepValueBy(int steps)
{
    // Two ints multiplied stay within 2^62 in size, so neither the product nor the sum can
    // overflow a long long.
    const long long from = CurrentValue;
    const long long to = from + static_cast<long long>(steps) * StepSize;
    Assign(static_cast<int>(Bound<long long>(to, from, Lowest, Highest)), true);
}

bool SpinBox::CanStep(bool up) const
{
    return CanStepFrom(CurrentValue, Lowest, Highest, up);
}

std::string SpinBox::ValueText() const
{
    return std::to_string(CurrentValue);
}

std::string SpinBox::WidestValueText() const
{
    const std::string lowest = std::to_string(Lowest);
    const std::string highest = std::to_string(Highest);
    // Compares characters, not numbers, so a minus sign counts: from -100 to 99 the widest is
    // "-100".
    return lowest.size() > highest.size() ? lowest : highest;
}

void SpinBox::Assign(int value, bool show)
{
    AbstractSpinBox::Assign(CurrentValue, value, show, ValueChanged);
}

}  // namespace mox::GUI
