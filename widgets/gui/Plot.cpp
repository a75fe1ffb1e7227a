/*
 * Draws series of points as lines over ticked axes, with a view that follows the data until one is
 * chosen. Chosen holds that view; when it is empty, View() takes DataView(). A change of view,
 * data, area or theme goes through Arrange(), which works out margins and ticks and places the
 * child canvas Data, whose Draw() calls back into DrawData(). Pointer and key input ends in
 * Show(), which refuses unusable ranges, and then in Moved(), which emits ViewChanged.
 * FindPointerValue() keeps the point near the pointer up to date for the readout.
 */
#include <gui/Plot.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/NotchCounter.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace mox::GUI {

namespace {

// The share of the data's height left free above and below it.
constexpr double DataMargin = 0.05;
// How far apart ticks are at least, in lines of text along x and y.
constexpr float XTickLines = 5;
constexpr float YTickLines = 2.5f;
// A notch of the wheel, or Page Up, zooms in by this.
constexpr double ZoomStep = 1.25;
// The share of the visible span that an arrow key moves the view by.
constexpr double KeyPan = 0.1;
// As TextField's double clicks.
constexpr clock_t DoubleClickMilliseconds = 400;
// Measured along x and y separately, not as a straight distance.
constexpr float DoubleClickDistance = 4;
// The most texts kept laid out: the labels of a few views.
constexpr std::size_t KeptTexts = 128;
// Past 2 to the 53rd, a double no longer counts the columns one by one.
constexpr double MostColumns = 9007199254740992.0;
// The most ticks along an axis: a label each, laid out at every frame, and
// no screen shows more at their spacing.
constexpr int MostTicks = 64;
// How near the pointer a point must be to be marked, in lines of text.
constexpr float PointerReach = 1;
// The legend's sample of each line, in lines of text.
constexpr float SampleLines = 1.5f;

// How many ticks a length has room for, at least apart from each other.
int TicksAlong(float length, float apart)
{
    const float fit = length / apart;
    // Written so that a NaN is turned away as well as zero and negative lengths.
    if (!(fit > 0)) {
        return 0;
    }
    // Compared as a float before the cast, because casting a float too large for an int is
    // undefined. A length of 430 with ticks 80 apart gives 5.375, so 5 ticks.
    return fit < static_cast<float>(MostTicks) ? static_cast<int>(fit) : MostTicks;
}

// value held between least and most, least winning when they cross.
float Within(float value, float least, float most)
{
    return std::max(least, std::min(value, most));
}

bool IsFinite(const PlotRange& range)
{
    return std::isfinite(range.XMin) && std::isfinite(range.XMax) && std::isfinite(range.YMin) &&
        std::isfinite(range.YMax);
}

// A span around a single value, so that it shows in the middle.
void Widen(double& lowest, double& highest)
{
    if (highest > lowest) {
        return;
    }
    // Taken before either end moves. A lone 10 becomes 5 to 15, and a lone 0 becomes -0.5 to 0.5
    // through the least half of 0.5.
    const double half = std::max(0.5, std::abs(lowest) * 0.5);
    lowest -= half;
    highest += half;
}

// A value under the pointer: five significant digits, as short as they go.
std::string Number(double value)
{
    std::array<char, 32> digits{};
    // 3.14159265 gives 3.1416, and 1234567 gives 1.2346e+06.
    const auto [end, error] =
        std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general, 5);
    return error == std::errc() ? std::string(digits.data(), end) : std::string();
}

// From the data to the screen for one area and one view, worked out once
// for all the points of a frame.
class Mapping {
public:
    // The spans of the view must not be zero, as they divide here. Widen() sees to that for a view
    // of the data, Show() for a chosen one.
    Mapping(const Rectangle& area, const PlotRange& view)
        : ScaleX((area.Right - area.Left) / (view.XMax - view.XMin)),
          ScaleY((area.Bottom - area.Top) / (view.YMax - view.YMin)),
          Left(area.Left),
          Bottom(area.Bottom),
          XMin(view.XMin),
          YMin(view.YMin)
    {
    }

    Point ToScreen(PlotPoint point) const
    {
        // The subtraction is done in double and only the result becomes a float, so large values
        // close together, such as times, stay apart. Screen y grows downwards, hence the minus.
        // With Left 50, Right 450 and a view from 0 to 10, an x of 2.5 lands on 150.
        return {static_cast<float>(Left + (point.X - XMin) * ScaleX),
                static_cast<float>(Bottom - (point.Y - YMin) * ScaleY)};
    }

private:
    double ScaleX;
    double ScaleY;
    double Left;
    double Bottom;
    double XMin;
    double YMin;
};

}  // namespace

