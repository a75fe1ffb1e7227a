#include <gui/PlotSeries.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace mox::GUI::Implementation {

PlotSeries::PlotSeries(std::string name) : Title(std::move(name))
{
}

const std::string& PlotSeries::Name() const
{
    return Title;
}

std::size_t PlotSeries::Size() const
{
    return Xs.size();
}

PlotPoint PlotSeries::At(std::size_t index) const
{
    return {Xs.at(index), Ys.at(index)};
}

void PlotSeries::Append(PlotPoint point)
{
    if (!std::isfinite(point.X) || !std::isfinite(point.Y)) {
        return;
    }
    if (Xs.empty()) {
        Covered = {point.X, point.X, point.Y, point.Y};
    } else {
        Sorted = Sorted && point.X >= Xs.back();
        Covered = {std::min(Covered.XMin, point.X), std::max(Covered.XMax, point.X), std::min(Covered.YMin, point.Y),
                   std::max(Covered.YMax, point.Y)};
    }
    Xs.push_back(point.X);
    Ys.push_back(point.Y);
    const std::size_t index = Xs.size() - 1;
    std::size_t block = Fanout;
    for (std::vector<Extent>& level : Summaries) {
        if (index % block == 0) {
            level.push_back({point.Y, point.Y});
        } else {
            Extent& last = level.back();
            last = {std::min(last.Lowest, point.Y), std::max(last.Highest, point.Y)};
        }
        block *= Fanout;
    }
}

void PlotSeries::Clear()
{
    Xs.clear();
    Ys.clear();
    for (std::vector<Extent>& level : Summaries) {
        level.clear();
    }
    Sorted = true;
}

bool PlotSeries::IsSorted() const
{
    return Sorted;
}

std::optional<PlotRange> PlotSeries::Bounds() const
{
    if (Xs.empty()) {
        return std::nullopt;
    }
    return Covered;
}

// A binary search of its own: the standard one, in libstdc++'s debug mode,
// checks the whole series is ordered at every call, which a frame of a
// million points makes a thousand times.
std::size_t PlotSeries::LowerBound(double x) const
{
    std::size_t first = 0;
    std::size_t count = Xs.size();
    const double* const xs = Xs.data();
    while (count > 0) {
        const std::size_t half = count / 2;
        if (xs[first + half] < x) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

// Whole blocks where they start at the point reached and end before last;
// single points between them.
PlotPoint PlotSeries::YExtent(std::size_t first, std::size_t last) const
{
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    std::size_t at = first;
    while (at < last) {
        std::size_t level = 0;
        std::size_t block = Fanout;
        while (level < Levels && at % block == 0 && at + block <= last) {
            ++level;
            block *= Fanout;
        }
        if (level == 0) {
            lowest = std::min(lowest, Ys[at]);
            highest = std::max(highest, Ys[at]);
            ++at;
            continue;
        }
        block /= Fanout;
        const Extent& summary = Summaries[level - 1][at / block];
        lowest = std::min(lowest, summary.Lowest);
        highest = std::max(highest, summary.Highest);
        at += block;
    }
    return {lowest, highest};
}

}  // namespace mox::GUI::Implementation
