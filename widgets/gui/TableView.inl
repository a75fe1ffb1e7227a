#ifndef MOX_GUI_TABLEVIEW_INL
#define MOX_GUI_TABLEVIEW_INL

#include <utility>

namespace mox::GUI {

template <class Widget, class Make, class Bind>
void TableView::SetCellFactory(std::size_t column, Make make, Bind bind)
{
    SetCellFactory(column, FactoryOf<Widget>(std::move(make), std::move(bind)));
}

}  // namespace mox::GUI

#endif