Plot::Plot(mox::GUI::Application& app, const Rectangle& area, unsigned plane)
    : GraphicObject(app, area, plane),
      Data(*this)
{
    // Arrange() reads the theme, so one has to be set before it runs.
    Theme::EnsureSet(app);
    Arrange();
}

Plot::Plot(const Rectangle& area, unsigned plane, GraphicObject& parent)
    : GraphicObject(area, plane, parent),
      Data(*this)
{
    Theme::EnsureSet(App());
    Arrange();
}

Plot::Plot(mox::GUI::Application& app) : Plot(app, Implementation::Unplaced(), 0)
{
}

Plot::Plot(GraphicObject& parent) : Plot(Implementation::Unplaced(), 0, parent)
{
}

Plot::~Plot() = default;

int Plot::AddSeries(std::string name)
{
    // The position in Lines is the series' number, which the other methods take.
    Lines.push_back({std::make_unique<Implementation::PlotSeries>(std::move(name)), std::nullopt});
    RequestRedraw();
    return SeriesCount() - 1;
}

int Plot::SeriesCount() const
{
    return static_cast<int>(Lines.size());
}

const Implementation::PlotSeries& Plot::Series(int series) const
{
    return *LineOf(series).Points;
}

void Plot::Append(int series, PlotPoint point)
{
    LineOf(series).Points->Append(point);
    DataChanged();
}

void Plot::Append(int series, const std::vector<PlotPoint>& points)
{
    Implementation::PlotSeries& line = *LineOf(series).Points;
    for (const PlotPoint& point : points) {
        line.Append(point);
    }
    // Once after the whole batch, so that the ticks and the value under the pointer are worked out
    // once and not per point.
    DataChanged();
}

void Plot::ClearSeries(int series)
{
    LineOf(series).Points->Clear();
    DataChanged();
}

void Plot::SetSeriesColour(int series, Colour colour)
{
    LineOf(series).Own = colour;
    RequestRedraw();
}

Colour Plot::SeriesColour(int series) const
{
    const Line& line = LineOf(series);
    const auto& palette = Theme::Of(App()).Series;
    // The palette repeats: with 8 colours, series 9 takes the entry at 1. A colour of the series'
    // own comes first.
    return line.Own.value_or(palette[static_cast<std::size_t>(series) % palette.size()]);
}

PlotRange Plot::View() const
{
    // Worked out at each call, by a walk over the series' bounds when the data is followed.
    // Reduce() therefore takes it once for a whole series.
    return Chosen.value_or(DataView());
}

void Plot::SetView(const PlotRange& range)
{
    // Unlike Move(), this throws on a range it can't show and does not emit ViewChanged.
    if (!Show(range)) {
        throw std::invalid_argument("Plot::SetView: the range is empty, inverted or not finite");
    }
    RequestRedraw();
}

void Plot::ResetView()
{
    // Chosen is cleared first, so that Arrange() sees the data's view. ViewChanged is left to the
    // callers: a double click and Home emit it themselves.
    Chosen.reset();
    Arrange();
    RequestRedraw();
}

bool Plot::FollowsData() const
{
    return !Chosen;
}

bool Plot::IsLegendVisible() const
{
    return LegendShown;
}

void Plot::SetLegendVisible(bool visible)
{
    LegendShown = visible;
    RequestRedraw();
}

bool Plot::IsGridVisible() const
{
    return GridShown;
}

void Plot::SetGridVisible(bool visible)
{
    GridShown = visible;
    RequestRedraw();
}

Rectangle Plot::DataArea() const
{
    const Rectangle& area = Area();
    const float padding = Theme::Of(App()).Padding;
    // The min and max keep the edges in order when the plot is smaller than its margins, leaving
    // an empty area rather than an inverted one. For a plot from 0, 0 to 400, 300 with margins of
    // 50 and 30 and a padding of 6, the result is 50, 6, 394, 270.
    const float left = std::min(area.Right, area.Left + LeftMargin);
    const float bottom = std::max(area.Top, area.Bottom - BottomMargin);
    return {left, std::min(bottom, area.Top + padding), std::max(left, area.Right - padding), bottom};
}

const Implementation::AxisTicks& Plot::XTicks() const
{
    return Across;
}

const Implementation::AxisTicks& Plot::YTicks() const
{
    return Down;
}

std::optional<Plot::Hit> Plot::PointerValue() const
{
    return UnderPointer;
}

