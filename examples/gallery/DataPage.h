#ifndef MOX_GUI_EXAMPLES_GALLERY_DATAPAGE_H
#define MOX_GUI_EXAMPLES_GALLERY_DATAPAGE_H

#include <gui/Layout.h>
#include <gui/ListView.h>
#include <gui/TabWidget.h>

#include <iosfwd>

namespace gallery {

constexpr int DataRows = 1000;

// The gallery's "Data" tab: a list of a thousand items. A click writes one
// line to log: "Clicked Item 3".
class DataPage {
public:
    DataPage(mox::GUI::TabWidget& tabs, std::ostream& log);
    DataPage(const DataPage&) = delete;
    DataPage& operator=(const DataPage&) = delete;

    // The page, and its widgets for the tests that find them on the screen.
    mox::GUI::GraphicObject& Page;
    mox::GUI::ListView Items;

private:
    std::ostream& Log;
    mox::GUI::Column Whole;
};

}  // namespace gallery

#endif
