/*
 * Holds one directory's files and presents them as table rows, filtered and sorted. All keeps the
 * files in name order, and Shown lists indices into All, one per visible row, so a row is always
 * resolved through Shown. Loading rebuilds both, filtering rebuilds Shown from All without the
 * disk, and sorting only permutes Shown. Views are notified last, once the rows they will read are
 * in place.
 */
#include <browser/FileTable.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <system_error>
#include <utility>

namespace browser {

namespace fs = std::filesystem;

namespace {

char Lower(char letter)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}

// Matches regardless of case. An empty part is found at the start of a name, so it lets every file
// through.
bool Holds(const std::string& name, const std::string& part)
{
    return std::search(name.begin(), name.end(), part.begin(), part.end(),
                       [](char a, char b) { return Lower(a) == Lower(b); }) != name.end();
}

bool NameBefore(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

// The file clock's time as the system's, as C++17 can: through the two
// clocks' times now.
std::time_t SystemTime(fs::file_time_type time)
{
    // The two clocks may count from different epochs, so only the distance from now is carried
    // over: a file changed 60 s ago gets the system's time less 60 s.
    const auto system = std::chrono::system_clock::now() +
        std::chrono::duration_cast<std::chrono::system_clock::duration>(time - fs::file_time_type::clock::now());
    return std::chrono::system_clock::to_time_t(system);
}

}  // namespace

void FileTable::SetDirectory(const fs::path& directory)
{
    All.clear();
    std::error_code error;
    // A directory that cannot be opened leaves the table empty; an error on the way keeps the
    // files read so far.
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code unreadable;
        if (entry->is_directory(unreadable)) {
            continue;
        }
        const std::uintmax_t bytes = entry->is_regular_file(unreadable) ? entry->file_size(unreadable) : 0;
        const fs::file_time_type changed = entry->last_write_time(unreadable);
        // When the time cannot be read, the file is still listed, with 0 for both size and time.
        All.push_back(
            {entry->path().filename().string(), unreadable ? 0 : bytes, unreadable ? 0 : SystemTime(changed)});
    }
    std::sort(All.begin(), All.end(), [](const File& a, const File& b) { return NameBefore(a.Name, b.Name); });
    // The filter and the sort chosen earlier are kept and apply to the new files.
    Show();
    NotifyModelReset();
}

void FileTable::SetFilter(std::string part)
{
    Part = std::move(part);
    Show();
    NotifyModelReset();
}

const FileTable::File& FileTable::FileAt(std::size_t row) const
{
    return All.at(Shown.at(row));
}

std::size_t FileTable::FileCount() const
{
    return All.size();
}

std::size_t FileTable::RowCount() const
{
    return Shown.size();
}

std::size_t FileTable::ColumnCount() const
{
    return 3;
}

std::string FileTable::CellText(std::size_t row, std::size_t column) const
{
    const File& file = FileAt(row);
    if (column == Name) {
        return file.Name;
    }
    if (column == Size) {
        return SizeText(file.Bytes);
    }
    // Stays empty if the time cannot be converted. A date such as "2024-01-31 09:05" takes 16
    // characters and the terminator.
    char text[32] = "";
    std::tm local{};
    if (localtime_r(&file.Changed, &local) != nullptr) {
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    }
    return text;
}

std::string FileTable::HeaderText(std::size_t column) const
{
    // The titles stand in the order of the column constants, which CellText and Before use to
    // choose their field.
    static const char* const titles[] = {"Name", "Size", "Modified"};
    return column < 3 ? titles[column] : "";
}

mox::GUI::Alignment FileTable::ColumnAlignment(std::size_t column) const
{
    return column == Size ? mox::GUI::Alignment::End : mox::GUI::Alignment::Start;
}

// The rows in the new order, and where each old row went; a tie keeps the
// names' order.
bool FileTable::Sort(std::size_t column, mox::GUI::SortOrder order)
{
    if (column >= ColumnCount()) {
        return false;
    }
    SortColumn = column;
    Order = order;
    // byRow[new] is the old row, and placed is its inverse. With Shown {4, 7, 9} and byRow {2, 0,
    // 1}, sorted becomes {9, 4, 7} and placed {1, 2, 0}: old row 0 is now row 1.
    std::vector<std::size_t> byRow(Shown.size());
    std::iota(byRow.begin(), byRow.end(), 0);
    std::stable_sort(byRow.begin(), byRow.end(),
                     [&](std::size_t a, std::size_t b) { return Before(All[Shown[a]], All[Shown[b]]); });
    std::vector<std::size_t> sorted(Shown.size());
    std::vector<std::size_t> placed(Shown.size());
    for (std::size_t at = 0; at < byRow.size(); ++at) {
        sorted[at] = Shown[byRow[at]];
        placed[byRow[at]] = at;
    }
    Shown = std::move(sorted);
    NotifyRowsReordered(placed);
    return true;
}

std::string FileTable::SizeText(std::uintmax_t bytes)
{
    if (bytes < 1024) {
        return std::to_string(bytes) + " B";
    }
    const char* const units[] = {"KB", "MB", "GB", "TB"};
    double size = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // Stops at TB, the last unit, so larger sizes just get a larger number: 2048 TB stays as it
    // is. 1536 bytes give "1.5 KB".
    while (size >= 1024 && unit + 1 < 4) {
        size /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", size, units[unit]);
    return text;
}

// Descending swaps the operands rather than negating the result, since a negated comparison would
// put equal files before each other, which the sort algorithms do not allow. Before a column is
// chosen, names decide.
bool FileTable::Before(const File& a, const File& b) const
{
    const bool descending = Order == mox::GUI::SortOrder::Descending;
    switch (SortColumn.value_or(Name)) {
    case Size:
        if (a.Bytes != b.Bytes) {
            return descending ? b.Bytes < a.Bytes : a.Bytes < b.Bytes;
        }
        return false;
    case Modified:
        if (a.Changed != b.Changed) {
            return descending ? b.Changed < a.Changed : a.Changed < b.Changed;
        }
        return false;
    default:
        return descending ? NameBefore(b.Name, a.Name) : NameBefore(a.Name, b.Name);
    }
}

void FileTable::Show()
{
    Shown.clear();
    for (std::size_t file = 0; file < All.size(); ++file) {
        if (Holds(All[file].Name, Part)) {
            Shown.push_back(file);
        }
    }
    // Shown was just filled in All's order, so files that tie on size or time stay in name order.
    std::stable_sort(Shown.begin(), Shown.end(), [&](std::size_t a, std::size_t b) { return Before(All[a], All[b]); });
}

}  // namespace browser