Point Plot::ToScreen(PlotPoint point) const
{
    return Mapping(DataArea(), View()).ToScreen(point);
}

PlotPoint Plot::FromScreen(float x, float y) const
{
    const Rectangle area = DataArea();
    const PlotRange view = View();
    // An empty data area would divide by zero, so the sides have a tiny least size. Otherwise this
    // is the inverse of Mapping::ToScreen().
    const double width = std::max(1e-6f, area.Right - area.Left);
    const double height = std::max(1e-6f, area.Bottom - area.Top);
    return {view.XMin + (x - area.Left) / width * (view.XMax - view.XMin),
            view.YMin + (area.Bottom - y) / height * (view.YMax - view.YMin)};
}

std::size_t Plot::DrawnVertices() const
{
    // The sum over all series of the last DrawData().
    return VerticesDrawn;
}

void Plot::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::Chart;
    for (int series = 0; series < SeriesCount(); ++series) {
        about.Description += (series == 0 ? "" : ", ") + Series(series).Name();
    }
}

SizeHint Plot::Hint() const
{
    const float line = std::round(Theme::Of(App()).Font.LineHeight());
    const float infinity = std::numeric_limits<float>::infinity();
    // Sized in lines of text: at a line of 16, the first two sizes are 160 by 80 and 480 by 240,
    // and the last has no bound.
    return {{10 * line, 5 * line}, {30 * line, 15 * line}, {infinity, infinity}};
}

bool Plot::EmitsSignal(std::string_view name) const
{
    return name == ViewChanged || GraphicObject::EmitsSignal(name);
}

void Plot::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, false, false);
    // Just the axes and the focus frame are drawn here; the field, grid, lines and legend come
    // from the child canvas through DrawData().
    DrawAxes(theme);
    Look::DrawFocus(theme, state, Area());
}

// A press starts a pan, or a second one soon after resets the view.
bool Plot::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || !Implementation::Contains(DataArea(), event.X, event.Y)) {
        return false;
    }
    const clock_t now = App().Now();
    // DragFrom still holds the place of the previous press here, as it is set further down.
    const bool near =
        std::abs(event.X - DragFrom.X) <= DoubleClickDistance && std::abs(event.Y - DragFrom.Y) <= DoubleClickDistance;
    if (Pressed && near && now - LastPress <= DoubleClickMilliseconds) {
        // Forgetting the press makes a third quick press start a new pan instead of resetting
        // again.
        Pressed = false;
        Dragging = false;
        ResetView();
        Emit(ViewChanged);
        return true;
    }
    Pressed = true;
    LastPress = now;
    Dragging = true;
    DragFrom = {event.X, event.Y};
    // The spans and the data point under the pointer are fixed for the whole drag. Each move is
    // worked out from them and not from the move before, so rounding errors don't add up.
    DragView = View();
    Grabbed = FromScreen(event.X, event.Y);
    return true;
}

bool Plot::HandlePointerMove(const PointerEvent& event)
{
    // A drag counts while the plot holds the pointer grab; without it the move is treated as
    // hovering.
    if (Dragging && App().PointerGrab() == this) {
        MoveKeeping(Grabbed, {event.X, event.Y}, DragView.XMax - DragView.XMin, DragView.YMax - DragView.YMin);
        return true;
    }
    FindPointerValue(event.X, event.Y);
    return false;
}

bool Plot::HandlePointerRelease(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || !Dragging) {
        return false;
    }
    Dragging = false;
    return true;
}

void Plot::HandlePointerCancel()
{
    // The view stays where the drag had brought it.
    Dragging = false;
}

void Plot::HandlePointerLeave()
{
    // PointerAt goes too, so that scrolling is refused and new data no longer looks for a point
    // here.
    PointerAt.reset();
    UnderPointer.reset();
    Readout.reset();
    RequestRedraw();
}

bool Plot::HandlePointerScroll(const ScrollEvent& event)
{
    const float notches = Implementation::NotchCounter::Notches(event);
    // PointerAt is set while the pointer is over the data area. There a scroll without a usable
    // amount is still taken as handled; elsewhere it is passed on.
    if (!std::isfinite(notches) || notches == 0 || !PointerAt) {
        return PointerAt.has_value();
    }
    // Bounds one event to a factor of about 9.3 either way. Two notches give 1.5625, and negative
    // ones a factor below 1, which zooms out.
    const double bounded = std::clamp(static_cast<double>(notches), -10.0, 10.0);
    Zoom(std::pow(ZoomStep, bounded), *PointerAt);
    return true;
}

