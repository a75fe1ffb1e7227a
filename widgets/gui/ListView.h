#ifndef MOX_GUI_LISTVIEW_H
#define MOX_GUI_LISTVIEW_H

#include <gui/Export.h>
#include <gui/ListModel.h>
#include <gui/RowView.h>
#include <gui/StringListModel.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI {

// A list of rows over a ListModel, as Qt's QListView and GTK's GtkListView:
// a million rows cost what the rows in view cost (see RowView for the
// rows' widgets, the selection and the input).
//
//     mox::GUI::ListView list(app, {"Red", "Green", "Blue"});
//     list.Connect(mox::GUI::ListView::Clicked, [&] { std::cout << list.CurrentText() << '\n'; });
//
// Lifetime: the view observes its model and owns none but the string list
// it makes from strings. The model and the view may be destroyed in any
// order, also from a signal or a notice: a view whose model is gone shows
// no rows.
class MOX_GUI_API ListView : public Implementation::RowView, private ListModel::Observer {
public:
    // Over model, at an area on a plane, or, without them, placed by a
    // layout later: until then at an empty rectangle, on plane 0.
    ListView(mox::GUI::Application& app, const Rectangle& area, unsigned plane, ListModel& model);
    ListView(const Rectangle& area, unsigned plane, GraphicObject& parent, ListModel& model);
    ListView(mox::GUI::Application& app, ListModel& model);
    ListView(GraphicObject& parent, ListModel& model);
    // Over a StringListModel of its own, holding rows: ListView list(app,
    // {"Red", "Green"}).
    ListView(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::vector<std::string> rows);
    ListView(const Rectangle& area, unsigned plane, GraphicObject& parent, std::vector<std::string> rows);
    ListView(mox::GUI::Application& app, std::vector<std::string> rows);
    ListView(GraphicObject& parent, std::vector<std::string> rows);
    ~ListView() override;

    // The model shown; null once it is gone.
    ListModel* Model() const;
    // Shows another model, from its first row, with nothing selected; the
    // string list the view made, if any, goes.
    void SetModel(ListModel& model);

    std::string Text(std::size_t row) const override;

protected:
    std::size_t ModelRowCount() const override;

private:
    void Observe(ListModel& model);

    void RowsInserted(std::size_t first, std::size_t count) override;
    void RowsRemoved(std::size_t first, std::size_t count) override;
    void RowsChanged(std::size_t first, std::size_t count) override;
    void RowsReordered(const std::vector<std::size_t>& order) override;
    void ModelReset() override;
    void ModelDestroyed() override;

    std::unique_ptr<StringListModel> OwnRows;
    ListModel* Source = nullptr;
};

}  // namespace mox::GUI

#endif
