#ifndef MOX_GUI_PROGRESSBAR_H
#define MOX_GUI_PROGRESSBAR_H

#include <gui/AccessibleInterfaces.h>
#include <gui/Caption.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/Look.h>
#include <gui/Timer.h>

#include <string>
#include <string_view>

namespace mox::GUI {

struct Theme;

// A bar that fills from the left as a value goes from a minimum to a
// maximum, with the share it shows written over it ("42%") unless that is
// turned off. It takes no input and no focus.
//
// With the minimum equal to the maximum it is busy, as Qt's and GTK's bars
// are: it shows no share but a block that sweeps to and fro. A timer of
// the application redraws it only while passes draw it: at the first tick
// that finds no pass drew it since the tick before (hidden, scrolled out of
// view, no longer busy), the timer stops, so a window without a busy bar in
// view stays idle.
//
// It emits "ValueChanged" (ValueChanged) with a null pointer whenever the
// value changes; callbacks read Value().
//
// Assistive technologies see a progress bar with its value, which only the
// program sets, indeterminate while it is busy.
class MOX_GUI_API ProgressBar : public GraphicObject, public AccessibleValue {
public:
    static constexpr char ValueChanged[] = "ValueChanged";

    // A bar from 0 to 100, at 0, showing its text.
    ProgressBar(mox::GUI::Application& app, const Rectangle& area, unsigned plane);
    ProgressBar(const Rectangle& area, unsigned plane, GraphicObject& parent);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit ProgressBar(mox::GUI::Application& app);
    explicit ProgressBar(GraphicObject& parent);

    int Value() const;
    int Minimum() const;
    int Maximum() const;
    // The value, clamped into the range.
    void SetValue(int value);
    // A maximum below the minimum is raised to it; the value is clamped.
    void SetRange(int minimum, int maximum);
    // The value's share of the range in whole percent, rounded half up: 0
    // for an empty range.
    int Percent() const;
    // Percent() and "%": what the bar shows.
    std::string Text() const;
    bool IsTextVisible() const;
    void SetTextVisible(bool visible);
    // Whether the range is empty, so that the bar shows that something is
    // going on rather than how far it got.
    bool IsBusy() const;
    // Where the busy block is drawn, at the application's clock now.
    Rectangle BusyBlock() const;

    // A line of text high with the padding, "100%" wide with it at least and
    // ten lines preferred; no taller.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;
    void Describe(AccessibleDescription& about) const override;
    Range AccessibleRange() const override;
    bool SetAccessibleValue(double value) override;

protected:
    void Draw() override;

private:
    void DrawShare(const Theme& theme, const Look::State& state, const Rectangle& inside);
    // Keeps the busy block moving while passes draw it.
    void KeepPulsing();
    void Pulse();

    int CurrentValue = 0;
    int Lowest = 0;
    int Highest = 100;
    bool ShowsText = true;
    Implementation::Caption Shown;
    Timer Pulsing;
    bool DrawnSincePulse = false;
};

}  // namespace mox::GUI

#endif
