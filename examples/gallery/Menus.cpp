/*
 * Assembles the menus and turns their actions into calls on the name field, the dark check box,
 * the application and the about box. Building comes first, then connecting, so the handlers see
 * only what happens after setup. Every action gets a logging handler, and most get a second one
 * that does the work; New and Open only log. The field and the check box belong to the caller and
 * must outlive the handlers.
 */
#include <gallery/Menus.h>

#include <gui/PushButton.h>

#include <ostream>

namespace gallery {

Menus::Menus(mox::GUI::Application& app, mox::GUI::TextField& name, mox::GUI::CheckBox& dark, std::ostream& log)
    : Bar(app),
      File(app, "File"),
      Edit(app, "Edit"),
      View(app, "View"),
      Theme(app, "Theme"),
      Help(app, "Help"),
      New(app, "New", "Ctrl+N"),
      Open(app, "Open…", "Ctrl+O"),
      Quit(app, "Quit", "Ctrl+Q"),
      Undo(app, "Undo", "Ctrl+Z"),
      Redo(app, "Redo", "Ctrl+Shift+Z"),
      Cut(app, "Cut", "Ctrl+X"),
      Copy(app, "Copy", "Ctrl+C"),
      Paste(app, "Paste", "Ctrl+V"),
      Light(app, "Light"),
      Dark(app, "Dark"),
      About(app, "About"),
      AboutBox(app, "About", "The gallery of mox GUI: every widget of the toolkit, in one window."),
      Log(log)
{
    Build();
    Connect(app, name, dark);
}

void Menus::Build()
{
    File.AddAction(New);
    File.AddAction(Open);
    File.AddSeparator();
    File.AddAction(Quit);
    for (mox::GUI::Action* action : {&Undo, &Redo}) {
        Edit.AddAction(*action);
    }
    Edit.AddSeparator();
    for (mox::GUI::Action* action : {&Cut, &Copy, &Paste}) {
        Edit.AddAction(*action);
    }
    Themes.Add(Light);
    Themes.Add(Dark);
    // The mark is set by hand to agree with a dark check box that starts unchecked, since no
    // handler links them yet.
    Light.SetChecked(true);
    Theme.AddAction(Light);
    Theme.AddAction(Dark);
    // Theme hangs under View as a submenu, which is why the loop below leaves it out of the bar.
    View.AddMenu(Theme);
    Help.AddAction(About);
    for (mox::GUI::Menu* menu : {&File, &Edit, &View, &Help}) {
        Bar.AddMenu(*menu);
    }
}

void Menus::Connect(mox::GUI::Application& app, mox::GUI::TextField& name, mox::GUI::CheckBox& dark)
{
    for (mox::GUI::Action* action : {&New, &Open, &Quit, &Undo, &Redo, &Cut, &Copy, &Paste, &Light, &Dark, &About}) {
        action->Connect(mox::GUI::Action::Triggered, [this, action] { Log << "Triggered " << action->Text() << "\n"; });
    }
    Quit.Connect(mox::GUI::Action::Triggered, [&app] { app.Exit(); });
    Undo.Connect(mox::GUI::Action::Triggered, [&name] { name.Undo(); });
    Redo.Connect(mox::GUI::Action::Triggered, [&name] { name.Redo(); });
    Cut.Connect(mox::GUI::Action::Triggered, [&name] { name.Cut(); });
    Copy.Connect(mox::GUI::Action::Triggered, [&name] { name.Copy(); });
    Paste.Connect(mox::GUI::Action::Triggered, [&name] { name.Paste(); });
    // Light and Dark change the check box and not the theme itself. The check box's Toggled signal
    // then sets the matching action below, so the menu mark is right whichever control was used.
    Light.Connect(mox::GUI::Action::Triggered, [&dark] { dark.SetChecked(false); });
    Dark.Connect(mox::GUI::Action::Triggered, [&dark] { dark.SetChecked(true); });
    dark.Connect(mox::GUI::CheckBox::Toggled, [this, &dark] { (dark.IsChecked() ? Dark : Light).SetChecked(true); });
    About.Connect(mox::GUI::Action::Triggered, [this] { AboutBox.Open(); });
    AboutBox.Connect(mox::GUI::Dialog::Finished, [this] {
        const mox::GUI::PushButton* button = AboutBox.FindButton(AboutBox.Result());
        // A null button is logged as "Rejected"; when the result belongs to the OK button, the
        // line reads "Finished About OK".
        Log << "Finished " << AboutBox.Title() << " " << (button != nullptr ? button->Text() : "Rejected") << "\n";
    });
}

}  // namespace gallery