bool Plot::HandleKeyPress(const KeyEvent& event)
{
    const PlotRange view = View();
    const double width = view.XMax - view.XMin;
    const double height = view.YMax - view.YMin;
    const PlotPoint middle{(view.XMin + view.XMax) / 2, (view.YMin + view.YMax) / 2};
    // Zooms about the middle of the view: with a span from 0 to 10, Page Up gives a half width of
    // 4, so 1 to 9.
    const auto zoom = [&](double factor) {
        const double halfWidth = width / factor / 2;
        const double halfHeight = height / factor / 2;
        Move({middle.X - halfWidth, middle.X + halfWidth, middle.Y - halfHeight, middle.Y + halfHeight});
    };
    switch (event.Key) {
    case Keys::Left:
        Pan(-width * KeyPan, 0);
        return true;
    case Keys::Right:
        Pan(width * KeyPan, 0);
        return true;
    case Keys::Up:
        Pan(0, height * KeyPan);
        return true;
    case Keys::Down:
        Pan(0, -height * KeyPan);
        return true;
    case Keys::PageUp:
        zoom(ZoomStep);
        return true;
    case Keys::PageDown:
        zoom(1 / ZoomStep);
        return true;
    case Keys::Home:
        ResetView();
        Emit(ViewChanged);
        return true;
    default:
        return false;
    }
}

void Plot::HandleFocus(bool)
{
    RequestRedraw();
}

bool Plot::AcceptsFocus() const
{
    return true;
}

void Plot::HandleAreaChange()
{
    Arrange();
}

void Plot::HandleThemeChange()
{
    // The kept texts were laid out in the old font. They have to go before Arrange(), which
    // measures the labels through TextFor().
    Texts.clear();
    Readout.reset();
    Arrange();
}

Plot::Canvas::Canvas(Plot& owner) : GraphicObject(Implementation::Unplaced(), 0, owner), Owner(owner)
{
}

void Plot::Canvas::Draw()
{
    // The canvas keeps no drawing state of its own; the plot draws on its behalf.
    Owner.DrawData();
}

Plot::Line& Plot::LineOf(int series)
{
    // A number out of range throws std::out_of_range. A negative one does too, since the cast
    // makes it huge.
    return Lines.at(static_cast<std::size_t>(series));
}

const Plot::Line& Plot::LineOf(int series) const
{
    return Lines.at(static_cast<std::size_t>(series));
}

PlotRange Plot::DataView() const
{
    std::optional<PlotRange> covered;
    for (const Line& line : Lines) {
        const std::optional<PlotRange> bounds = line.Points->Bounds();
        if (!bounds) {
            continue;
        }
        covered = !covered ? *bounds
                           : PlotRange{std::min(covered->XMin, bounds->XMin), std::max(covered->XMax, bounds->XMax),
                                       std::min(covered->YMin, bounds->YMin), std::max(covered->YMax, bounds->YMax)};
    }
    // Without bounds from any series the view is 0 to 1 both ways. The spans are widened before
    // the margin is taken, so a flat line gets a margin too.
    PlotRange view = covered.value_or(PlotRange{0, 1, 0, 1});
    Widen(view.XMin, view.XMax);
    Widen(view.YMin, view.YMax);
    const double margin = (view.YMax - view.YMin) * DataMargin;
    // The margin is for y alone: values from 0 to 10 show as -0.5 to 10.5, while x runs from edge
    // to edge.
    return {view.XMin, view.XMax, view.YMin - margin, view.YMax + margin};
}

// The y labels' widest decides the left margin, which decides the width
// that the x ticks share: two rounds settle it.
void Plot::Arrange()
{
    const Theme& theme = Theme::Of(App());
    const float line = std::round(theme.Font.LineHeight());
    const PlotRange view = View();
    // Set before the rounds, because DataArea() reads it and the number of y ticks depends on the
    // height that remains.
    BottomMargin = std::ceil(line + 2 * theme.Padding);
    for (int round = 0; round < 2; ++round) {
        // The first round still works with the left margin of the last arrangement, the second
        // with the one just measured.
        const Rectangle area = DataArea();
        Across = Implementation::AxisTicks::Between(view.XMin, view.XMax,
                                                    TicksAlong(area.Right - area.Left, XTickLines * line));
        Down = Implementation::AxisTicks::Between(view.YMin, view.YMax,
                                                  TicksAlong(area.Bottom - area.Top, YTickLines * line));
        float widest = 0;
        for (const double value : Down.Values) {
            widest = std::max(widest, TextFor(Down.Label(value)).Layout.Width());
        }
        LeftMargin = std::ceil(widest + 2 * theme.Padding);
    }
    const Rectangle area = DataArea();
    // The canvas is given an area only when it differs, so panning with unchanged margins doesn't
    // place it again.
    if (area.Left != Data.Area().Left || area.Top != Data.Area().Top || area.Right != Data.Area().Right ||
        area.Bottom != Data.Area().Bottom) {
        Data.SetArea(area);
    }
}

