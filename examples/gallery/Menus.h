#ifndef MOX_GUI_EXAMPLES_GALLERY_MENUS_H
#define MOX_GUI_EXAMPLES_GALLERY_MENUS_H

#include <gui/Action.h>
#include <gui/Application.h>
#include <gui/CheckBox.h>
#include <gui/Menu.h>
#include <gui/MenuBar.h>
#include <gui/MessageBox.h>
#include <gui/TextField.h>

#include <iosfwd>

namespace gallery {

// The gallery's menu bar: File (New, Open…, and Quit with Ctrl+Q, which
// ends the program), Edit (Undo, Redo, Cut, Copy and Paste, with their
// usual shortcuts, acting on the name field), View (Theme ▸ Light and Dark,
// radio items that follow and set the "Dark theme" check box) and Help
// (About, which opens a message box with OK). Each action writes one line
// to log, "Triggered Quit", and the message box "Finished About OK".
class Menus {
public:
    Menus(mox::GUI::Application& app, mox::GUI::TextField& name, mox::GUI::CheckBox& dark, std::ostream& log);
    Menus(const Menus&) = delete;
    Menus& operator=(const Menus&) = delete;

    mox::GUI::MenuBar Bar;
    mox::GUI::Menu File;
    mox::GUI::Menu Edit;
    mox::GUI::Menu View;
    mox::GUI::Menu Theme;
    mox::GUI::Menu Help;
    mox::GUI::Action New;
    mox::GUI::Action Open;
    mox::GUI::Action Quit;
    mox::GUI::Action Undo;
    mox::GUI::Action Redo;
    mox::GUI::Action Cut;
    mox::GUI::Action Copy;
    mox::GUI::Action Paste;
    mox::GUI::Action Light;
    mox::GUI::Action Dark;
    mox::GUI::Action About;
    mox::GUI::MessageBox AboutBox;

private:
    void Build();
    void Connect(mox::GUI::Application& app, mox::GUI::TextField& name, mox::GUI::CheckBox& dark);

    mox::GUI::ActionGroup Themes;
    std::ostream& Log;
};

}  // namespace gallery

#endif
