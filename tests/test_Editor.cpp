// The text editor, used as a person would under a virtual X server by
// drive-editor.sh, over files that the test makes. The test lays the
// editor's window out offscreen, as the program does, and opens its menus
// and dialogs there, to tell the driver where to click and which colour
// shows each step; then it checks the lines the program wrote, the bytes
// of the files it saved and of the one it refused, and the pictures.
#include "support/ChildProcess.h"
#include "support/ScreenSpots.h"

#include <common/Picture.h>
#include <editor/Editor.h>
#include <editor/Files.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

namespace fs = std::filesystem;
using examples::Picture;

// Three paragraphs with CR LF line ends: a tab, a line that wraps, Hebrew.
const std::string Notes =
    "A small text editor, on the text edit of mox GUI.\r\n"
    "\tA tab stops every eight spaces, and a line too long for the window wraps at its width, "
    "as this one does.\r\n"
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D: a paragraph of Hebrew first reads "
    "from the right.\r\n";
// Not UTF-8: a lone continuation byte, and a lead byte cut short.
const std::string Bad = "abc \x80 def \xE2\x82\n";

std::string ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The editor's window laid out offscreen, with the window's area that the
// host gives it, so that its menus and dialogs open where they will.
class EditorTest : public ::testing::Test {
protected:
    EditorTest()
    {
        App.SetWindowArea({0, 0, editor::Width, editor::Height});
        Page.Page().Apply({0, 0, editor::Width, editor::Height});
    }

    // A folder of each test's own, as CTest may run them at once.
    fs::path Folder = MakeFolder();
    std::ostringstream Sink;
    Application App{Application::WithoutTrace};
    editor::Editor Page{App, Sink};
    Theme Light = Theme::Light();

private:
    static fs::path MakeFolder()
    {
        fs::path folder = fs::path(MOXGUI_TEST_OUTPUT_DIR) / "editor-files" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "notes.txt", std::ios::binary) << Notes;
        std::ofstream(folder / "bad.txt", std::ios::binary) << Bad;
        return folder;
    }
};

TEST_F(EditorTest, EditsSavesReopensAndRefusesAsAPersonDoes)
{
    std::ostringstream places;
    const auto put = [&places](const char* name, Spot spot, const std::string& colour = "") {
        places << name << "=(" << spot.X << " " << spot.Y << (colour.empty() ? "" : " " + colour) << ")\n";
    };
    put("file_title", Middle(Page.Bar.TitleArea(0)));
    put("edit_title", Middle(Page.Bar.TitleArea(1)));
    Page.Bar.OpenMenu(0);
    put("save_as_item", Middle(Page.FileMenu.ItemArea(3)));
    Page.FileMenu.Close();
    Page.Bar.OpenMenu(1);
    put("undo_item", Middle(Page.EditMenu.ItemArea(0)));
    Page.EditMenu.Close();
    Page.SaveChanges.Open();
    put("cancel_button", Middle(Page.SaveChanges.FindButton(editor::Editor::Cancel)->Area()));
    put("discard_button", Middle(Page.SaveChanges.FindButton(editor::Editor::Discard)->Area()));
    Page.SaveChanges.Done(editor::Editor::Cancel);
    // The dialogs' panels beside their contents, where the window shows
    // before they open; the text edit's base, once no dialog shades it.
    Page.PathBox.Open();
    put("path_probe", {static_cast<int>(Page.PathBox.PanelArea().Left) + 3, Middle(Page.PathField.Area()).Y},
        Channels(Light.Window));
    Page.PathBox.Done(editor::Editor::Cancel);
    Page.Problem.SetText(editor::ReadTextFile((Folder / "bad.txt").string()).Problem);
    Page.Problem.Open();
    const Rectangle panel = Page.Problem.PanelArea();
    put("message_probe", {static_cast<int>(panel.Left) + 3, Middle(panel).Y}, Channels(Light.Window));
    Page.Problem.Done(0);
    const Rectangle text = Page.Text.Area();
    put("text_probe", {static_cast<int>(text.Right) - 30, static_cast<int>(text.Bottom) - 10}, Channels(Light.Base));

    const std::string out = MOXGUI_TEST_OUTPUT_DIR;
    const std::string placesFile = out + "/editor-places.sh";
    std::ofstream(placesFile) << places.str();
    const std::string shots = out + "/editor-steps";
    fs::create_directories(shots);
    const std::string screenshot = out + "/editor.png";
    const std::string log = out + "/editor.log";
    const RunResult run =
        RunProgram(MOXGUI_DRIVE_EDITOR,
                   {MOXGUI_EDITOR_PATH, MOXGUI_CLOSE_WINDOW_PATH, Folder.string(), placesFile, shots, screenshot, log});
    ASSERT_EQ(run.ExitStatus, 0) << "drive-editor.sh failed; its messages are above";

    const std::string notes = (Folder / "notes.txt").string();
    const std::string copy = (Folder / "copy.txt").string();
    const std::string bad = (Folder / "bad.txt").string();
    EXPECT_EQ(ReadLines(log),
              (std::vector<std::string>{
                  "Opened " + notes + ": 4 lines",
                  "Saved " + notes,
                  "Saved " + copy,
                  "Saved " + copy,
                  "Asked to save changes",
                  "Cancelled",
                  "Asked to save changes",
                  "Discarded",
                  "Opened " + copy + ": 5 lines",
                  "Refused " + bad,
                  "Asked to save changes",
                  "Cancelled",
                  "Asked to save changes",
                  "Discarded",
                  "Quit",
              }));
    // Written back with the file's own CR LF line ends, also the new one.
    const std::string typed = Notes.substr(0, Notes.size()) + "Typed here.";
    EXPECT_EQ(ReadBytes(notes), typed);
    EXPECT_EQ(ReadBytes(copy), typed + "\r\n") << "the word undone, its line end kept";
    EXPECT_EQ(ReadBytes(bad), Bad) << "refused and left as it was";
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "notes.txt" || name == "copy.txt" || name == "bad.txt") << name << " left behind";
    }

    const Picture last = examples::ReadPng(screenshot);
    ASSERT_EQ(last.Width, editor::Width);
    ASSERT_EQ(last.Height, editor::Height);
    EXPECT_EQ(ColourAt(last, {static_cast<int>(text.Right) - 30, static_cast<int>(text.Bottom) - 10}), Light.Base);
    EXPECT_EQ(ColourAt(last, {2, editor::Height - 2}), Light.Window);
}

