#ifndef MOX_GUI_DIALOG_H
#define MOX_GUI_DIALOG_H

#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/Label.h>
#include <gui/Layout.h>
#include <gui/PushButton.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

// A modal dialog inside the window, as Qt's QDialog shown with open(): a
// framed panel with a title, the program's contents and a row of buttons
// at the bottom right, centred over the rest of the window, which is
// dimmed (the theme's Shade) and takes no input while the dialog is open.
// It is built on the popup layer, closed until Open; the panel is at most
// MaximumWidthInLines lines of text wide, and as tall as its contents need
// at its width. The program builds
// its objects as children of Contents() and gives their layout to
// SetContentLayout, which places them between the title and the buttons.
//
// Each button finishes the dialog with its result; Enter presses the
// default button and Escape the cancel one (when none is set, the only
// button). Finishing closes the dialog, gives the focus back to where it
// was, and emits "Finished" (Finished) with an Event<int> of the result;
// a dialog closed otherwise (Escape with no button for it,
// Application::ClosePopup) finishes with Rejected. "Opened" (Opened) comes
// when it opens. A callback may destroy the dialog.
//
// Lifetime: the dialog owns its buttons; the content layout and the
// dialog may go in any order, as a layout and its parent layout may.
class MOX_GUI_API Dialog : public GraphicObject {
public:
    static constexpr char Opened[] = "Opened";
    static constexpr char Finished[] = "Finished";
    // The result of a dialog closed with none of its buttons.
    static constexpr int Rejected = 0;
    static constexpr float MaximumWidthInLines = 40;

    Dialog(mox::GUI::Application& app, std::string title);
    ~Dialog() override;

    bool EmitsSignal(std::string_view name) const override;

    const std::string& Title() const;
    void SetTitle(std::string title);
    // The parent of the dialog's contents: its panel.
    GraphicObject& Contents();
    // Makes layout place the contents, taking the room between the title
    // and the buttons; a layout already in another throws std::logic_error.
    void SetContentLayout(Layout& layout);
    // A push button at the end of the row, which finishes the dialog with
    // result when clicked.
    PushButton& AddButton(std::string text, int result);
    // The buttons that Enter and Escape press; null for none.
    void SetDefaultButton(PushButton* button);
    void SetCancelButton(PushButton* button);
    PushButton* DefaultButton() const;
    PushButton* CancelButton() const;
    // The first button that finishes with result, or null.
    PushButton* FindButton(int result) const;

    // Opens the dialog over the window, with the focus on the default
    // button, or the first object inside that Tab stops on.
    void Open();
    // Closes the dialog with result, which "Finished" tells.
    void Done(int result);
    bool IsOpen() const;
    // The result of the last finish; Rejected before the first.
    int Result() const;

    // The panel's size: its title, contents and buttons with the padding.
    // A modal dialog to assistive technologies, named by its title.
    void Describe(AccessibleDescription& about) const override;
    SizeHint Hint() const override;
    // Where the panel is, centred in the dialog's area.
    Rectangle PanelArea() const;

protected:
    void Draw() override;
    bool HandleKeyPress(const KeyEvent& event) override;
    void HandleAreaChange() override;
    void HandleThemeChange() override;
    void HandlePopupClosed() override;

private:
    // The frame that the title, the contents and the buttons sit in.
    class Panel : public GraphicObject {
    public:
        using GraphicObject::GraphicObject;

    protected:
        void Draw() override;
    };

    struct Choice {
        std::unique_ptr<PushButton> Button;
        int Result;
    };

    // Finishes with the result of the button, if it is one of the dialog's.
    void Press(PushButton* button);
    // Takes the theme's measures for the margins and the spacing.
    void FollowTheme();
    // Places the panel and what is in it.
    void Arrange();
    // Escape's button: the cancel one, or the only one.
    PushButton* EscapeButton() const;

    Panel Frame;
    Label Heading;
    std::vector<Choice> Choices;
    PushButton* Default = nullptr;
    PushButton* Cancel = nullptr;
    int Outcome = Rejected;
    // The result Done gives while the dialog closes.
    int Closing = Rejected;
    Column Whole;
    Row Slot;
    Row Buttons;
};

}  // namespace mox::GUI

#endif
