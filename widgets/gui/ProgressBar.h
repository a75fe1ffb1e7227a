#ifndef MOX_GUI_PROGRESSBAR_H
#define MOX_GUI_PROGRESSBAR_H

#include <gui/Caption.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>

#include <string>
#include <string_view>

namespace mox::GUI {

// A bar that fills from the left as a value goes from a minimum to a
// maximum, with the share it shows written over it ("42%") unless that is
// turned off. It takes no input and no focus.
//
// It emits "ValueChanged" (ValueChanged) with a null pointer whenever the
// value changes; callbacks read Value().
class MOX_GUI_API ProgressBar : public GraphicObject {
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

    // A line of text high with the padding, "100%" wide with it at least and
    // ten lines preferred; no taller.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;

protected:
    void Draw() override;

private:
    int CurrentValue = 0;
    int Lowest = 0;
    int Highest = 100;
    bool ShowsText = true;
    Implementation::Caption Shown;
};

}  // namespace mox::GUI

#endif
