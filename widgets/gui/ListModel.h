#ifndef MOX_GUI_LISTMODEL_H
#define MOX_GUI_LISTMODEL_H

#include <gui/Export.h>
#include <gui/ObserverList.h>

#include <cstddef>
#include <string>
#include <vector>

namespace mox::GUI {

// Rows of data for the views, in the shape Qt's QAbstractListModel and GTK's
// GListModel share: a count, the text of each row, asked for only when a
// view needs it, and notices of what changed, which a model sends after each
// change to every observer (the views that show it).
//
// Lifetime: a model and its observers may be destroyed in any order, also
// from inside a notice: a view stops observing when it is destroyed, and a
// model tells its observers (ModelDestroyed) when it is.
class MOX_GUI_API ListModel {
public:
    // What a view hears of its model. Each notice comes after the change, so
    // that the model already answers with the new rows. A notice may do
    // anything, destroying the model or the observer too.
    class Observer {
    public:
        // count rows now stand at first..first + count - 1; those that stood
        // there and after moved down by count.
        virtual void RowsInserted(std::size_t first, std::size_t count) = 0;
        // The rows that stood at first..first + count - 1 are gone; those
        // after moved up by count.
        virtual void RowsRemoved(std::size_t first, std::size_t count) = 0;
        // The data of those rows changed; they are the same items.
        virtual void RowsChanged(std::size_t first, std::size_t count) = 0;
        // The same rows in another order (a sort): the row that stood at r
        // now stands at order[r].
        virtual void RowsReordered(const std::vector<std::size_t>& order) = 0;
        // Everything may have changed: the rows are new.
        virtual void ModelReset() = 0;
        // The model is being destroyed: ask it nothing more.
        virtual void ModelDestroyed() = 0;

    protected:
        ~Observer() = default;
    };

    ListModel() = default;
    virtual ~ListModel();
    ListModel(const ListModel&) = delete;
    ListModel& operator=(const ListModel&) = delete;

    virtual std::size_t RowCount() const = 0;
    // The text a view shows for the row, row < RowCount().
    virtual std::string Text(std::size_t row) const = 0;

    // An observer added twice hears each notice once.
    void AddObserver(Observer& observer);
    // Also from inside a notice: the observer hears nothing more of it.
    void RemoveObserver(Observer& observer);

protected:
    // For the derived models, after each change: the observers that were
    // there when the notice started hear it, in the order they came.
    void NotifyRowsInserted(std::size_t first, std::size_t count);
    void NotifyRowsRemoved(std::size_t first, std::size_t count);
    void NotifyRowsChanged(std::size_t first, std::size_t count);
    void NotifyRowsReordered(const std::vector<std::size_t>& order);
    void NotifyModelReset();

private:
    Implementation::ObserverList<Observer> Observers;
};

}  // namespace mox::GUI

#endif
