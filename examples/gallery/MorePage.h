#ifndef MOX_GUI_EXAMPLES_GALLERY_MOREPAGE_H
#define MOX_GUI_EXAMPLES_GALLERY_MOREPAGE_H

#include <gui/DoubleSpinBox.h>
#include <gui/Label.h>
#include <gui/Layout.h>
#include <gui/SpinBox.h>
#include <gui/TabWidget.h>

#include <iosfwd>

namespace gallery {

// The gallery's "More" tab: a spin box "Count" from 0 to 100 and a double
// spin box "Scale" with the suffix "×". Each signal writes one line to log:
// "ValueChanged Count 7", "ValueChanged Scale 1.50".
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

private:
    void BuildLayout();
    void Connect();

    std::ostream& Log;
    mox::GUI::Column Whole;
    mox::GUI::Row NumbersRow;
    mox::GUI::Grid Numbers;
};

}  // namespace gallery

#endif
