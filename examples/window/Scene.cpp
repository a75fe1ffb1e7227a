#include <window/Scene.h>

#include <ostream>

namespace window {

Scene::Scene(mox::GUI::Application& app, std::ostream& log)
    : App(app),
      Log(log),
      Back(app, RectangleOf(BackArea), 3, BackColour),
      Sidebar(app, RectangleOf(SidebarArea), 2, SidebarColour),
      Main(app, RectangleOf(MainArea), 1, MainColour),
      Title(RectangleOf(TitleArea), 1, Main, TitleColour),
      Badge(RectangleOf(BadgeArea), 0, Main, BadgeColour),
      Bar(TrackArea, 0, Main),
      Info(app, RectangleOf(InfoArea), 0, InfoColour),
      SmallDialog(std::make_unique<Dialog>(app)),
      Toggle(ToggleArea, 1, Sidebar, Glyph::Square),
      Timer(TimerArea, 0, Sidebar, Glyph::Triangle)
{
    Report(Toggle, "toggle");
    Report(Timer, "timer");
    Report(SmallDialog->CloseButton(), "close");
    Toggle.Connect(mox::GUI::Button::Clicked, [this](void*) { ToggleInfo(); });
    Timer.Connect(mox::GUI::Button::Clicked, [this](void*) { StartOrStopTimer(); });
    SmallDialog->CloseButton().Connect(mox::GUI::Button::Clicked, [this](void*) { CloseDialog(); });
}

Scene::~Scene()
{
    if (TimerId) {
        App.RemoveRecursiveTimer(*TimerId);
    }
}

// Connected before the button's action, so that its line comes first.
void Scene::Report(ColourButton& button, const std::string& name)
{
    button.Connect(mox::GUI::Button::Pressed, [this, name](void*) { Say("pressed " + name); });
    button.Connect(mox::GUI::Button::Released, [this, name](void*) { Say("released " + name); });
    button.Connect(mox::GUI::Button::Clicked, [this, name](void*) { Say("clicked " + name); });
}

// One insertion a line, so that a reader of an unbuffered stream never sees half of one.
void Scene::Say(const std::string& line)
{
    Log << line + "\n";
}

void Scene::ToggleInfo()
{
    Info.Visible = !Info.Visible;
}

void Scene::StartOrStopTimer()
{
    if (TimerId) {
        App.RemoveRecursiveTimer(*TimerId);
        TimerId.reset();
    } else {
        TimerId = App.AddRecursiveTimer([this] { Tick(); }, TickSeconds, TickSeconds);
    }
}

void Scene::Tick()
{
    Bar.Advance();
    Say("timer tick " + std::to_string(Bar.StepsTaken()));
}

// Runs inside the close button's own "Clicked": destroying the dialog
// destroys the button too, which the toolkit allows.
void Scene::CloseDialog()
{
    SmallDialog.reset();
}

}  // namespace window
