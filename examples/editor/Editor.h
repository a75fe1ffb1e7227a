#ifndef MOX_GUI_EXAMPLES_EDITOR_EDITOR_H
#define MOX_GUI_EXAMPLES_EDITOR_EDITOR_H

#include <gui/Action.h>
#include <gui/Application.h>
#include <gui/Dialog.h>
#include <gui/Label.h>
#include <gui/Layout.h>
#include <gui/Menu.h>
#include <gui/MenuBar.h>
#include <gui/MessageBox.h>
#include <gui/PushButton.h>
#include <gui/TextEdit.h>
#include <gui/TextField.h>

#include <functional>
#include <iosfwd>
#include <string>

namespace editor {

// The window's size at the start.
constexpr int Width = 640;
constexpr int Height = 480;

// A small text editor that loses nothing: a menu bar (File: New, Open…,
// Save, Save As…, Quit; Edit: Undo, Redo, Cut, Copy, Paste, Select All,
// with the usual shortcuts), the text, and a status line with the caret's
// line and column ("Ln 3, Col 14") and the file's name. Open and Save As
// take a path in a dialog. Save writes through a new file renamed over the
// old one (SaveFile), in the line ending the file had; a file that is not
// UTF-8 is refused with a message and left as it is. New, Open, Quit and a
// close of the window ask first whether to save changes: Save, Discard or
// Cancel.
//
// Each event writes a line to log: "Opened PATH: N lines", "Saved PATH",
// "Refused PATH", "Not saved PATH", "New", "Asked to save changes",
// "Cancelled", "Discarded", "Quit".
class Editor {
public:
    Editor(mox::GUI::Application& app, std::ostream& log);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // What the window shows, for its host.
    mox::GUI::Layout& Page();
    // Opens the file at path (the command line's), or says why not.
    void Load(const std::string& path);
    // Quits, once the changes are saved or discarded; asks first.
    void Quit();
    // The window was asked to close: whether it may, now; if not, the
    // question was asked, and its answer quits or not.
    bool MayClose();
    // The file the text is saved to; empty for a new text.
    const std::string& Path() const;

    mox::GUI::MenuBar Bar;
    mox::GUI::Menu FileMenu;
    mox::GUI::Menu EditMenu;
    mox::GUI::Action New;
    mox::GUI::Action Open;
    mox::GUI::Action Save;
    mox::GUI::Action SaveAs;
    mox::GUI::Action QuitAction;
    mox::GUI::Action Undo;
    mox::GUI::Action Redo;
    mox::GUI::Action Cut;
    mox::GUI::Action Copy;
    mox::GUI::Action Paste;
    mox::GUI::Action SelectAll;
    mox::GUI::TextEdit Text;
    mox::GUI::Label Status;
    mox::GUI::Label FileName;
    // The path dialog, its field and its button that accepts.
    mox::GUI::Dialog PathBox;
    mox::GUI::Label PathLabel;
    mox::GUI::TextField PathField;
    mox::GUI::PushButton& PathAccept;
    // Save, Discard or Cancel.
    mox::GUI::Dialog SaveChanges;
    mox::GUI::Label SaveQuestion;
    mox::GUI::MessageBox Problem;

    // The answers of the dialogs.
    enum Answer : int { Accept = 1, SaveAnswer = 1, Discard = 2, Cancel = 3 };

private:
    void BuildMenus();
    void BuildLayouts();
    void Connect(mox::GUI::Application& app);
    // Runs then once the text is saved or its changes discarded, asking
    // first when it has changes.
    void WhenSaved(std::function<void()> then);
    void Answered(int answer);
    // Saves to the path, or asks for one first; then runs then.
    void SaveThen(std::function<void()> then);
    void SaveAsThen(std::function<void()> then);
    void AskForPath(const std::string& title, const std::string& accept, std::function<void(std::string)> then);
    void PathAnswered(int answer);
    void Tell(const std::string& problem);
    void ShowPlace();
    void ShowName();

    mox::GUI::Application& App;
    std::ostream& Log;
    std::string File;
    std::function<void()> AfterSaving;
    std::function<void(std::string)> AfterPath;
    mox::GUI::Column Whole;
    mox::GUI::Column Body;
    mox::GUI::Row StatusLine;
    mox::GUI::Row PathRow;
    mox::GUI::Column QuestionLines;
};

}  // namespace editor

#endif
