#ifndef MOX_GUI_EXAMPLES_GALLERY_MOREPAGE_H
#define MOX_GUI_EXAMPLES_GALLERY_MOREPAGE_H

#include <gui/CheckBox.h>
#include <gui/DoubleSpinBox.h>
#include <gui/GroupBox.h>
#include <gui/Image.h>
#include <gui/Label.h>
#include <gui/Layout.h>
#include <gui/Plot.h>
#include <gui/SpinBox.h>
#include <gui/Splitter.h>
#include <gui/TabWidget.h>
#include <gui/Timer.h>

#include <iosfwd>

namespace gallery {

// How the sine of the "More" tab grows: points added at each tick of its
// timer, while the tab is shown.
constexpr int SinePointsPerTick = 100;
constexpr int SineTickMilliseconds = 40;

// The gallery's "More" tab: a spin box "Count" from 0 to 100, a double spin
// box "Scale" with the suffix "×", a group box "Options" whose check boxes
// show the plot's grid and legend, and a splitter between an image and a
// plot of a sine wave that a timer extends while the tab is shown, its last
// turns scrolling by until the user moves the view. Each
// signal writes one line to log: "ValueChanged Count 7", "ValueChanged
// Scale 1.25", "Toggled Grid 0", "SplitterMoved 180", "ViewChanged Plot".
class MorePage {
public:
    MorePage(mox::GUI::TabWidget& tabs, std::ostream& log);
    MorePage(const MorePage&) = delete;
    MorePage& operator=(const MorePage&) = delete;

    // The page, and its widgets for the tests that find them on the screen.
    mox::GUI::GraphicObject& Page;
    mox::GUI::Label CountLabel;
    mox::GUI::SpinBox Count;
    mox::GUI::Label ScaleLabel;
    mox::GUI::DoubleSpinBox Scale;
    mox::GUI::GroupBox Options;
    mox::GUI::CheckBox Grid;
    mox::GUI::CheckBox Legend;
    mox::GUI::Splitter Panes;
    mox::GUI::Image Picture;
    mox::GUI::Plot Wave;
    int Sine;
    mox::GUI::Timer Growing;

private:
    void BuildLayout();
    void Connect(mox::GUI::TabWidget& tabs);
    // Adds the sine's next points.
    void Grow();

    std::ostream& Log;
    int Index;
    int Samples = 0;
    // Whether the plot shows the last turns, as it does until the user
    // zooms, pans or resets it.
    bool Scrolling = true;
    mox::GUI::Column Whole;
    mox::GUI::Row Top;
    mox::GUI::Grid Numbers;
    mox::GUI::Column Checks;
};

}  // namespace gallery

#endif
