/*
 * Joins a model to the row machinery of RowView. Constructors and SetModel go through Observe,
 * which stores the model in Source and registers the view; from then on each notice is turned into
 * the matching row operation of the base. Text and the row count are read from Source on demand,
 * and a null Source reads as an empty list.
 */
#include <gui/ListView.h>

#include <utility>

namespace mox::GUI {

ListView::ListView(mox::GUI::Application& app, const Rectangle& area, unsigned plane, ListModel& model)
    : RowView(app, area, plane)
{
    Observe(model);
}

ListView::ListView(const Rectangle& area, unsigned plane, GraphicObject& parent, ListModel& model)
    : RowView(area, plane, parent)
{
    Observe(model);
}

ListView::ListView(mox::GUI::Application& app, ListModel& model)
    : ListView(app, Implementation::Unplaced<float>(), 0, model)
{
}

ListView::ListView(GraphicObject& parent, ListModel& model)
    : ListView(Implementation::Unplaced<float>(), 0, parent, model)
{
}

ListView::ListView(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::vector<std::string> rows)
    : RowView(app, area, plane),
      OwnRows(std::make_unique<StringListModel>(std::move(rows)))
{
    Observe(*OwnRows);
}

ListView::ListView(const Rectangle& area, unsigned plane, GraphicObject& parent, std::vector<std::string> rows)
    : RowView(area, plane, parent),
      OwnRows(std::make_unique<StringListModel>(std::move(rows)))
{
    Observe(*OwnRows);
}

ListView::ListView(mox::GUI::Application& app, std::vector<std::string> rows)
    : ListView(app, Implementation::Unplaced<float>(), 0, std::move(rows))
{
}

ListView::ListView(GraphicObject& parent, std::vector<std::string> rows)
    : ListView(Implementation::Unplaced<float>(), 0, parent, std::move(rows))
{
}

ListView::~ListView()
{
    // Source is null if the model went first. A string list of the view's own is destroyed after
    // this body, when the view no longer observes it.
    if (Source != nullptr) {
        Source->RemoveObserver(*this);
    }
}

ListModel* ListView::Model() const
{
    return Source;
}

void ListView::SetModel(ListModel& model)
{
    if (&model == Source) {
        return;
    }
    // The view leaves the old model before its own string list is destroyed, so that no
    // ModelDestroyed arrives in the middle of the switch.
    if (Source != nullptr) {
        Source->RemoveObserver(*this);
        Source = nullptr;
    }
    if (OwnRows != nullptr && &model != OwnRows.get()) {
        OwnRows.reset();
    }
    Observe(model);
}

std::string ListView::Text(std::size_t row) const
{
    return Source != nullptr ? Source->Text(row) : std::string();
}

std::size_t ListView::ModelRowCount() const
{
    return Source != nullptr ? Source->RowCount() : 0;
}

// Called from constructor bodies, as during RowView's constructor the virtual Text and
// ModelRowCount would not reach this class yet. Source is set before the reset.
void ListView::Observe(ListModel& model)
{
    Source = &model;
    model.AddObserver(*this);
    ResetRows();
}

void ListView::RowsInserted(std::size_t first, std::size_t count)
{
    InsertRows(first, count);
}

void ListView::RowsRemoved(std::size_t first, std::size_t count)
{
    RemoveRows(first, count);
}

void ListView::RowsChanged(std::size_t first, std::size_t count)
{
    ChangeRows(first, count);
}

void ListView::RowsReordered(const std::vector<std::size_t>& order)
{
    ReorderRows(order);
}

void ListView::ModelReset()
{
    ResetRows();
}

void ListView::ModelDestroyed()
{
    // Cleared first, so that during the reset the row count is 0 and the dying model is asked
    // nothing.
    Source = nullptr;
    ResetRows();
}

}  // namespace mox::GUI
