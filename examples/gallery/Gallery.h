#ifndef MOX_GUI_EXAMPLES_GALLERY_GALLERY_H
#define MOX_GUI_EXAMPLES_GALLERY_GALLERY_H

#include <gallery/DataPage.h>
#include <gallery/Menus.h>
#include <gallery/MorePage.h>
#include <gui/Application.h>
#include <gui/CheckBox.h>
#include <gui/ComboBox.h>
#include <gui/Label.h>
#include <gui/Layout.h>
#include <gui/ProgressBar.h>
#include <gui/PushButton.h>
#include <gui/RadioButton.h>
#include <gui/ScrollArea.h>
#include <gui/Slider.h>
#include <gui/TabWidget.h>
#include <gui/TextField.h>

#include <iosfwd>
#include <memory>
#include <vector>

namespace gallery {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int ListRows = 1000;
constexpr int StartValue = 50;

// The window's layout: its column, telling of each new size it places the
// window's contents at ("layout 640x480").
class LoggedLayout {
public:
    LoggedLayout(mox::GUI::Column& whole, std::ostream& log);

    void Apply(const mox::GUI::Rectangle& area);

private:
    mox::GUI::Column& Whole;
    std::ostream& Log;
    long LoggedWidth = 0;
    long LoggedHeight = 0;
};

// Every widget of the toolkit under a menu bar (Menus), on three tabs.
// "Basics", laid out by rows, a column and a grid: a name field with its
// label, two push buttons ("OK" with the tooltip "Accept the name"), check
// boxes, three radio buttons, a slider that a progress bar and a label
// follow, a scroll area with a thousand rows, and the combo box "Size";
// "Data" (DataPage) and "More" (MorePage). The light theme first; the
// "Dark theme" check box and View ▸ Theme switch it. Each signal writes one
// line to log, such as "Clicked OK", "Toggled Remember me 1",
// "ValueChanged 70", "TextChanged hello", "Scrolled 120",
// "CurrentChanged 2 More", "CurrentChanged 2 Large", "Triggered Quit" or
// "Finished About OK".
class Gallery {
public:
    Gallery(mox::GUI::Application& app, std::ostream& log);
    Gallery(const Gallery&) = delete;
    Gallery& operator=(const Gallery&) = delete;

    // The layout of the whole window.
    LoggedLayout& Page() { return Logged; }

    // The widgets, for the tests that find them on the screen.
    mox::GUI::TabWidget Tabs;
    mox::GUI::GraphicObject& Basics;
    mox::GUI::Label NameLabel;
    mox::GUI::TextField Name;
    mox::GUI::PushButton Ok;
    mox::GUI::PushButton Cancel;
    mox::GUI::CheckBox Remember;
    mox::GUI::RadioButton Small;
    mox::GUI::RadioButton Medium;
    mox::GUI::RadioButton Large;
    mox::GUI::Slider Amount;
    mox::GUI::ProgressBar Progress;
    mox::GUI::Label Percent;
    mox::GUI::ScrollArea List;
    mox::GUI::CheckBox Dark;
    mox::GUI::Label SizeLabel;
    mox::GUI::ComboBox Size;
    DataPage Data;
    MorePage More;
    gallery::Menus Menus;

private:
    void BuildLayout();
    void BuildList();
    void Connect(mox::GUI::Application& app);

    std::ostream& Log;
    std::vector<std::unique_ptr<mox::GUI::Label>> Rows;
    mox::GUI::Column Window;
    mox::GUI::Column Body;
    mox::GUI::Column Whole;
    mox::GUI::Grid Form;
    mox::GUI::Row Buttons;
    mox::GUI::Row Sizes;
    mox::GUI::Row Values;
    mox::GUI::Row Footer;
    mox::GUI::Column Lines;
    LoggedLayout Logged{Window, Log};
};

}  // namespace gallery

#endif
