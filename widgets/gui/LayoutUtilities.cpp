/*
 * Turns size hints into segments along one axis. Hints become spans whose minimum, preferred and
 * maximum are in ascending order, Distribute shares a line's length among the spans, and Place
 * sits one span in the segment it was given. Distribute compares the length with the spans' totals
 * to choose between cutting, shrinking and growing, and these work on fractional lengths that are
 * rounded together before starts are assigned. SpanSum totals spans laid end to end, while
 * SpanCover combines spans that share one line. No state outlives a call except in those two
 * accumulators and the caller's segments.
 */
#include <gui/LayoutUtilities.h>

#include <algorithm>
#include <cmath>

namespace mox::GUI::Implementation {

namespace {

// value, or floor when value is below it or NaN.
double AtLeast(double value, double floor)
{
    // Any comparison with NaN is false, so testing value >= floor sends NaN to the floor; the
    // reversed test would let it through.
    return value >= floor ? value : floor;
}

double Whole(double value)
{
    // Halves go up on both sides of zero (2.5 to 3, -2.5 to -2), so shifting by whole pixels never
    // changes the rounding.
    return std::floor(value + 0.5);
}

// Rounds each length so that every running total is rounded to the nearest
// whole pixel: the lengths then add up to the rounded total, and a length
// that lay between two whole bounds stays between them.
void RoundRunningTotals(std::vector<Segment>& segments)
{
    double total = 0;
    double rounded = 0;
    for (Segment& segment : segments) {
        // Three lengths of 3.4 have totals 3.4, 6.8 and 10.2, rounded to 3, 7 and 10, so they
        // become 3, 4 and 3; rounded one by one they would lose a pixel.
        total += segment.Length;
        const double next = Whole(total);
        segment.Length = next - rounded;
        rounded = next;
    }
}

// Below the minimum total: minimums in order, cut at the end of the line.
void Overflow(const std::vector<Span>& spans, double start, double length, std::vector<Segment>& segments)
{
    const double end = start + length;
    double position = start;
    for (std::size_t index = 0; index < spans.size(); ++index) {
        // Clamping to the end keeps the remaining length from going negative. With minimums of 30
        // and 30, a lead of 10 before the second and a length of 50, the second starts at 40 and
        // gets 10; later spans get 0 at the end.
        position = std::min(position + spans[index].Lead, end);
        const double taken = std::min(spans[index].Minimum, end - position);
        segments[index] = Segment{position, taken};
        position += taken;
    }
}

// Between the minimum and the preferred totals: each span gives up deficit
// in proportion to what it can give.
void Shrink(const std::vector<Span>& spans, double deficit, std::vector<Segment>& segments)
{
    // Distribute calls this only when the length is at least the minimum total and below the
    // preferred one, so giveable is above 0 and deficit is at most giveable: no span drops below
    // its minimum.
    double giveable = 0;
    for (const Span& span : spans) {
        giveable += span.Preferred - span.Minimum;
    }
    for (std::size_t index = 0; index < spans.size(); ++index) {
        const Span& span = spans[index];
        // Spans of 20 to 50 and 10 to 20 in a length of 50 have a deficit of 20 and 40 to give, so
        // they get 35 and 15.
        segments[index].Length = span.Preferred - deficit * (span.Preferred - span.Minimum) / giveable;
    }
}

double GrowthWeight(const Span& span, bool byStretch)
{
    return byStretch ? span.Stretch : 1;
}

// Beyond the preferred total: the extra space shared by weight among the
// spans below their maximum, again after each round that takes a span to
// its maximum, until the space is gone or no span can take more.
void Grow(const std::vector<Span>& spans, double extra, std::vector<Segment>& segments)
{
    // Decided once for all rounds: when stretching spans reach their maximums, those with stretch
    // 0 still weigh nothing, and the rest of the space stays empty.
    const bool byStretch = std::any_of(spans.begin(), spans.end(), [](const Span& span) { return span.Stretch > 0; });
    for (std::size_t index = 0; index < spans.size(); ++index) {
        segments[index].Length = spans[index].Preferred;
    }
    while (extra > 0) {
        double weights = 0;
        for (std::size_t index = 0; index < spans.size(); ++index) {
            if (segments[index].Length < spans[index].Maximum) {
                weights += GrowthWeight(spans[index], byStretch);
            }
        }
        if (weights <= 0) {
            return;
        }
        double left = extra;
        bool capped = false;
        for (std::size_t index = 0; index < spans.size(); ++index) {
            Segment& segment = segments[index];
            const double room = spans[index].Maximum - segment.Length;
            // Shares come from the round's starting extra and weights, so the order of spans
            // doesn't matter. With 90 extra, three equal weights and room for 10 in the first, the
            // first is capped and the others share 80 in the next round.
            if (room > 0 && extra * GrowthWeight(spans[index], byStretch) / weights >= room) {
                segment.Length = spans[index].Maximum;
                left -= room;
                capped = true;
            }
        }
        if (!capped) {
            for (std::size_t index = 0; index < spans.size(); ++index) {
                if (segments[index].Length < spans[index].Maximum) {
                    segments[index].Length += extra * GrowthWeight(spans[index], byStretch) / weights;
                }
            }
            return;
        }
        // Each repeated round has capped at least one span, which then no longer counts, so the
        // loop ends.
        extra = left;
    }
}

}  // namespace

Span MakeSpan(const SizeHint& hint, Axis axis, int stretch, double lead)
{
    // Each bound is the floor of the next, in this order: a hint of 10.2, 8 and 10.6 gives 11, 11
    // and 11. The maximum alone isn't held to LargestLength, so an infinite one stays infinite.
    const double minimum = std::min(std::ceil(AtLeast(Along(hint.Minimum, axis), 0)), LargestLength);
    const double preferred = std::min(std::ceil(AtLeast(Along(hint.Preferred, axis), minimum)), LargestLength);
    const double maximum = std::floor(AtLeast(Along(hint.Maximum, axis), preferred));
    return Span{minimum, preferred, maximum, std::max(stretch, 0), lead};
}

Span FixedSpan(double length, double lead)
{
    const double whole = std::min(Whole(AtLeast(length, 0)), LargestLength);
    // Equal bounds leave nothing to shrink or grow; only Overflow can cut this length.
    return Span{whole, whole, whole, 0, lead};
}

Span FittedSpan(const Span& measured, double height)
{
    const double fitted = std::min(std::ceil(AtLeast(height, measured.Minimum)), LargestLength);
    // The minimum equals the preferred height, so shrinking can't take it below what was asked.
    // Measured at 20, 20 and 30, a height of 41.3 gives 42 for all three.
    return Span{fitted, fitted, std::max(measured.Maximum, fitted), measured.Stretch, measured.Lead};
}

void Distribute(const std::vector<Span>& spans, double start, double length, std::vector<Segment>& segments)
{
    segments.resize(spans.size());
    length = AtLeast(length, 0);
    SpanSum sum;
    for (const Span& span : spans) {
        sum.Add(span);
    }
    // The totals count the leads.
    const Span total = sum.Total();
    if (length < total.Minimum) {
        Overflow(spans, start, length, segments);
        return;
    }
    if (length < total.Preferred) {
        Shrink(spans, total.Preferred - length, segments);
    } else {
        Grow(spans, length - total.Preferred, segments);
    }
    // Only lengths are rounded, without leads, and before the starts are summed from them; whole
    // leads and a whole start thus give whole edges.
    RoundRunningTotals(segments);
    double position = start;
    for (std::size_t index = 0; index < spans.size(); ++index) {
        position += spans[index].Lead;
        segments[index].Start = position;
        position += segments[index].Length;
    }
}

Segment Place(const Span& span, const Segment& cell, Alignment alignment)
{
    // The minimum isn't enforced here: a cell shorter than it cuts the member to the cell.
    const double length = std::min(cell.Length, span.Maximum);
    const double slack = cell.Length - length;
    switch (alignment) {
    case Alignment::Start:
    case Alignment::Left:
        return Segment{cell.Start, length};
    case Alignment::Center:
        // An odd slack leaves its extra pixel after the member: a length of 7 in a cell of 10
        // starts 1 pixel in.
        return Segment{cell.Start + std::floor(slack / 2), length};
    case Alignment::End:
    case Alignment::Right:
        break;
    }
    return Segment{cell.Start + slack, length};
}

void SpanSum::Add(const Span& span)
{
    // Leads count in all three totals, so these compare directly with the length of a whole line.
    Sum.Minimum += span.Minimum + span.Lead;
    Sum.Preferred += span.Preferred + span.Lead;
    Sum.Maximum += span.Maximum + span.Lead;
    Sum.Lead += span.Lead;
}

void SpanCover::Add(const Span& span)
{
    Cover.Minimum = std::max(Cover.Minimum, span.Minimum);
    Cover.Preferred = std::max(Cover.Preferred, span.Preferred);
    Cover.Maximum = std::min(Cover.Maximum, span.Maximum);
}

Span SpanCover::Total() const
{
    Span total = Cover;
    // Preferred sizes win over a smaller maximum: a maximum of 40 beside a preferred 60 gives 60.
    // Cover itself keeps the 40 for later calls to Add.
    total.Maximum = std::max(total.Maximum, total.Preferred);
    return total;
}

SizeHint HintOf(const Span& horizontal, const Span& vertical)
{
    auto size = [&](double Span::*extent) {
        return Size{static_cast<float>(horizontal.*extent), static_cast<float>(vertical.*extent)};
    };
    return SizeHint{size(&Span::Minimum), size(&Span::Preferred), size(&Span::Maximum)};
}

Span WithMargins(Span span, double before, double after)
{
    const double margins = before + after;
    span.Minimum += margins;
    span.Preferred += margins;
    span.Maximum += margins;
    return span;
}

float Along(const Size& size, Axis axis)
{
    return axis == Axis::Horizontal ? size.Width : size.Height;
}

}  // namespace mox::GUI::Implementation
