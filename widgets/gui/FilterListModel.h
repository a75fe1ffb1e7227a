#ifndef MOX_GUI_FILTERLISTMODEL_H
#define MOX_GUI_FILTERLISTMODEL_H

#include <gui/Export.h>
#include <gui/ListModel.h>
#include <gui/TextMatch.h>
#include <gui/Timer.h>
#include <gui/Utilities.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mox::GUI {

class Application;

// The rows of another list whose text holds a part, regardless of case, as
// GTK's GtkFilterListModel with a GtkStringFilter and Qt's
// QSortFilterProxyModel with a fixed string: a view over it shows the rows
// that match, and follows the source's changes.
//
// A new filter tells the views what changed as rows removed and inserted,
// so that their selection stays on the rows that still match; a change of
// more than a few dozen runs of rows comes as a reset instead. A part that
// holds the last one (typing on) tests only the rows that matched it.
//
// With SetIncremental, a new filter is worked out in slices of a few
// milliseconds from the application's timers, between which the host
// handles input and draws: the views keep the rows of the last filter,
// scrolling and selecting, until the new one is complete, then change at
// once. Another filter meanwhile starts over.
//
// Lifetime: the source must outlive the model or tell it (ModelDestroyed:
// the model then has no rows). With SetIncremental, the application must
// outlive the model, or SetIncremental(nullptr) first.
class MOX_GUI_API FilterListModel : public ListModel, private ListModel::Observer {
public:
    explicit FilterListModel(ListModel& source);
    ~FilterListModel() override;

    std::size_t RowCount() const override;
    std::string Text(std::size_t row) const override;

    // Keeps the rows whose text holds part; an empty part keeps every row.
    void SetFilter(std::string part);
    const std::string& Filter() const;
    // Works out each new filter in slices of at most slice on app's timers;
    // null, as by default, works it out at once.
    void SetIncremental(Application* app, std::chrono::milliseconds slice = std::chrono::milliseconds(8));
    // Whether a filter is being worked out.
    bool IsFiltering() const;

    // The source's row that row shows, row < RowCount().
    std::size_t SourceRow(std::size_t row) const;
    // The row that shows the source's row, or none when it does not match.
    std::optional<std::size_t> RowOfSource(std::size_t sourceRow) const;
    // The source, or null once it is gone.
    ListModel* Source() const;

private:
    // Rows removed from a list or inserted into it, count of them at At; the
    // inserted ones are From onwards of the fresh rows.
    struct Step {
        bool Inserts;
        std::size_t At;
        std::size_t Count;
        std::size_t From;
    };

    void RowsInserted(std::size_t first, std::size_t count) override;
    void RowsRemoved(std::size_t first, std::size_t count) override;
    void RowsChanged(std::size_t first, std::size_t count) override;
    void RowsReordered(const std::vector<std::size_t>& order) override;
    void ModelReset() override;
    void ModelDestroyed() override;

    bool Matches(std::size_t sourceRow) const;
    // Tells of a changed source row; false when the notice destroyed the
    // model or its source went.
    bool ChangeRow(std::size_t sourceRow);
    // Begins working out the filter: the candidates are every source row,
    // or the rows kept now when narrow.
    void Begin(bool narrow);
    void Prepare(bool narrow);
    // Tests candidates until the deadline; true once all are tested.
    bool Work(std::chrono::steady_clock::time_point deadline);
    void Continue();
    // Shows the rows found, telling the views step by step.
    void Publish();
    // The steps from the rows kept to fresh, at most MaximumSteps of them;
    // false when there are more.
    bool StepsTo(const std::vector<std::size_t>& fresh, std::vector<Step>& steps) const;
    static constexpr std::size_t MaximumSteps = 64;

    ListModel* Origin;
    std::string Part;
    Implementation::SubstringMatch Match{""};
    // The source rows shown, ascending.
    std::vector<std::size_t> Kept;

    // The filter being worked out: the rows to test (all of the source's
    // when AllCandidates), how far the test went, and the rows found.
    std::vector<std::size_t> Candidates;
    bool AllCandidates = true;
    std::size_t Tested = 0;
    std::size_t CandidateCount = 0;
    std::vector<std::size_t> Found;
    bool Working = false;

    // Counts the changes of the rows shown and of the filter under way.
    unsigned long Edits = 0;
    std::unique_ptr<Timer> Slices;
    std::chrono::milliseconds Slice{8};
    Implementation::Watched Lifetime;
};

}  // namespace mox::GUI

#endif
