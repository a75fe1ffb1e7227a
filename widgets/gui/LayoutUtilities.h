#ifndef MOX_GUI_LAYOUTUTILITIES_H
#define MOX_GUI_LAYOUTUTILITIES_H

#include <gui/Alignment.h>
#include <gui/Export.h>
#include <gui/SizeHint.h>

#include <cstddef>
#include <limits>
#include <vector>

namespace mox::GUI::Implementation {

// The longest length that a hint, a spacing or a margin counts as, in
// pixels: sums of them then stay finite.
constexpr double LargestLength = 1e9;

// Which way a line of a layout runs.
enum class Axis { Horizontal, Vertical };

// One item of a line of a layout, along the line, in whole pixels: at least
// Minimum, Preferred when there is room, at most Maximum (possibly
// infinite), growing by Stretch, after Lead pixels of spacing.
struct Span {
    double Minimum;
    double Preferred;
    double Maximum;
    int Stretch;
    double Lead;
};

// Whether members of a layout were destroyed since it last dropped their
// entries, and the entry cleared last.
struct GoneMembers {
    bool Any = false;
    std::size_t Last = 0;
};

// Where an item of a line starts, and its length, in whole pixels.
struct Segment {
    double Start;
    double Length;
};

// A span from a hint's extents on one axis, on whole pixels: the minimum and
// the preferred size rounded up, the maximum rounded down, each raised to
// the one before it; a NaN or negative minimum counts as 0.
MOX_GUI_API Span MakeSpan(const SizeHint& hint, Axis axis, int stretch, double lead);
// A span of exactly length pixels that never grows: a fixed spacing.
MOX_GUI_API Span FixedSpan(double length, double lead);
// The span of an item whose height depends on its width, once that width is
// known: height, rounded up and raised to the measured minimum, is both
// its minimum and its preferred height; the maximum is raised to it, and
// the stretch and the lead are the measured ones.
MOX_GUI_API Span FittedSpan(const Span& measured, double height);

// Shares a line of length pixels, starting at start, among the spans, in
// order, and writes their segments into segments (resized to match).
//
// The rule is CSS flexbox's with the preferred size as the basis. Beyond
// the preferred total, every span starts at its preferred size and the rest
// is shared in proportion to the stretch factors (all spans equally when
// none has a stretch), never past a maximum, what a maximum leaves being
// shared again among the others; what no span can take stays empty at the
// end. Between the minimum and the preferred totals, each span gives up
// space in proportion to what it can give (preferred minus minimum). Below
// the minimum total, spans get their minimums in order, the span that
// crosses the end is cut there and those past it get a zero length at the
// end. Lengths are whole and, apart from an empty rest, they and the leads
// add up to length exactly.
MOX_GUI_API void Distribute(const std::vector<Span>& spans, double start, double length,
                            std::vector<Segment>& segments);

// Where an item whose extents are span goes in a cell: as long as the
// cell up to its maximum, placed by alignment when shorter.
MOX_GUI_API Segment Place(const Span& span, const Segment& cell, Alignment alignment);

// The extents of items laid end to end: the sums of their minimums,
// preferred sizes and maximums, each with the leads, which Lead also sums.
class MOX_GUI_API SpanSum {
public:
    void Add(const Span& span);
    Span Total() const { return Sum; }

private:
    Span Sum{0, 0, 0, 0, 0};
};

// The extents of items side by side: the largest minimum and preferred
// sizes, and the smallest maximum that is not below them.
class MOX_GUI_API SpanCover {
public:
    void Add(const Span& span);
    Span Total() const;

private:
    Span Cover{0, 0, std::numeric_limits<double>::infinity(), 0, 0};
};

// The extent of a size on one axis.
MOX_GUI_API float Along(const Size& size, Axis axis);

// The hint of a layout from its extents along each axis, as floats.
MOX_GUI_API SizeHint HintOf(const Span& horizontal, const Span& vertical);
// A span grown by margins: fixed lengths on both sides.
MOX_GUI_API Span WithMargins(Span span, double before, double after);

}  // namespace mox::GUI::Implementation

#endif
