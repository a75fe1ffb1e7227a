#include <gui/FilterListModel.h>

#include <gui/Application.h>

#include <algorithm>
#include <utility>

namespace mox::GUI {

namespace {

// The clock is read once per this many rows tested.
constexpr std::size_t RowsBetweenReadings = 4096;

std::size_t Position(const std::vector<std::size_t>& rows, std::size_t row)
{
    return static_cast<std::size_t>(std::lower_bound(rows.begin(), rows.end(), row) - rows.begin());
}

}  // namespace

FilterListModel::FilterListModel(ListModel& source) : Origin(&source)
{
    Kept.resize(source.RowCount());
    for (std::size_t row = 0; row < Kept.size(); ++row) {
        Kept[row] = row;
    }
    source.AddObserver(*this);
}

FilterListModel::~FilterListModel()
{
    if (Origin != nullptr) {
        Origin->RemoveObserver(*this);
    }
}

std::size_t FilterListModel::RowCount() const
{
    return Kept.size();
}

std::string FilterListModel::Text(std::size_t row) const
{
    return Origin != nullptr ? Origin->Text(Kept.at(row)) : std::string();
}

void FilterListModel::SetFilter(std::string part)
{
    if (part == Part) {
        return;
    }
    Implementation::SubstringMatch match(part);
    // A narrower part tests only what the last one kept, once that is known.
    const bool narrow = !Working && match.Narrows(Match);
    Part = std::move(part);
    Match = std::move(match);
    Begin(narrow);
}

const std::string& FilterListModel::Filter() const
{
    return Part;
}

void FilterListModel::SetIncremental(Application* app, std::chrono::milliseconds slice)
{
    Slice = slice;
    if (app == nullptr) {
        Slices.reset();
        if (Working) {
            Begin(false);
        }
        return;
    }
    Slices = std::make_unique<Timer>(*app);
    if (Working) {
        Begin(false);
    }
}

bool FilterListModel::IsFiltering() const
{
    return Working;
}

std::size_t FilterListModel::SourceRow(std::size_t row) const
{
    return Kept.at(row);
}

std::optional<std::size_t> FilterListModel::RowOfSource(std::size_t sourceRow) const
{
    const std::size_t at = Position(Kept, sourceRow);
    if (at < Kept.size() && Kept[at] == sourceRow) {
        return at;
    }
    return std::nullopt;
}

ListModel* FilterListModel::Source() const
{
    return Origin;
}

bool FilterListModel::Matches(std::size_t sourceRow) const
{
    return Match.IsEmpty() || Match(Origin->Text(sourceRow));
}

void FilterListModel::Begin(bool narrow)
{
    if (Origin == nullptr) {
        return;
    }
    Prepare(narrow);
    if (Slices == nullptr) {
        Work(std::chrono::steady_clock::time_point::max());
        Publish();
        return;
    }
    // Due at every round of the timers: the host sleeps for nothing while a
    // filter is under way, and handles input and draws between slices.
    Slices->Start(std::chrono::milliseconds(0), [this] { Continue(); });
}

void FilterListModel::Prepare(bool narrow)
{
    ++Edits;
    AllCandidates = !narrow;
    Candidates = narrow ? Kept : std::vector<std::size_t>();
    CandidateCount = narrow ? Candidates.size() : Origin->RowCount();
    Tested = 0;
    Found.clear();
    Working = true;
}

bool FilterListModel::Work(std::chrono::steady_clock::time_point deadline)
{
    while (Tested < CandidateCount) {
        const std::size_t end = std::min(CandidateCount, Tested + RowsBetweenReadings);
        for (; Tested < end; ++Tested) {
            const std::size_t row = AllCandidates ? Tested : Candidates[Tested];
            if (Matches(row)) {
                Found.push_back(row);
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
    }
    return Tested == CandidateCount;
}

void FilterListModel::Continue()
{
    if (!Working || Origin == nullptr) {
        Slices->Stop();
        return;
    }
    if (!Work(std::chrono::steady_clock::now() + Slice)) {
        return;
    }
    Slices->Stop();
    Publish();
}

// Each notice may destroy the model: it is the last step, or the next one
// looks first.
void FilterListModel::Publish()
{
    Working = false;
    Candidates = std::vector<std::size_t>();
    std::vector<std::size_t> fresh;
    fresh.swap(Found);
    std::vector<Step> steps;
    if (!StepsTo(fresh, steps)) {
        Kept = std::move(fresh);
        NotifyModelReset();
        return;
    }
    // A notice that changed the source or the filter leaves the steps
    // stale: the filter starts over from the rows as they now stand.
    const unsigned long edits = ++Edits;
    const Implementation::Watch alive(Lifetime);
    for (const Step& step : steps) {
        const auto at = Kept.begin() + static_cast<std::ptrdiff_t>(step.At);
        if (step.Inserts) {
            const auto from = fresh.begin() + static_cast<std::ptrdiff_t>(step.From);
            Kept.insert(at, from, from + static_cast<std::ptrdiff_t>(step.Count));
            NotifyRowsInserted(step.At, step.Count);
        } else {
            Kept.erase(at, at + static_cast<std::ptrdiff_t>(step.Count));
            NotifyRowsRemoved(step.At, step.Count);
        }
        if (alive.Gone()) {
            return;
        }
        if (Edits != edits) {
            if (!Working) {
                Begin(false);
            }
            return;
        }
    }
}

// A merge of the two ascending lists: rows only in the kept ones go, rows
// only in fresh come, each run of them one step.
bool FilterListModel::StepsTo(const std::vector<std::size_t>& fresh, std::vector<Step>& steps) const
{
    std::size_t old = 0;
    std::size_t added = 0;
    std::size_t at = 0;
    while (old < Kept.size() || added < fresh.size()) {
        if (old < Kept.size() && added < fresh.size() && Kept[old] == fresh[added]) {
            ++old;
            ++added;
            ++at;
            continue;
        }
        const bool inserts = old == Kept.size() || (added < fresh.size() && fresh[added] < Kept[old]);
        if (!steps.empty() && steps.back().Inserts == inserts &&
            steps.back().At + (inserts ? steps.back().Count : 0) == at) {
            ++steps.back().Count;
        } else {
            if (steps.size() == MaximumSteps) {
                return false;
            }
            steps.push_back({inserts, at, 1, added});
        }
        if (inserts) {
            ++added;
            ++at;
        } else {
            ++old;
        }
    }
    return true;
}

// The source's changes while a filter is worked out apply to the rows
// shown, and the filter starts over on the source as it now is.
void FilterListModel::RowsInserted(std::size_t first, std::size_t count)
{
    ++Edits;
    const std::size_t at = Position(Kept, first);
    for (auto row = Kept.begin() + static_cast<std::ptrdiff_t>(at); row != Kept.end(); ++row) {
        *row += count;
    }
    std::vector<std::size_t> matching;
    for (std::size_t row = first; row < first + count; ++row) {
        if (Matches(row)) {
            matching.push_back(row);
        }
    }
    Kept.insert(Kept.begin() + static_cast<std::ptrdiff_t>(at), matching.begin(), matching.end());
    if (Working) {
        Begin(false);
    }
    if (!matching.empty()) {
        NotifyRowsInserted(at, matching.size());
    }
}

void FilterListModel::RowsRemoved(std::size_t first, std::size_t count)
{
    ++Edits;
    const std::size_t from = Position(Kept, first);
    const std::size_t to = Position(Kept, first + count);
    Kept.erase(Kept.begin() + static_cast<std::ptrdiff_t>(from), Kept.begin() + static_cast<std::ptrdiff_t>(to));
    for (auto row = Kept.begin() + static_cast<std::ptrdiff_t>(from); row != Kept.end(); ++row) {
        *row -= count;
    }
    if (Working) {
        Begin(false);
    }
    if (to > from) {
        NotifyRowsRemoved(from, to - from);
    }
}

// Row by row: a changed row may come into the filter, leave it or stay.
void FilterListModel::RowsChanged(std::size_t first, std::size_t count)
{
    ++Edits;
    if (Working) {
        Begin(false);
    }
    for (std::size_t row = first; row < first + count; ++row) {
        if (!ChangeRow(row)) {
            return;
        }
    }
}

bool FilterListModel::ChangeRow(std::size_t row)
{
    if (Origin == nullptr) {
        return false;
    }
    const std::size_t at = Position(Kept, row);
    const bool shown = at < Kept.size() && Kept[at] == row;
    const bool matches = Matches(row);
    const Implementation::Watch alive(Lifetime);
    if (shown && matches) {
        NotifyRowsChanged(at, 1);
    } else if (shown) {
        Kept.erase(Kept.begin() + static_cast<std::ptrdiff_t>(at));
        NotifyRowsRemoved(at, 1);
    } else if (matches) {
        Kept.insert(Kept.begin() + static_cast<std::ptrdiff_t>(at), row);
        NotifyRowsInserted(at, 1);
    }
    return !alive.Gone();
}

void FilterListModel::RowsReordered(const std::vector<std::size_t>& order)
{
    ++Edits;
    std::vector<std::size_t> moved(Kept.size());
    for (std::size_t row = 0; row < Kept.size(); ++row) {
        moved[row] = Kept[row] < order.size() ? order[Kept[row]] : Kept[row];
    }
    std::vector<std::size_t> sorted = moved;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::size_t> shown(Kept.size());
    for (std::size_t row = 0; row < Kept.size(); ++row) {
        shown[row] = Position(sorted, moved[row]);
    }
    Kept = std::move(sorted);
    if (Working) {
        Begin(false);
    }
    NotifyRowsReordered(shown);
}

// The rows of before mean nothing now: at once, the new rows come with the
// reset; in slices, the views have no rows until they come.
void FilterListModel::ModelReset()
{
    ++Edits;
    Kept.clear();
    Working = false;
    if (Slices == nullptr) {
        Prepare(false);
        Work(std::chrono::steady_clock::time_point::max());
        Working = false;
        Kept.swap(Found);
        NotifyModelReset();
        return;
    }
    const Implementation::Watch alive(Lifetime);
    NotifyModelReset();
    if (!alive.Gone()) {
        Begin(false);
    }
}

void FilterListModel::ModelDestroyed()
{
    ++Edits;
    Origin = nullptr;
    Working = false;
    if (Slices != nullptr) {
        Slices->Stop();
    }
    Kept.clear();
    NotifyModelReset();
}

}  // namespace mox::GUI
