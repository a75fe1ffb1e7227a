#ifndef MOX_GUI_PLOT_H
#define MOX_GUI_PLOT_H

#include <gui/Colour.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/Painter.h>
#include <gui/PlotSeries.h>
#include <gui/PlotTicks.h>
#include <gui/TextLayout.h>
#include <gui/TextPainter.h>

#include <cstddef>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

struct Theme;

// Line series of (x, y) points over two axes, as plotting libraries draw
// them: ticks on round numbers (1, 2 or 5 times a power of ten) with their
// labels and a grid, a legend of the series' names, and the point nearest
// the pointer marked with its value. The view follows the data (all of it,
// with a margin above and below) until the user moves it: the wheel zooms
// round the pointer, a drag pans, a double click goes back to following
// the data; with the focus, the arrows pan by a tenth, Page Up and Page
// Down zoom, and Home follows the data again.
//
// A series whose x never decreases (samples in time) is drawn from the
// least and greatest y of the points in each column of device pixels, with
// the first and last of them, so that a million points cost a few thousand
// segments and no spike is lost; another series is drawn point by point.
// Appending points costs each point a few summaries, however many points
// the series holds (see Implementation::PlotSeries). A frame that changes
// nothing allocates nothing.
//
// It emits "ViewChanged" (ViewChanged) with a null pointer when the user
// zooms, pans or goes back to following the data; callbacks read View().
// A callback may destroy the plot.
class MOX_GUI_API Plot : public GraphicObject {
public:
    static constexpr char ViewChanged[] = "ViewChanged";

    // A point of a series, as the plot shows it under the pointer.
    struct Hit {
        int Series;
        std::size_t Index;
        PlotPoint Point;
    };

    Plot(mox::GUI::Application& app, const Rectangle& area, unsigned plane);
    Plot(const Rectangle& area, unsigned plane, GraphicObject& parent);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit Plot(mox::GUI::Application& app);
    explicit Plot(GraphicObject& parent);
    ~Plot() override;

    // A series named for the legend, in the theme's next series colour;
    // returns its index.
    int AddSeries(std::string name);
    int SeriesCount() const;
    // Throw std::out_of_range for a series that does not exist.
    const Implementation::PlotSeries& Series(int series) const;
    // Points that are not finite are left out.
    void Append(int series, PlotPoint point);
    void Append(int series, const std::vector<PlotPoint>& points);
    void ClearSeries(int series);
    // A colour of the series' own, in place of the theme's.
    void SetSeriesColour(int series, Colour colour);
    Colour SeriesColour(int series) const;

    // What the plot shows.
    PlotRange View() const;
    // Shows range, which then stays as the data grow; a range that is
    // empty, inverted or not finite throws std::invalid_argument.
    void SetView(const PlotRange& range);
    // Follows the data again.
    void ResetView();
    bool FollowsData() const;
    bool IsLegendVisible() const;
    void SetLegendVisible(bool visible);
    bool IsGridVisible() const;
    void SetGridVisible(bool visible);

    // Where the data are drawn: inside the axes.
    Rectangle DataArea() const;
    // The ticks of the view at the plot's size.
    const Implementation::AxisTicks& XTicks() const;
    const Implementation::AxisTicks& YTicks() const;
    // The point marked under the pointer, if any.
    std::optional<Hit> PointerValue() const;
    // Where a point of the data lies in the plot's coordinates.
    Point ToScreen(PlotPoint point) const;
    PlotPoint FromScreen(float x, float y) const;
    // How many vertices the last frame sent for the series' lines.
    std::size_t DrawnVertices() const;

    // Preferred: 30 lines of text wide, 15 high; at least a third of that.
    // A chart, named by the name the program gives it, described by its
    // series' names.
    void Describe(AccessibleDescription& about) const override;
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;

protected:
    void Draw() override;
    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandlePointerMove(const PointerEvent& event) override;
    bool HandlePointerRelease(const PointerEvent& event) override;
    void HandlePointerCancel() override;
    void HandlePointerLeave() override;
    bool HandlePointerScroll(const ScrollEvent& event) override;
    bool HandleKeyPress(const KeyEvent& event) override;
    void HandleFocus(bool gained) override;
    bool AcceptsFocus() const override;
    void HandleAreaChange() override;
    void HandleThemeChange() override;

private:
    // The data area, clipped to itself by the pass: the grid, the lines,
    // the legend and the value under the pointer.
    class Canvas : public GraphicObject {
    public:
        explicit Canvas(Plot& owner);

    protected:
        void Draw() override;

    private:
        Plot& Owner;
    };

    // A text drawn at every frame: laid out once, drawn by its own painter.
    struct Text {
        TextLayout Layout;
        TextPainter Painter;
    };

    struct Line {
        std::unique_ptr<Implementation::PlotSeries> Points;
        std::optional<Colour> Own;
    };

    Line& LineOf(int series);
    const Line& LineOf(int series) const;
    // The view that following the data gives.
    PlotRange DataView() const;
    // Works out the ticks and the margins for the view and the size, and
    // places the canvas.
    void Arrange();
    Text& TextFor(const std::string& text);
    void DataChanged();
    void Move(PlotRange range);
    // Takes range as the view, unless it is empty, inverted or not finite.
    bool Show(const PlotRange& range);
    void Moved();
    void MoveKeeping(PlotPoint at, Point screen, double spanX, double spanY);
    // Zooms by factor round the point of the screen, which stays over the
    // same point of the data.
    void Zoom(double factor, Point screen);
    void Pan(double dx, double dy);
    void FindPointerValue(float x, float y);

    void DrawAxes(const Theme& theme);
    void DrawData();
    void DrawGrid(const Theme& theme);
    void DrawSeries(const Theme& theme, int series);
    void Reduce(const Implementation::PlotSeries& points, const Rectangle& area);
    void DrawLegend(const Theme& theme);
    void DrawPointerValue(const Theme& theme);

    Canvas Data;
    std::vector<Line> Lines;
    std::optional<PlotRange> Chosen;
    Implementation::AxisTicks Across;
    Implementation::AxisTicks Down;
    float LeftMargin = 0;
    float BottomMargin = 0;
    bool LegendShown = true;
    bool GridShown = true;
    // The labels of the axes and the legend, laid out once each.
    std::map<std::string, Text> Texts;
    // The value under the pointer, laid out when it changes.
    std::optional<Text> Readout;
    // The vertices of the last line drawn, kept to spare allocations.
    std::vector<float> Vertices;
    std::size_t VerticesDrawn = 0;
    std::optional<Hit> UnderPointer;
    std::optional<Point> PointerAt;
    bool Dragging = false;
    Point DragFrom{0, 0};
    PlotRange DragView{0, 1, 0, 1};
    // The point of the data that a drag holds under the pointer.
    PlotPoint Grabbed{0, 0};
    clock_t LastPress = 0;
    bool Pressed = false;
};

}  // namespace mox::GUI

#endif
