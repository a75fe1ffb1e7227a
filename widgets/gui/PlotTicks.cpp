#include <gui/PlotTicks.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace mox::GUI::Implementation {

namespace {

constexpr double Multiples[] = {1, 2, 5, 10};
// Past these, labels in fixed notation grow too long.
constexpr double LargestFixed = 1e6;
constexpr double SmallestFixedStep = 1e-4;
// A tick a hair past an end, by rounding, still counts.
constexpr double EndSlack = 1e-9;

}  // namespace

AxisTicks AxisTicks::Between(double lowest, double highest, int most)
{
    AxisTicks ticks;
    const double span = highest - lowest;
    if (!std::isfinite(lowest) || !std::isfinite(highest) || !std::isfinite(span) || !(span > 0)) {
        return ticks;
    }
    const double rough = span / std::max(1, most);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    for (const double multiple : Multiples) {
        if (multiple * power >= rough) {
            step = multiple * power;
            break;
        }
    }
    if (!(step > 0) || !std::isfinite(step)) {
        return ticks;
    }
    ticks.Step = step;
    const double first = std::ceil(lowest / step - EndSlack);
    const double last = std::floor(highest / step + EndSlack);
    const auto bound = static_cast<std::size_t>(std::max(1, most));
    for (double index = first; index <= last && ticks.Values.size() <= bound; ++index) {
        ticks.Values.push_back(index * step);
    }
    return ticks;
}

std::string AxisTicks::Label(double value) const
{
    // Zero as zero, however the multiples round.
    if (std::abs(value) < Step * EndSlack) {
        return "0";
    }
    std::array<char, 64> digits{};
    const bool fixed = std::abs(value) < LargestFixed && Step >= SmallestFixedStep;
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(Step) + EndSlack)));
    const auto [end, error] = fixed
        ? std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, decimals)
        : std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::scientific, 2);
    return error == std::errc() ? std::string(digits.data(), end) : std::string();
}

}  // namespace mox::GUI::Implementation