Plot::Text& Plot::TextFor(const std::string& text)
{
    const auto found = Texts.find(text);
    if (found != Texts.end()) {
        return found->second;
    }
    if (Texts.size() >= KeptTexts) {
        // Everything goes at once, so a reference returned earlier may dangle after the next call.
        // Callers finish with one text before they ask for another.
        Texts.clear();
    }
    return Texts.emplace(text, Text{TextLayout(Theme::Of(App()).Font, text), TextPainter()}).first->second;
}

// New points move a view that follows the data, and what lies under the
// pointer.
void Plot::DataChanged()
{
    if (FollowsData()) {
        Arrange();
    }
    // FindPointerValue() drops the readout only when the series or index under the pointer
    // changes. After a clear and an append the same index can hold another value, so it is dropped
    // here in any case.
    Readout.reset();
    if (PointerAt) {
        // The coordinates are passed by value, which matters because the call resets PointerAt
        // before it uses them.
        FindPointerValue(PointerAt->X, PointerAt->Y);
    }
    RequestRedraw();
}

// Takes a view the user chose and tells of it.
void Plot::Move(PlotRange range)
{
    // A range that can't be shown leaves the view alone and emits nothing, for example when
    // zooming in has made the two ends equal.
    if (!Show(range)) {
        return;
    }
    Moved();
}

bool Plot::Show(const PlotRange& range)
{
    // Infinite ends could pass the comparisons, so they are checked apart. Nothing is stored until
    // the range has passed, which keeps the spans of Chosen above zero.
    if (!IsFinite(range) || !(range.XMax > range.XMin) || !(range.YMax > range.YMin)) {
        return false;
    }
    // Stored before Arrange(), which takes its ticks from View().
    Chosen = range;
    Arrange();
    return true;
}

void Plot::Moved()
{
    if (PointerAt) {
        // The pointer stayed where it was, but another point may lie under it now.
        FindPointerValue(PointerAt->X, PointerAt->Y);
    }
    RequestRedraw();
    Emit(ViewChanged);
}

// A view of the spans given with the data point at on the screen's point:
// twice, so that the margins that the new labels need are counted too.
void Plot::MoveKeeping(PlotPoint at, Point screen, double spanX, double spanY)
{
    for (int round = 0; round < 2; ++round) {
        const Rectangle area = DataArea();
        const double width = std::max(1.0f, area.Right - area.Left);
        const double height = std::max(1.0f, area.Bottom - area.Top);
        // The pointer's share of the width is taken off the point's value. With a pointer 100 into
        // a width of 400, a point at 2.5 and a span of 8, the view starts at 2.5 - 0.25 * 8 = 0.5
        // and ends at 8.5.
        const double left = at.X - (screen.X - area.Left) / width * spanX;
        const double bottom = at.Y - (area.Bottom - screen.Y) / height * spanY;
        if (!Show({left, left + spanX, bottom, bottom + spanY})) {
            return;
        }
    }
    Moved();
}

void Plot::Zoom(double factor, Point screen)
{
    const PlotRange view = View();
    // FromScreen() is evaluated under the old view, so it is the point now under the pointer that
    // stays in place. Dividing the spans makes a factor above 1 zoom in.
    MoveKeeping(FromScreen(screen.X, screen.Y), screen, (view.XMax - view.XMin) / factor,
                (view.YMax - view.YMin) / factor);
}

void Plot::Pan(double dx, double dy)
{
    const PlotRange view = View();
    Move({view.XMin + dx, view.XMax + dx, view.YMin + dy, view.YMax + dy});
}

