#ifndef MOX_GUI_SCROLLBAR_H
#define MOX_GUI_SCROLLBAR_H

#include <gui/AccessibleInterfaces.h>
#include <gui/Export.h>
#include <gui/Orientation.h>
#include <gui/SlidingControl.h>

#include <string_view>

namespace mox::GUI {

struct Theme;

// A thumb on a track that shows which part of something longer is in view:
// the thumb is to the track as the visible length is to the whole, and it
// lies where the visible part lies. Dragging the thumb scrolls; a press on
// the track beside it scrolls one visible length towards the press. It
// takes no focus: its scroll area answers the keys and the wheel.
//
// It emits "ValueChanged" (ValueChanged) with a null pointer whenever the
// value changes; a callback may destroy it.
class MOX_GUI_API ScrollBar : public Implementation::SlidingControl, public AccessibleValue {
public:
    static constexpr char ValueChanged[] = "ValueChanged";

    ScrollBar(mox::GUI::Application& app, const Rectangle& area, unsigned plane, Orientation axis);
    ScrollBar(const Rectangle& area, unsigned plane, GraphicObject& parent, Orientation axis);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    ScrollBar(mox::GUI::Application& app, Orientation axis);
    ScrollBar(GraphicObject& parent, Orientation axis);

    // The whole length and the visible length, in pixels; the value is
    // clamped to the new maximum.
    void SetLengths(float whole, float visible);
    // How far the visible part starts from the whole's start, 0 to Maximum().
    float Value() const;
    float Maximum() const;
    float VisibleLength() const;
    // Clamped to 0 to Maximum(); a value that is not a number changes nothing.
    void SetValue(float value);

    Orientation Axis() const;
    // Where the thumb is drawn: at least a line of the theme's text long.
    Rectangle ThumbArea() const;

    // How thick a bar is drawn in the theme: twice its padding.
    static float Thickness(const Theme& theme);
    // Its thickness across, and three lines of text long at least.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;
    // A scroll bar whose value, from 0 to Maximum(), assistive technologies
    // may set as SetValue does.
    void Describe(AccessibleDescription& about) const override;
    Range AccessibleRange() const override;
    bool SetAccessibleValue(double value) override;

protected:
    void Draw() override;
    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandlePointerMove(const PointerEvent& event) override;

private:
    float TrackLength() const;
    float Along(float x, float y) const;
    float ThumbLength(const Theme& theme) const;
    float ThumbStart(const Theme& theme) const;
    Rectangle ThumbAreaIn(const Theme& theme) const;

    Orientation Direction;
    float WholeLength = 0;
    float ShownLength = 0;
    float Offset = 0;
};

}  // namespace mox::GUI

#endif
