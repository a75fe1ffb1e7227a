#ifndef MOX_GUI_EXAMPLES_BROWSER_FILETABLE_H
#define MOX_GUI_EXAMPLES_BROWSER_FILETABLE_H

#include <gui/TableModel.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace browser {

// The files of one directory, everything in it but its subdirectories, as
// a table model: name, size and time of the last change, sorted by any of
// them, and shown only when the name holds the filter's text, regardless
// of ASCII case. The sort and the filter stay when the directory changes.
class FileTable : public mox::GUI::TableModel {
public:
    enum Column : std::size_t { Name, Size, Modified };

    struct File {
        std::string Name;
        std::uintmax_t Bytes;
        std::time_t Changed;
    };

    // Reads the directory's files: a reset.
    void SetDirectory(const std::filesystem::path& directory);
    // Keeps the files whose name holds part: a reset.
    void SetFilter(std::string part);
    const File& FileAt(std::size_t row) const;
    // How many files the directory holds, shown or not.
    std::size_t FileCount() const;

    std::size_t RowCount() const override;
    std::size_t ColumnCount() const override;
    std::string CellText(std::size_t row, std::size_t column) const override;
    std::string HeaderText(std::size_t column) const override;
    mox::GUI::Alignment ColumnAlignment(std::size_t column) const override;
    // Tells the views where each row went, so that their selection follows.
    bool Sort(std::size_t column, mox::GUI::SortOrder order) override;

    // "512 B", "1.5 KB", "3.0 MB", as file managers write sizes.
    static std::string SizeText(std::uintmax_t bytes);

private:
    bool Before(const File& a, const File& b) const;
    // The files that match, in the sort's order.
    void Show();

    std::vector<File> All;
    std::vector<std::size_t> Shown;
    std::string Part;
    std::optional<std::size_t> SortColumn;
    mox::GUI::SortOrder Order = mox::GUI::SortOrder::Ascending;
};

}  // namespace browser

#endif