// The point of any series nearest the pointer on the screen, within reach:
// in each series the points nearest in x, found by a search when x never
// decreases, by a walk otherwise.
void Plot::FindPointerValue(float x, float y)
{
    // Kept from before the reset below, so that changed() can tell whether the laid-out readout
    // still fits.
    const std::optional<Hit> before = UnderPointer;
    const auto changed = [&] {
        const bool same = before.has_value() == UnderPointer.has_value() &&
            (!before || (before->Series == UnderPointer->Series && before->Index == UnderPointer->Index));
        if (!same) {
            Readout.reset();
        }
        RequestRedraw();
    };
    UnderPointer.reset();
    PointerAt.reset();
    if (!Implementation::Contains(DataArea(), x, y)) {
        changed();
        return;
    }
    PointerAt = Point{x, y};
    const float reach = PointerReach * std::round(Theme::Of(App()).Font.LineHeight());
    // Distances are compared squared, which needs no square root. Starting from the reach means
    // that points farther away don't count.
    float nearest = reach * reach;
    const PlotPoint at = FromScreen(x, y);
    const auto consider = [&](int series, std::size_t index) {
        const PlotPoint point = Lines[static_cast<std::size_t>(series)].Points->At(index);
        const Point shown = ToScreen(point);
        const float distance = (shown.X - x) * (shown.X - x) + (shown.Y - y) * (shown.Y - y);
        // On a tie the later point wins, and so the later series, which is also the one drawn on
        // top.
        if (distance <= nearest) {
            nearest = distance;
            UnderPointer = Hit{series, index, point};
        }
    };
    for (int series = 0; series < SeriesCount(); ++series) {
        const Implementation::PlotSeries& points = *Lines[static_cast<std::size_t>(series)].Points;
        if (points.Size() == 0) {
            continue;
        }
        if (!points.IsSorted()) {
            for (std::size_t index = 0; index < points.Size(); ++index) {
                consider(series, index);
            }
            continue;
        }
        // The search may end past the last point, so it is held to the last index. For x values 0,
        // 1, 2, 3 and a pointer at 1.4, points 2 and 1 are considered.
        const std::size_t after = std::min(points.LowerBound(at.X), points.Size() - 1);
        consider(series, after);
        if (after > 0) {
            consider(series, after - 1);
        }
    }
    changed();
}

// The axes along the data area's left and bottom edges, with a tick and a
// label at each round number.
void Plot::DrawAxes(const Theme& theme)
{
    const Look::State state = Look::StateOf(*this, false, false);
    const Colour ink = Look::Ink(theme, state);
    const Rectangle area = DataArea();
    const float frame = theme.FrameWidth;
    const float tick = std::round(theme.Padding / 2);
    // Reaches a frame's width below the area, so that the two axes meet in a full corner.
    Painter::FillRectangle({area.Left - frame, area.Top, area.Left, area.Bottom + frame}, theme.Frame);
    Painter::FillRectangle({area.Left - frame, area.Bottom, area.Right, area.Bottom + frame}, theme.Frame);
    // A label centred on a tick at an end of the axis would stick out of
    // the plot, under its focus frame: it keeps inside.
    const Rectangle inside = Painter::Inset(Area(), 2 * frame);
    for (const double value : Across.Values) {
        // Just the x of the result is used, so any y will do. Rounding puts the tick on the same
        // place as its grid line in DrawGrid().
        const float x = std::round(ToScreen({value, 0}).X);
        Painter::FillRectangle({x, area.Bottom, x + frame, area.Bottom + tick}, theme.Frame);
        Text& label = TextFor(Across.Label(value));
        const float left = Within(x - label.Layout.Width() / 2, inside.Left, inside.Right - label.Layout.Width());
        label.Painter.Draw(App(), label.Layout, std::round(left), area.Bottom + tick, ink);
    }
    for (const double value : Down.Values) {
        const float y = std::round(ToScreen({0, value}).Y);
        Painter::FillRectangle({area.Left - tick, y, area.Left, y + frame}, theme.Frame);
        Text& label = TextFor(Down.Label(value));
        // Aligned to the right against the axis. LeftMargin is the widest label plus two paddings,
        // so one padding remains on the far side.
        const float left = area.Left - theme.Padding - label.Layout.Width();
        const float top = Within(y - label.Layout.Height() / 2, inside.Top, inside.Bottom - label.Layout.Height());
        label.Painter.Draw(App(), label.Layout, std::round(left), std::round(top), ink);
    }
}

void Plot::DrawData()
{
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, false, false);
    // The order here is the stacking order: field, grid, lines, legend and, on top, the value
    // under the pointer.
    Painter::FillRectangle(DataArea(), Look::Field(theme, state));
    if (GridShown) {
        DrawGrid(theme);
    }
    // DrawSeries() adds to this, so it starts from zero at each drawing.
    VerticesDrawn = 0;
    for (int series = 0; series < SeriesCount(); ++series) {
        DrawSeries(theme, series);
    }
    if (LegendShown && !Lines.empty()) {
        DrawLegend(theme);
    }
    DrawPointerValue(theme);
}

