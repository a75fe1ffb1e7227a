#include <window/Scene.h>

#include <chrono>
#include <ostream>

namespace window {

namespace {

// Placed by the layouts.
const mox::GUI::Rectangle Unplaced(0, 0, 0, 0);

}  // namespace

// Larger planes are drawn first: the back panel (2) under the main and info
// panels (1), and the dialog (0) over everything.
Scene::Scene(mox::GUI::Application& app, std::ostream& log)
    : Log(log),
      Sidebar(app, Unplaced, 1, SidebarColour),
      Back(app, Unplaced, 2, BackColour),
      Main(app, Unplaced, 1, MainColour),
      Title(Unplaced, 1, Main, TitleColour),
      Bar(0, Main),
      Info(app, Unplaced, 1, InfoColour),
      SmallDialog(std::make_unique<Dialog>(app)),
      Toggle(ButtonArea(0), 0, Sidebar, Glyph::Square),
      Timer(ButtonArea(1), 0, Sidebar, Glyph::Triangle),
      Reset(ButtonArea(2), 0, Sidebar, Glyph::Circle),
      ButtonCaptions{Caption(Toggle, window::ButtonCaptions[0], CaptionColour, ButtonWidth - CaptionIndent - CaptionEnd,
                             ButtonHeight),
                     Caption(Timer, window::ButtonCaptions[1], CaptionColour, ButtonWidth - CaptionIndent - CaptionEnd,
                             ButtonHeight),
                     Caption(Reset, window::ButtonCaptions[2], CaptionColour, ButtonWidth - CaptionIndent - CaptionEnd,
                             ButtonHeight)},
      TitleText(Title, TitleCaption, CaptionColour, 0, TitleHeight),
      InfoText(Info, InfoCaption, CaptionColour),
      FactNames{Caption(Info, window::FactNames[0], CaptionColour, FactNameWidth, CaptionHeight),
                Caption(Info, window::FactNames[1], CaptionColour, FactNameWidth, CaptionHeight)},
      FactValues{Caption(Info, "0", CaptionColour, 0, CaptionHeight),
                 Caption(Info, "", CaptionColour, 0, CaptionHeight)},
      Ticker(app)
{
    Report(Toggle, "toggle");
    Report(Timer, "timer");
    Report(Reset, "reset");
    Report(SmallDialog->CloseButton(), "close");
    Toggle.Connect(mox::GUI::Button::Clicked, [this](void*) { ToggleInfo(); });
    Timer.Connect(mox::GUI::Button::Clicked, [this](void*) { StartOrStopTimer(); });
    Reset.Connect(mox::GUI::Button::Clicked, [this](void*) {
        Bar.Restart();
        FactValues[0].SetText("0");
    });
    SmallDialog->CloseButton().Connect(mox::GUI::Button::Clicked, [this](void*) { CloseDialog(); });
    BuildLayouts();
}

void Scene::Apply(const mox::GUI::Rectangle& area)
{
    const std::string size = std::to_string(static_cast<int>(area.Right - area.Left)) + "x" +
        std::to_string(static_cast<int>(area.Bottom - area.Top));
    FactValues[1].SetText(size);
    Page.Apply(area);
    Say("layout " + size);
}

// Each layout with a widget places its captions inside it. The captions ask
// for fixed sizes (Caption::Hint): the buttons' make the sidebar as wide as
// they are with their glyphs, and the title's gives it its height; the info
// panel's caption wraps, and gives the panel the height of its lines at the
// panel's width.
void Scene::BuildLayouts()
{
    Controls.SetWidget(Sidebar);
    Controls.SetMargins(Margin, Margin, Margin, Margin);
    Controls.SetSpacing(Spacing);
    ColourButton* const buttons[ButtonCount] = {&Toggle, &Timer, &Reset};
    for (unsigned index = 0; index < ButtonCount; ++index) {
        ButtonInsides[index].SetWidget(*buttons[index]);
        ButtonInsides[index].SetMargins(CaptionIndent, 0, CaptionEnd, 0);
        ButtonInsides[index].Add(ButtonCaptions[index], 1);
        Controls.Add(ButtonInsides[index]);
    }
    Controls.AddStretch();

    TitleInside.SetWidget(Title);
    TitleInside.SetMargins(Margin / 2, 0, Margin / 2, 0);
    TitleInside.Add(TitleText, 1);
    TrackBox.SetMargins(Margin, Margin, Margin, Margin);
    TrackBox.Add(Bar, 1);
    MainInside.SetWidget(Main);
    MainInside.Add(TitleInside);
    MainInside.Add(TrackBox, 1);

    InfoInside.SetWidget(Info);
    InfoInside.SetMargins(Margin, Margin, Margin, Margin);
    InfoInside.Add(InfoText);
    Facts.SetHorizontalSpacing(FactSpacing);
    Facts.SetColumnStretch(1, 1);
    for (unsigned row = 0; row < FactCount; ++row) {
        Facts.Add(FactNames[row], static_cast<int>(row), 0);
        Facts.Add(FactValues[row], static_cast<int>(row), 1);
    }
    InfoInside.Add(Facts);
    InfoInside.AddStretch();

    Content.SetWidget(Back);
    Content.SetMargins(Margin, Margin, Margin, Margin);
    Content.SetSpacing(Spacing);
    Content.Add(MainInside, 1);
    Content.Add(InfoInside, 1);

    Page.Add(Controls);
    Page.Add(Content, 1);
}

// Connected before the button's action, so that its line comes first.
void Scene::Report(ColourButton& button, const std::string& name)
{
    button.Connect(mox::GUI::Button::Pressed, [this, name](void*) { Say("pressed " + name); });
    button.Connect(mox::GUI::Button::Released, [this, name](void*) { Say("released " + name); });
    button.Connect(mox::GUI::Button::Clicked, [this, name](void*) { Say("clicked " + name); });
    button.OnFocus = [this, name] { Say("focus " + name); };
}

// One insertion a line, so that a reader of an unbuffered stream never sees half of one.
void Scene::Say(const std::string& line)
{
    Log << line + "\n";
}

void Scene::ToggleInfo()
{
    Info.SetVisible(!Info.Visible);
}

void Scene::StartOrStopTimer()
{
    if (Ticker.IsActive()) {
        Ticker.Stop();
    } else {
        const auto period = std::chrono::milliseconds(static_cast<int>(TickSeconds * 1000));
        Ticker.Start(period, [this] { Tick(); });
    }
}

void Scene::Tick()
{
    Bar.Advance();
    FactValues[0].SetText(std::to_string(Bar.StepsTaken()));
    Say("timer tick " + std::to_string(Bar.StepsTaken()));
}

// Runs inside the close button's own "Clicked": destroying the dialog
// destroys the button too, which the toolkit allows.
void Scene::CloseDialog()
{
    SmallDialog.reset();
}

}  // namespace window
