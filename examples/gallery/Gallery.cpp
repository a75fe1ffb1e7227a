/*
 * Builds the main window's widgets and keeps them in step with one another, writing a log line for
 * each signal it handles. The constructor creates the pages in tab order, sets the starting
 * values, then fills the list, nests the layouts and connects the handlers. At run time the slider
 * drives the progress bar and the percent label, and the dark check box drives the application's
 * theme. The window's outermost column is wrapped in a layout that logs size changes before
 * placing the contents.
 */
#include <gallery/Gallery.h>

#include <gui/Theme.h>
#include <gui/ToolTip.h>

#include <cmath>
#include <ostream>
#include <string>

namespace gallery {

namespace {

using mox::GUI::Theme;

constexpr float Margin = 16;
constexpr float Spacing = 10;

std::string PercentText(int value)
{
    return std::to_string(value) + "%";
}

}  // namespace

// Keeps references only, so the column and the stream must outlive this object.
LoggedLayout::LoggedLayout(mox::GUI::Column& whole, std::ostream& log) : Whole(whole), Log(log)
{
}

// Sizes are compared after rounding, so going from 640 to 640.3 units wide logs nothing new. The
// remembered size starts at 0x0, so a first area that rounds to 0x0 is not logged either. The
// column is applied in every case, because the area may have moved without changing size.
void LoggedLayout::Apply(const mox::GUI::Rectangle& area)
{
    const long width = std::lround(area.Right - area.Left);
    const long height = std::lround(area.Bottom - area.Top);
    if (width != LoggedWidth || height != LoggedHeight) {
        Log << "layout " << width << "x" << height << "\n";
        LoggedWidth = width;
        LoggedHeight = height;
    }
    Whole.Apply(area);
}

Gallery::Gallery(mox::GUI::Application& app, std::ostream& log)
    : Tabs(app),
      Basics(Tabs.AddPage("Basics")),
      NameLabel(Basics, "Name"),
      Name(Basics),
      Ok(Basics, "OK"),
      Cancel(Basics, "Cancel"),
      Remember(Basics, "Remember me"),
      Small(Basics, "Small"),
      Medium(Basics, "Medium"),
      Large(Basics, "Large"),
      Amount(Basics),
      Progress(Basics),
      Percent(Basics, PercentText(StartValue)),
      List(Basics),
      Dark(Basics, "Dark theme"),
      SizeLabel(Basics, "Size"),
      Size(Basics),
      Data(Tabs, log),
      More(Tabs, log),
      Menus(app, Name, Dark, log),
      Log(log)
{
    Name.SetPlaceholder("Your name");
    mox::GUI::ToolTip::Set(Ok, "Accept the name");
    for (const char* size : {"Small", "Medium", "Large"}) {
        Size.AddItem(size);
    }
    // Index 1 is "Medium", matching the radio button checked below, but no handler ties the two
    // choices together afterwards.
    Size.SetCurrentIndex(1);
    Medium.SetChecked(true);
    Amount.SetValue(StartValue);
    // The handler that makes the bar follow the slider is not connected yet, so the bar needs the
    // starting value itself.
    Progress.SetValue(StartValue);
    // As wide as its widest value, so that the slider and the bar stay
    // still while the value changes.
    Percent.SetReservedText(PercentText(Amount.Maximum()));
    Percent.SetAlignment(mox::GUI::Alignment::End, mox::GUI::Alignment::Center);
    BuildList();
    BuildLayout();
    // Connecting after the setup above keeps the starting values of these widgets out of the log.
    Connect(app);
}

void Gallery::BuildLayout()
{
    Form.SetSpacing(Spacing);
    Form.Add(NameLabel, 0, 0);
    Form.Add(Name, 0, 1);
    Buttons.SetSpacing(Spacing);
    Buttons.Add(Ok);
    Buttons.Add(Cancel);
    Buttons.AddStretch();
    Form.Add(Buttons, 1, 1);
    Form.Add(Remember, 2, 1);
    // Column 1 takes the spare width, so the name field can grow while its label does not.
    Form.SetColumnStretch(1, 1);

    Sizes.SetSpacing(Spacing);
    for (mox::GUI::RadioButton* size : {&Small, &Medium, &Large}) {
        Sizes.Add(*size);
    }
    Sizes.AddStretch();

    Values.SetSpacing(Spacing);
    Values.Add(Amount, 1);
    Values.Add(Progress, 1);
    Values.Add(Percent);

    Footer.SetSpacing(Spacing);
    Footer.Add(Dark);
    Footer.AddStretch();
    Footer.Add(SizeLabel);
    Footer.Add(Size);

    Whole.SetMargins(Spacing, Spacing, Spacing, Spacing);
    Whole.SetSpacing(Spacing);
    Whole.Add(Form);
    Whole.Add(Sizes);
    Whole.Add(Values);
    Whole.Add(List, 1);
    Whole.Add(Footer);
    // Page 0 is "Basics", because its AddPage call is the first to run in the constructor's
    // initialiser list.
    Tabs.SetPageLayout(0, Whole);

    Body.SetMargins(Margin, Margin, Margin, Margin);
    Body.Add(Tabs, 1);
    // The menu bar goes straight into the window's column, outside the margins of Body, so it is
    // not inset as the tabs are.
    Window.Add(Menus.Bar);
    Window.Add(Body, 1);
}

void Gallery::BuildList()
{
    Rows.reserve(ListRows);
    for (int row = 1; row <= ListRows; ++row) {
        // Each label is a separate heap object, so its address stays the same even if the vector
        // has to move its pointers. Rows is declared after List, so the labels are destroyed
        // before the scroll area whose contents they belong to.
        Rows.push_back(std::make_unique<mox::GUI::Label>(List.Contents(), "Row " + std::to_string(row)));
        Lines.Add(*Rows.back());
    }
    List.SetContentLayout(Lines);
}

void Gallery::Connect(mox::GUI::Application& app)
{
    Name.Connect(mox::GUI::TextField::TextChanged, [this](void*) { Log << "TextChanged " << Name.Text() << "\n"; });
    Name.Connect(mox::GUI::TextField::Activated, [this](void*) { Log << "Activated " << Name.Text() << "\n"; });
    for (mox::GUI::PushButton* button : {&Ok, &Cancel}) {
        // The loop's pointer is captured by value, so each handler keeps its own button after the
        // loop has moved on. The loops below do the same.
        button->Connect(mox::GUI::Button::Clicked,
                        [this, button](void*) { Log << "Clicked " << button->Text() << "\n"; });
    }
    for (mox::GUI::CheckBox* box : {&Remember, &Dark}) {
        box->Connect(mox::GUI::CheckBox::Toggled,
                     [this, box](void*) { Log << "Toggled " << box->Text() << " " << box->IsChecked() << "\n"; });
    }
    for (mox::GUI::RadioButton* size : {&Small, &Medium, &Large}) {
        size->Connect(mox::GUI::RadioButton::Toggled,
                      [this, size](void*) { Log << "Toggled " << size->Text() << " " << size->IsChecked() << "\n"; });
    }
    Amount.Connect(mox::GUI::Slider::ValueChanged, [this](void*) {
        Log << "ValueChanged " << Amount.Value() << "\n";
        Progress.SetValue(Amount.Value());
        Percent.SetText(PercentText(Amount.Value()));
    });
    List.Connect(mox::GUI::ScrollArea::Scrolled,
                 [this](void*) { Log << "Scrolled " << std::lround(List.ScrollY()) << "\n"; });
    Tabs.Connect(mox::GUI::TabWidget::CurrentChanged, [this] {
        const int current = Tabs.CurrentIndex();
        Log << "CurrentChanged " << current << " " << Tabs.Tabs().TabText(current) << "\n";
    });
    Size.Connect(mox::GUI::ComboBox::CurrentChanged,
                 [this] { Log << "CurrentChanged " << Size.CurrentIndex() << " " << Size.CurrentText() << "\n"; });
    // This is the one place here that sets the theme. The Light and Dark menu actions only set the
    // check box and reach the theme through this signal. The handler refers to app, which must
    // therefore outlive the connection.
    Dark.Connect(mox::GUI::CheckBox::Toggled,
                 [this, &app](void*) { app.SetTheme(Dark.IsChecked() ? Theme::Dark() : Theme::Light()); });
}

}  // namespace gallery
