#ifndef MOX_GUI_EXAMPLES_BROWSER_BROWSER_H
#define MOX_GUI_EXAMPLES_BROWSER_BROWSER_H

#include <browser/DirectoryTree.h>
#include <browser/FileTable.h>

#include <gui/Application.h>
#include <gui/Label.h>
#include <gui/Layout.h>
#include <gui/TableView.h>
#include <gui/TextField.h>
#include <gui/TreeView.h>

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace browser {

constexpr int Width = 800;
constexpr int Height = 560;

// A file browser's window: the directories under a root in a tree on the
// left, and beside it the files of the current directory in a table (name,
// size, modified) that sorts by a click on a title, under a field that
// filters it by name. Each change writes one line to log:
// "Directory beta: 2000 files", "Expanded gamma", "Sorted Size
// descending, first b1999.dat", "Filter b01: 100 files", "Selected 5",
// "Activated b0107.dat".
class Browser {
public:
    Browser(mox::GUI::Application& app, const std::filesystem::path& root, std::ostream& log);
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // The layout of the whole window.
    mox::GUI::Row& Page() { return Whole; }

    // The models and widgets, for the tests that find them on the screen.
    DirectoryTree Folders;
    FileTable Files;
    mox::GUI::TreeView Tree;
    mox::GUI::Label FilterCaption;
    mox::GUI::TextField Filter;
    mox::GUI::TableView Table;
    mox::GUI::Label Status;

private:
    void BuildLayout();
    void Connect();
    // Shows the current directory's files.
    void ShowDirectory();
    void ShowStatus();
    static std::string Counted(std::size_t files);

    std::ostream& Log;
    mox::GUI::Row Whole;
    mox::GUI::Column Right;
    mox::GUI::Row FilterRow;
};

}  // namespace browser

#endif
