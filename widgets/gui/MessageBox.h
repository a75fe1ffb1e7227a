#ifndef MOX_GUI_MESSAGEBOX_H
#define MOX_GUI_MESSAGEBOX_H

#include <gui/Dialog.h>
#include <gui/Export.h>
#include <gui/Label.h>
#include <gui/Layout.h>

#include <string>

namespace mox::GUI {

// A dialog that tells something and asks for one of a few answers, as Qt's
// QMessageBox: a title, a text that wraps, and the buttons asked for, the
// affirmative one on the right: Cancel, No, Yes, OK. Enter presses OK or
// Yes; Escape presses Cancel, or No, or the only button. "Finished" tells
// the button pressed, as its Button value (Dialog::Rejected when it closed
// otherwise).
//
//     mox::GUI::MessageBox about(app, "About", "The gallery of mox GUI.");
//     about.Connect(mox::GUI::Dialog::Finished, [&] { std::cerr << about.Result() << '\n'; });
//     about.Open();
class MOX_GUI_API MessageBox : public Dialog {
public:
    enum Button : int { Ok = 1, Cancel = 2, Yes = 4, No = 8 };

    // buttons: Button values joined with |; none gives OK alone.
    MessageBox(mox::GUI::Application& app, std::string title, std::string text, int buttons = Ok);

    const std::string& Text() const;
    void SetText(std::string text);
    // The button of an answer, or null when the box does not have it.
    PushButton* ButtonOf(Button answer) const;
    // An alert to assistive technologies, its text inside it.
    void Describe(AccessibleDescription& about) const override;

private:
    Label Message;
    Column Lines;
};

}  // namespace mox::GUI

#endif