// A save replaces the file whole, through a link to its target, with the
// old file's permissions; one that cannot be made leaves nothing behind.
TEST_F(EditorTest, SavingReplacesTheFileWholeOrNotAtAll)
{
    const fs::path notes = Folder / "notes.txt";
    fs::permissions(notes, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("notes.txt", Folder / "link.txt");
    EXPECT_EQ(editor::SaveFile((Folder / "link.txt").string(), "through the link"), "");
    EXPECT_TRUE(fs::is_symlink(Folder / "link.txt"));
    EXPECT_EQ(ReadBytes(notes), "through the link");
    EXPECT_EQ(fs::status(notes).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const std::string missing = (Folder / "no-folder" / "new.txt").string();
    const std::string problem = editor::SaveFile(missing, "text");
    EXPECT_NE(problem.find("cannot write in"), std::string::npos) << problem;
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 3) << "no file left behind";

    const editor::FileText unread = editor::ReadTextFile(missing);
    EXPECT_FALSE(unread.Read);
    EXPECT_NE(unread.Problem.find("cannot open"), std::string::npos) << unread.Problem;
    const editor::FileText refused = editor::ReadTextFile((Folder / "bad.txt").string());
    EXPECT_FALSE(refused.Read);
    EXPECT_NE(refused.Problem.find("not UTF-8"), std::string::npos) << refused.Problem;
}

// The README's picture is the editor at the end of its test.
TEST_F(EditorTest, TheCommittedScreenshotIsTheEditorAtTheEndOfItsTest)
{
    const Picture picture = examples::ReadPng(MOXGUI_COMMITTED_SCREENSHOT);
    ASSERT_EQ(picture.Width, editor::Width);
    ASSERT_EQ(picture.Height, editor::Height);
    const Rectangle text = Page.Text.Area();
    EXPECT_EQ(ColourAt(picture, {static_cast<int>(text.Right) - 30, static_cast<int>(text.Bottom) - 10}), Light.Base);
    EXPECT_EQ(ColourAt(picture, {2, editor::Height - 2}), Light.Window);
    bool ink = false;
    const Rectangle first = Page.Text.CaretArea();
    for (int x = static_cast<int>(text.Left); x < static_cast<int>(text.Left) + 200 && !ink; ++x) {
        ink = ColourAt(picture, {x, Middle(first).Y}) == Light.Text;
    }
    EXPECT_TRUE(ink) << "the first line of text";
}

}  // namespace
}  // namespace mox::GUI::Testing
