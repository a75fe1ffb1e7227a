#ifndef MOX_GUI_PLOTSERIES_H
#define MOX_GUI_PLOTSERIES_H

#include <gui/Export.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace mox::GUI {

// A point of a plot's series, in the data's own units.
struct PlotPoint {
    double X;
    double Y;
};

// A rectangle of data: what a plot shows, or what its points cover.
struct PlotRange {
    double XMin;
    double XMax;
    double YMin;
    double YMax;
};

namespace Implementation {

// A plot's line through points, with what drawing a million of them on a
// few hundred pixel columns needs: the least and greatest y of any run of
// points, found from summaries of blocks of 16, 256, ... points in time
// that grows with the logarithm of the run, not with its length. Appending
// a point updates one summary per level: its cost does not grow with the
// points held. The searches by x need a series whose x never decreases
// (IsSorted), as a series of samples in time is.
class MOX_GUI_API PlotSeries {
public:
    explicit PlotSeries(std::string name);

    const std::string& Name() const;
    std::size_t Size() const;
    PlotPoint At(std::size_t index) const;
    // A point that is not finite is left out.
    void Append(PlotPoint point);
    void Clear();
    // Whether x never decreased from one point to the next.
    bool IsSorted() const;
    // What the points cover; nothing without points.
    std::optional<PlotRange> Bounds() const;
    // In a sorted series: the first point whose x is not below x.
    std::size_t LowerBound(double x) const;
    // The least and greatest y of the points first to last, last left out,
    // which must not be empty.
    PlotPoint YExtent(std::size_t first, std::size_t last) const;

private:
    static constexpr std::size_t Fanout = 16;
    static constexpr std::size_t Levels = 5;

    struct Extent {
        double Lowest;
        double Highest;
    };

    std::string Title;
    std::vector<double> Xs;
    std::vector<double> Ys;
    // Level k holds a summary of each block of 16^(k+1) points, the last
    // one of the points appended so far.
    std::array<std::vector<Extent>, Levels> Summaries;
    bool Sorted = true;
    PlotRange Covered{0, 0, 0, 0};
};

}  // namespace Implementation

}  // namespace mox::GUI

#endif