void Plot::DrawGrid(const Theme& theme)
{
    const Rectangle area = DataArea();
    // Halfway between base and frame colour, so that the grid stays weaker than the axes.
    const Colour grid = Mix(theme.Base, theme.Frame, 0.5f);
    for (const double value : Across.Values) {
        const float x = std::round(ToScreen({value, 0}).X);
        Painter::FillRectangle({x, area.Top, x + theme.FrameWidth, area.Bottom}, grid);
    }
    for (const double value : Down.Values) {
        const float y = std::round(ToScreen({0, value}).Y);
        Painter::FillRectangle({area.Left, y, area.Right, y + theme.FrameWidth}, grid);
    }
}

void Plot::DrawSeries(const Theme& theme, int series)
{
    const Implementation::PlotSeries& points = *Lines[static_cast<std::size_t>(series)].Points;
    if (points.Size() == 0) {
        return;
    }
    // Fills Vertices, which is shared by the series in turn: x and y alternate, hence the half
    // below. It must not change until glDrawArrays() has read it.
    Reduce(points, DataArea());
    const std::size_t vertices = Vertices.size() / 2;
    VerticesDrawn += vertices;
    const Colour colour = IsEnabled() ? SeriesColour(series) : theme.DisabledText;
    // Colour, line width and the vertex array's state are changed below; both stacks are popped in
    // reverse order so that other drawing finds them as before.
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // Line widths are in device pixels, so the content scale keeps lines equally thick on dense
    // screens.
    glLineWidth(std::max(1.0f, App().ContentScale()));
    glColor4ub(colour.Red, colour.Green, colour.Blue, colour.Alpha);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, Vertices.data());
    // A strip of a single vertex draws nothing, so a lone point is drawn as a point.
    glDrawArrays(vertices == 1 ? GL_POINTS : GL_LINE_STRIP, 0, static_cast<GLsizei>(vertices));
    glPopClientAttrib();
    glPopAttrib();
}

// The line as a strip: for a series whose x never decreases, per column of
// device pixels the first point in it, the least and greatest y, and the
// last (or the one point, where it is alone), with the points just outside
// the view on either side; for any other series, every point.
void Plot::Reduce(const Implementation::PlotSeries& points, const Rectangle& area)
{
    Vertices.clear();
    const auto put = [this](Point point) {
        Vertices.push_back(point.X);
        Vertices.push_back(point.Y);
    };
    if (!points.IsSorted()) {
        const Mapping map(area, View());
        for (std::size_t index = 0; index < points.Size(); ++index) {
            put(map.ToScreen(points.At(index)));
        }
        return;
    }
    const PlotRange view = View();
    const Mapping map(area, view);
    const auto toScreen = [&map](PlotPoint point) { return map.ToScreen(point); };
    const float scale = App().ContentScale();
    // An area 400 wide at a scale of 1.5 has 600 columns. At least one is kept, as the count
    // divides the span below.
    const double columns = std::clamp(std::ceil(static_cast<double>(area.Right - area.Left) * scale), 1.0, MostColumns);
    const double width = (view.XMax - view.XMin) / columns;
    std::size_t first = points.LowerBound(view.XMin);
    if (first > 0) {
        // The point before the view lets the line come in from the edge instead of starting at the
        // first visible point.
        put(toScreen(points.At(first - 1)));
    }
    for (double column = 0; column < columns && first < points.Size(); ++column) {
        // Columns without a point are passed over at once, from one before
        // the next point's, which rounding may have put a column on.
        column = std::max(column, std::floor((points.At(first).X - view.XMin) / width) - 1);
        // The skip above can go past the last column, when the next point lies beyond the view.
        if (!(column < columns)) {
            break;
        }
        const double end = view.XMin + width * (column + 1);
        // The last column ends at XMax itself, because the sum of the widths may miss it by a
        // rounding error.
        const std::size_t last = column + 1 >= columns ? points.LowerBound(view.XMax) : points.LowerBound(end);
        // An empty column, such as the one that the skip starts from: with columns 0.125 wide from
        // 0, a point at 5 is in column 40 and the walk resumes at 39.
        if (last <= first) {
            continue;
        }
        if (last - first == 1) {
            // A lone point keeps its exact x, so sparse data isn't shifted to the middle of its
            // column.
            put(toScreen(points.At(first)));
            first = last;
            continue;
        }
        // The middle of the column, turned back from device pixels: column 10 at a scale of 2 lies
        // 5.25 right of the edge.
        const float x = area.Left + (static_cast<float>(column) + 0.5f) / scale;
        const PlotPoint extent = points.YExtent(first, last);
        // The first and last y join the strip to the neighbouring columns, and the extent between
        // them, whose X and Y are both y values, draws the full height. A thousand points in a
        // column thus become 4 vertices.
        put({x, toScreen({0, points.At(first).Y}).Y});
        put({x, toScreen({0, extent.X}).Y});
        put({x, toScreen({0, extent.Y}).Y});
        put({x, toScreen({0, points.At(last - 1).Y}).Y});
        first = last;
    }
    if (first < points.Size()) {
        // The first point not taken by a column leads the line out of the view. When the view
        // follows the data, this is the point at XMax itself, which the last column leaves out.
        put(toScreen(points.At(first)));
    }
}

