/*
 * Builds the editor's menus, layouts and dialogs and turns their signals into changes of the text
 * and its file. Nothing waits for a dialog: New, Open and Quit hand the rest of their work to
 * WhenSaved as a callback, which is stored while a question or path dialog is open and picked up
 * again by Answered or PathAnswered. AfterSaving and AfterPath hold one pending callback each.
 * File and the text's modified flag decide whether to ask, where to save and what the status line
 * shows.
 */
#include <editor/Editor.h>

#include <editor/Files.h>

#include <gui/Event.h>

#include <algorithm>
#include <ostream>
#include <utility>

namespace editor {

namespace {

// Cancel, then the button that accepts, at the right end of the row.
mox::GUI::PushButton& AddPathButtons(mox::GUI::Dialog& dialog)
{
    dialog.SetCancelButton(&dialog.AddButton("Cancel", Editor::Cancel));
    // The label is a placeholder: AskForPath sets it each time the dialog opens, through the
    // reference kept in PathAccept.
    mox::GUI::PushButton& accept = dialog.AddButton("Open", Editor::Accept);
    dialog.SetDefaultButton(&accept);
    return accept;
}

}  // namespace

// PathAccept is a reference bound while the members are initialised, so PathBox must stay declared
// before it. The same goes for the labels and the field built on a dialog's Contents().
Editor::Editor(mox::GUI::Application& app, std::ostream& log)
    : Bar(app),
      FileMenu(app, "File"),
      EditMenu(app, "Edit"),
      New(app, "New", "Ctrl+N"),
      Open(app, "Open…", "Ctrl+O"),
      Save(app, "Save", "Ctrl+S"),
      SaveAs(app, "Save As…", "Ctrl+Shift+S"),
      QuitAction(app, "Quit", "Ctrl+Q"),
      Undo(app, "Undo", "Ctrl+Z"),
      Redo(app, "Redo", "Ctrl+Shift+Z"),
      Cut(app, "Cut", "Ctrl+X"),
      Copy(app, "Copy", "Ctrl+C"),
      Paste(app, "Paste", "Ctrl+V"),
      SelectAll(app, "Select All", "Ctrl+A"),
      Text(app),
      Status(app, ""),
      FileName(app, ""),
      PathBox(app, "Open"),
      PathLabel(PathBox.Contents(), "File"),
      PathField(PathBox.Contents()),
      PathAccept(AddPathButtons(PathBox)),
      SaveChanges(app, "Unsaved changes"),
      SaveQuestion(SaveChanges.Contents(), "The text has changes that are not saved. Save them first?"),
      Problem(app, "Editor", ""),
      App(app),
      Log(log)
{
    BuildMenus();
    BuildLayouts();
    Connect(app);
    ShowPlace();
    ShowName();
    app.SetFocus(&Text);
}

mox::GUI::Layout& Editor::Page()
{
    return Whole;
}

void Editor::Load(const std::string& path)
{
    // The file is read in full before anything changes, so a refusal leaves the current text, File
    // and title as they were.
    FileText file = ReadTextFile(path);
    if (!file.Read) {
        Log << "Refused " << path << "\n";
        Tell(file.Problem);
        return;
    }
    Text.SetText(file.Text);
    File = path;
    // Needed even if SetText has already refreshed the name, since File still held the old path
    // then.
    ShowName();
    Log << "Opened " << path << ": " << Text.Document().ParagraphCount() << " lines\n";
}

void Editor::Quit()
{
    WhenSaved([this] {
        Log << "Quit\n";
        App.Exit();
    });
}

bool Editor::MayClose()
{
    if (!Text.IsModified()) {
        return true;
    }
    // The text is modified here, so Quit opens the question instead of exiting at once; a later
    // answer may call Exit.
    Quit();
    return false;
}

const std::string& Editor::Path() const
{
    return File;
}

void Editor::BuildMenus()
{
    for (mox::GUI::Action* action : {&New, &Open, &Save, &SaveAs}) {
        FileMenu.AddAction(*action);
    }
    FileMenu.AddSeparator();
    FileMenu.AddAction(QuitAction);
    EditMenu.AddAction(Undo);
    EditMenu.AddAction(Redo);
    EditMenu.AddSeparator();
    for (mox::GUI::Action* action : {&Cut, &Copy, &Paste}) {
        EditMenu.AddAction(*action);
    }
    EditMenu.AddSeparator();
    EditMenu.AddAction(SelectAll);
    Bar.AddMenu(FileMenu);
    Bar.AddMenu(EditMenu);
}

// The bar across the top; under it the text and the status line, within
// a margin.
void Editor::BuildLayouts()
{
    // Room for large numbers, so that the line does not move as they grow.
    Status.SetReservedText("Ln 000000, Col 00000");
    StatusLine.SetSpacing(12);
    StatusLine.Add(Status, 1);
    StatusLine.Add(FileName);
    Body.SetMargins(6, 6, 6, 6);
    Body.SetSpacing(6);
    Body.Add(Text, 1);
    Body.Add(StatusLine);
    Whole.Add(Bar);
    Whole.Add(Body, 1);

    PathRow.SetSpacing(8);
    PathRow.Add(PathLabel);
    PathRow.Add(PathField, 1);
    PathBox.SetContentLayout(PathRow);
    SaveQuestion.SetOverflow(mox::GUI::Label::Overflow::Wrap);
    QuestionLines.Add(SaveQuestion);
    SaveChanges.SetContentLayout(QuestionLines);
    SaveChanges.AddButton("Discard", Discard);
    SaveChanges.SetCancelButton(&SaveChanges.AddButton("Cancel", Cancel));
    SaveChanges.SetDefaultButton(&SaveChanges.AddButton("Save", SaveAnswer));
}

void Editor::Connect(mox::GUI::Application& app)
{
    New.Connect(mox::GUI::Action::Triggered, [this] {
        WhenSaved([this] {
            Text.SetText("");
            File.clear();
            ShowName();
            Log << "New\n";
        });
    });
    Open.Connect(mox::GUI::Action::Triggered, [this] {
        WhenSaved([this] { AskForPath("Open", "Open", [this](const std::string& path) { Load(path); }); });
    });
    // Saving alone has no follow-up, but SaveThen calls its argument unchecked, and an empty
    // std::function would throw, hence the lambda that does nothing.
    Save.Connect(mox::GUI::Action::Triggered, [this] { SaveThen([] {}); });
    SaveAs.Connect(mox::GUI::Action::Triggered, [this] { SaveAsThen([] {}); });
    QuitAction.Connect(mox::GUI::Action::Triggered, [this] { Quit(); });
    Undo.Connect(mox::GUI::Action::Triggered, [this] { Text.Undo(); });
    Redo.Connect(mox::GUI::Action::Triggered, [this] { Text.Redo(); });
    Cut.Connect(mox::GUI::Action::Triggered, [this] { Text.Cut(); });
    Copy.Connect(mox::GUI::Action::Triggered, [this] { Text.Copy(); });
    Paste.Connect(mox::GUI::Action::Triggered, [this] { Text.Paste(); });
    SelectAll.Connect(mox::GUI::Action::Triggered, [this, &app] {
        Text.SelectAll();
        app.SetFocus(&Text);
    });
    Text.Connect(mox::GUI::TextEdit::CursorPositionChanged, [this] { ShowPlace(); });
    Text.Connect(mox::GUI::TextEdit::TextChanged, [this] {
        ShowPlace();
        ShowName();
    });
    SaveChanges.Connect(mox::GUI::Dialog::Finished, [this] { Answered(SaveChanges.Result()); });
    PathBox.Connect(mox::GUI::Dialog::Finished, [this] { PathAnswered(PathBox.Result()); });
    // Ends the dialog with the accept button's answer, so both ways go through PathAnswered.
    PathField.Connect(mox::GUI::TextField::Activated, [this] { PathBox.Done(Accept); });
}

void Editor::WhenSaved(std::function<void()> then)
{
    if (!Text.IsModified()) {
        then();
        return;
    }
    AfterSaving = std::move(then);
    Log << "Asked to save changes\n";
    SaveChanges.Open();
}

// The question's callbacks run once the dialog has closed.
void Editor::Answered(int answer)
{
    // The slot is emptied before anything runs, so a cancelled question drops its callback and a
    // callback that asks again can fill the slot anew.
    std::function<void()> then = std::exchange(AfterSaving, {});
    if (answer == SaveAnswer) {
        SaveThen(std::move(then));
    } else if (answer == Discard) {
        Log << "Discarded\n";
        then();
    } else {
        Log << "Cancelled\n";
    }
}

void Editor::SaveThen(std::function<void()> then)
{
    // Without a path this goes through SaveAsThen, which sets File and calls back here.
    // PathAnswered lets no empty path through, so the second call gets past this test.
    if (File.empty()) {
        SaveAsThen(std::move(then));
        return;
    }
    const mox::GUI::TextDocument& document = Text.Document();
    const std::string problem = SaveFile(File, document.Text(document.Ending()));
    if (!problem.empty()) {
        Log << "Not saved " << File << "\n";
        Tell(problem);
        // Returning without running then keeps a failed save from going on to New, Open or Quit,
        // which would lose the changes.
        return;
    }
    // The flag is cleared before ShowName, which reads it to drop " (modified)", and before then,
    // which may replace the text.
    Text.SetModified(false);
    ShowName();
    Log << "Saved " << File << "\n";
    then();
}

void Editor::SaveAsThen(std::function<void()> then)
{
    AskForPath("Save As", "Save", [this, then = std::move(then)](const std::string& path) {
        File = path;
        SaveThen(then);
    });
}

// One dialog serves both Open and Save As; the title, the button's label and the stored callback
// make the difference. The field starts with the current path, empty for a new text.
void Editor::AskForPath(const std::string& title, const std::string& accept, std::function<void(std::string)> then)
{
    AfterPath = std::move(then);
    PathBox.SetTitle(title);
    PathAccept.SetText(accept);
    PathField.SetText(File);
    PathBox.Open();
    App.SetFocus(&PathField);
    PathField.SelectAll();
}

void Editor::PathAnswered(int answer)
{
    // Taken out before the call because it may lead to another AskForPath. Open on a modified new
    // text asks where to save, then, inside this callback, asks what to open; clearing AfterPath
    // afterwards would wipe that second request.
    std::function<void(std::string)> then = std::exchange(AfterPath, {});
    // An empty path counts as a cancel: the dialog has closed and nothing else happens.
    if (answer == Accept && !PathField.Text().empty() && then) {
        then(PathField.Text());
    }
}

void Editor::Tell(const std::string& problem)
{
    Problem.SetText(problem);
    Problem.Open();
}

void Editor::ShowPlace()
{
    Status.SetText("Ln " + std::to_string(Text.CaretLine() + 1) + ", Col " + std::to_string(Text.CaretColumn() + 1));
}

void Editor::ShowName()
{
    const std::size_t slash = File.rfind('/');
    // Keeps what follows the last slash: "docs/notes.txt" has it at 4, so the name starts at 5,
    // "notes.txt". With no slash the whole path is the name.
    const std::string name = File.empty() ? "New text" : File.substr(slash == std::string::npos ? 0 : slash + 1);
    FileName.SetText(Text.IsModified() ? name + " (modified)" : name);
}

}  // namespace editor
