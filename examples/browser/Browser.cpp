/*
 * Joins a directory tree, a filter field and a file table into one window, with callbacks as the
 * only link between them. A new current row in the tree loads that directory into the file model,
 * and typing narrows the model's rows; both then refresh the status line. The models must exist
 * before the views that refer to them, which the order of the members in the class ensures.
 */
#include <browser/Browser.h>

#include <ostream>

namespace browser {

Browser::Browser(mox::GUI::Application& app, const std::filesystem::path& root, std::ostream& log)
    : Folders(root),
      Tree(app, Folders),
      FilterCaption(app, "Filter"),
      Filter(app),
      Table(app, Files),
      Status(app, ""),
      Log(log)
{
    Filter.SetPlaceholder("Part of a name");
    Table.SetSelectionMode(mox::GUI::SelectionMode::Multiple);
    Table.SetColumnWidth(FileTable::Name, 240);
    Table.SetColumnWidth(FileTable::Size, 90);
    // Expanded before Connect, so no callback is attached yet to log it.
    Tree.Expand(0);
    BuildLayout();
    Connect();
    // Comes after Connect because the table is first filled by ShowDirectory, which runs from
    // CurrentChanged.
    Tree.SetCurrentRow(0);
}

void Browser::BuildLayout()
{
    Whole.SetMargins(8, 8, 8, 8);
    Whole.SetSpacing(8);
    Whole.Add(Tree);
    Whole.Add(Right, 1);
    Right.SetSpacing(6);
    Right.Add(FilterRow);
    Right.Add(Table, 1);
    Right.Add(Status);
    FilterRow.SetSpacing(6);
    FilterRow.Add(FilterCaption);
    FilterRow.Add(Filter, 1);
}

void Browser::Connect()
{
    Tree.Connect(mox::GUI::TreeView::CurrentChanged, [this] { ShowDirectory(); });
    Tree.Connect(mox::GUI::TreeView::Expanded,
                 [this] { Log << "Expanded " << Folders.RelativePath(Tree.NodeAt(Tree.ToggledRow())) << '\n'; });
    // The filter is applied first, so the logged count and the status are those of the new rows.
    Filter.Connect(mox::GUI::TextField::TextChanged, [this] {
        Files.SetFilter(Filter.Text());
        Log << "Filter " << Filter.Text() << ": " << Counted(Files.RowCount()) << '\n';
        ShowStatus();
    });
    Table.Connect(mox::GUI::TableView::SortChanged, [this] {
        const bool ascending = Table.SortIndicatorOrder() == mox::GUI::SortOrder::Ascending;
        Log << "Sorted " << Files.HeaderText(*Table.SortIndicatorColumn())
            << (ascending ? " ascending" : " descending");
        // FileAt throws for a row that does not exist, so an empty table's line ends after the
        // order.
        if (Files.RowCount() > 0) {
            Log << ", first " << Files.FileAt(0).Name;
        }
        Log << '\n';
    });
    Table.Connect(mox::GUI::TableView::SelectionChanged, [this] {
        Log << "Selected " << Table.Selection().Count() << '\n';
        ShowStatus();
    });
    Table.Connect(mox::GUI::TableView::Activated, [this] { Log << "Activated " << Table.CurrentText() << '\n'; });
}

void Browser::ShowDirectory()
{
    const std::optional<std::size_t> current = Tree.CurrentRow();
    if (!current) {
        return;
    }
    const mox::GUI::TreeModel::Node node = Tree.NodeAt(*current);
    Files.SetDirectory(Folders.PathOf(node));
    // Counts all files of the directory, as a filter typed earlier stays in force and may hide
    // some.
    Log << "Directory " << Folders.RelativePath(node) << ": " << Counted(Files.FileCount()) << '\n';
    ShowStatus();
}

void Browser::ShowStatus()
{
    // Reads, for example, "100 of 2000 files, 5 selected".
    Status.SetText(std::to_string(Files.RowCount()) + " of " + Counted(Files.FileCount()) + ", " +
                   std::to_string(Table.Selection().Count()) + " selected");
}

std::string Browser::Counted(std::size_t files)
{
    return std::to_string(files) + (files == 1 ? " file" : " files");
}

}  // namespace browser