// At the top right, a sample of each line with its series' name.
void Plot::DrawLegend(const Theme& theme)
{
    const Look::State state = Look::StateOf(*this, false, false);
    const Rectangle area = DataArea();
    const float line = std::round(theme.Font.LineHeight());
    const float sample = SampleLines * line;
    float widest = 0;
    for (const Line& entry : Lines) {
        widest = std::max(widest, TextFor(entry.Points->Name()).Layout.Width());
    }
    // Three paddings: before the sample, between sample and name, and after the name. With a
    // padding of 6, a sample of 24 and a name of 50 the box is 92 wide.
    const float width = std::ceil(3 * theme.Padding + sample + widest);
    const float height = line * static_cast<float>(Lines.size()) + 2 * theme.Padding;
    const Rectangle box{area.Right - theme.Padding - width, area.Top + theme.Padding, area.Right - theme.Padding,
                        area.Top + theme.Padding + height};
    Painter::FillRectangle(box, Look::Field(theme, state));
    Painter::DrawFrame(box, theme.FrameWidth, theme.Frame);
    for (int series = 0; series < SeriesCount(); ++series) {
        const float top = box.Top + theme.Padding + line * static_cast<float>(series);
        const float middle = std::round(top + line / 2);
        const float left = box.Left + theme.Padding;
        const Colour colour = state.Enabled ? SeriesColour(series) : theme.DisabledText;
        // The sample is a bar of two frame widths around the middle of its row.
        Painter::FillRectangle({left, middle - theme.FrameWidth, left + sample, middle + theme.FrameWidth}, colour);
        Text& name = TextFor(Lines[static_cast<std::size_t>(series)].Points->Name());
        name.Painter.Draw(App(), name.Layout, left + sample + theme.Padding, top, Look::Ink(theme, state));
    }
}

// A dot on the point under the pointer, and its value at the top left.
void Plot::DrawPointerValue(const Theme& theme)
{
    if (!UnderPointer) {
        return;
    }
    const Look::State state = Look::StateOf(*this, false, false);
    // Worked out from the data point and not from the pointer, so the dot stays on its point when
    // the view moves.
    const Point at = ToScreen(UnderPointer->Point);
    const float dot = 2 * theme.Padding;
    Painter::FillEllipse(Painter::Centred(at, dot, dot),
                         state.Enabled ? SeriesColour(UnderPointer->Series) : theme.DisabledText);
    // Laid out when first drawn and then kept until the point, the data or the theme changes, or
    // the pointer leaves.
    if (!Readout) {
        const std::string value = Lines[static_cast<std::size_t>(UnderPointer->Series)].Points->Name() + ": " +
            Number(UnderPointer->Point.X) + ", " + Number(UnderPointer->Point.Y);
        Readout.emplace(Text{TextLayout(theme.Font, value), TextPainter()});
    }
    Text& shown = *Readout;
    const Rectangle area = DataArea();
    // The box starts one padding inside the area, so three paddings at its far edge leave one on
    // either side of the text.
    const Rectangle box{area.Left + theme.Padding, area.Top + theme.Padding,
                        area.Left + 3 * theme.Padding + std::ceil(shown.Layout.Width()),
                        area.Top + 3 * theme.Padding + std::ceil(shown.Layout.Height())};
    Painter::FillRectangle(box, Look::Field(theme, state));
    Painter::DrawFrame(box, theme.FrameWidth, theme.Frame);
    shown.Painter.Draw(App(), shown.Layout, box.Left + theme.Padding, box.Top + theme.Padding, Look::Ink(theme, state));
}

}  // namespace mox::GUI
