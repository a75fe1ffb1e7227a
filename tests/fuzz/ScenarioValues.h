#ifndef MOX_GUI_TESTS_SCENARIOVALUES_H
#define MOX_GUI_TESTS_SCENARIOVALUES_H

#include "FuzzInput.h"
#include "WidgetScenario.h"

#include <gui/PlotSeries.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mox::GUI::Testing {

// What the kinds of nodes are.
bool IsWidget(Kind shape);
bool IsPopup(Kind shape);
bool IsObject(Kind shape);
// Holds widgets: a scroll area, a tab widget, a splitter, a group box, a dialog.
bool IsContainer(Kind shape);
bool IsView(Kind shape);
bool IsListModel(Kind shape);
bool IsTreeModel(Kind shape);
bool IsTableModel(Kind shape);
bool IsMenu(Kind shape);
bool IsAction(Kind shape);
// The signals that a widget of the kind emits.
std::vector<const char*> SignalsOf(Kind shape);

Deed ReadDeed(Reader& in);

// The values a scenario reads from its bytes: mostly ordinary ones, now and
// then the extremes, infinities and NaN.
// A coordinate of an event: mostly over the widgets.
float CoordinateFrom(std::uint8_t byte);
// A scroll position, a wheel turn, a length.
float AmountFrom(std::uint8_t byte);
int ValueFrom(std::uint8_t byte);
double DecimalFrom(std::uint8_t byte);
PlotPoint PointFrom(std::uint8_t x, std::uint8_t y);
// A finite rectangle in the window, or one degenerate.
Rect AreaFrom(std::uint8_t place, std::uint8_t shape);
// A row or an index: mostly small, now and then past any end.
std::size_t IndexFrom(std::uint8_t byte);
int SignedIndexFrom(std::uint8_t byte);

// Texts: captions, longer texts with right-to-left, combining and control
// characters, rows of a list, the parts a filter keeps, preedits.
std::string CaptionFrom(std::uint8_t byte);
std::string TextFrom(std::uint8_t byte);
std::vector<std::string> RowsFrom(std::uint8_t byte);
std::string PartFrom(std::uint8_t byte);
std::string PreeditFrom(std::uint8_t byte);
const char* ShortcutFrom(std::uint8_t byte);
int KeyFrom(std::uint8_t byte);
char32_t CodepointFrom(std::uint8_t byte);

}  // namespace mox::GUI::Testing

#endif
