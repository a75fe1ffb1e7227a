#include <gui/GraphicObject.h>
#include <gui/Timer.h>
#include <gui/Trace.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

namespace mox::GUI::Implementation {

inline NumberedTimers::NumberedTimers(unsigned idcode, std::function<void()> fc, float nexttime, float period,
                                      unsigned nbleft, clock_t now)
    : id(idcode),
      TimerFunction(std::move(fc)),
      TimeUntilNext(TicksFromSeconds(static_cast<double>(now), nexttime)),
      Step(TicksFromSeconds(0, period)),
      NumberLeft(nbleft)
{
}

inline RecursiveTimers::RecursiveTimers(unsigned idcode, std::function<void()> fc, float nexttime, float period,
                                        clock_t now)
    : id(idcode),
      TimerFunction(std::move(fc)),
      TimeUntilNext(TicksFromSeconds(static_cast<double>(now), nexttime)),
      Step(TicksFromSeconds(0, period))
{
}

}  // namespace mox::GUI::Implementation

namespace mox::GUI {

inline Application::Application() : GlWindowPos(0, 0, 0, 0), Clock(Implementation::MillisecondClock)
{
    FreeTimers.push_back(0);
    FreeRecursiveTimers.push_back(0);
}

inline Application::Application(const Options& options) : Application()
{
    if (!options.Trace) {
        SilencedTrace = TraceOutput();
        SetTraceOutput(nullptr);
    }
}

inline Application::~Application()
{
    Timer::Orphan(NewestTimer);
    ChildWidgets.VisitEach([](GraphicObject* object) { object->Detach(); });
    if (SilencedTrace && TraceOutput() == nullptr) {
        SetTraceOutput(*SilencedTrace);
    }
}

inline void Application::RegisterWidget(GraphicObject* ChildWidget, unsigned int plan)
{
    if (ChildWidget == nullptr) {
        throw std::bad_typeid();
    }
    Implementation::TraceType("\nRegister : ", *ChildWidget);
    const auto entry = ChildWidgets.Insert(ChildWidget, plan);
    try {
        Pass.Added(0);
    } catch (...) {
        ChildWidgets.Erase(entry);
        throw;
    }
    ChildWidget->Registered(ChildWidgets, entry);
    Hits.Added(*ChildWidget);
    RedrawNeeded = true;
}

inline void Application::Actualise()
{
}

inline void Application::DrawGUI()
{
    if (Pass.IsRunning()) {
        return;
    }
    RedrawNeeded = false;
    try {
        Pass.Run();
    } catch (...) {
        RedrawNeeded = true;
        throw;
    }
}

inline void Application::DrawGUIAndActualise()
{
    DrawGUI();
    Actualise();
}

inline bool Application::NeedsRedraw() const
{
    return RedrawNeeded;
}

inline void Application::RequestRedraw()
{
    RedrawNeeded = true;
}

inline bool Application::PointerMoved(float x, float y)
{
    const bool handled = Input.PointerMoved(x, y);
    Observers.Tell(&InputObserver::PointerMoveDelivered, PointerEvent{x, y, 0});
    return handled;
}

inline bool Application::PointerPressed(float x, float y, unsigned button, unsigned modifiers)
{
    const bool handled = Input.PointerPressed(x, y, button, modifiers);
    const PointerEvent event{x, y, button, modifiers};
    return Observers.Tell(!handled, &InputObserver::PointerPressDelivered, event, handled) || handled;
}

inline bool Application::PointerReleased(float x, float y, unsigned button)
{
    const bool handled = Input.PointerReleased(x, y, button);
    Observers.Tell(&InputObserver::PointerReleaseDelivered, PointerEvent{x, y, button});
    return handled;
}

inline void Application::PointerLeft()
{
    Input.PointerLeft();
    Observers.Tell(&InputObserver::PointerLeftDelivered);
}

inline void Application::RefreshHover()
{
    Input.RefreshHover();
}

inline bool Application::PointerScrolled(float dx, float dy)
{
    const bool handled = Input.PointerScrolled(dx, dy);
    Observers.Tell(&InputObserver::PointerScrollDelivered, ScrollEvent{dx, dy});
    return handled;
}

inline bool Application::KeyPressed(int key, unsigned modifiers, bool repeat)
{
    const bool handled = Input.KeyPressed(key, modifiers, repeat);
    const KeyEvent event{key, modifiers, repeat};
    return Observers.Tell(!handled, &InputObserver::KeyDelivered, event, true, handled) || handled;
}

inline bool Application::KeyReleased(int key, unsigned modifiers)
{
    const bool handled = Input.KeyReleased(key, modifiers);
    const KeyEvent event{key, modifiers, false};
    return Observers.Tell(!handled, &InputObserver::KeyDelivered, event, false, handled) || handled;
}

inline void Application::AddInputObserver(InputObserver& observer)
{
    Observers.Add(observer);
}

inline void Application::RemoveInputObserver(InputObserver& observer)
{
    Observers.Remove(observer);
}

inline void Application::CancelHolds()
{
    Input.CancelHolds();
}

inline bool Application::TextEntered(char32_t codepoint)
{
    return Input.TextEntered(codepoint);
}

inline bool Application::TextComposing(std::string_view preedit, std::size_t caret)
{
    return Input.TextComposing(preedit, caret);
}

inline bool Application::NeedsLayout() const
{
    return LayoutRequested;
}

inline void Application::ClearLayoutRequest()
{
    LayoutRequested = false;
}

inline void Application::SetContentScale(float scale)
{
    Scale = scale > 0 && std::isfinite(scale) ? std::clamp(scale, MinimumContentScale, MaximumContentScale) : 1;
}

inline float Application::ContentScale() const
{
    return Scale;
}

inline Implementation::DrawingPass* Application::RunningPass()
{
    return Pass.IsRunning() ? &Pass : nullptr;
}

inline std::shared_ptr<void>& Application::Extension(const void* key)
{
    return Extensions[key];
}

inline GraphicObject* Application::ObjectAt(float x, float y) const
{
    return Input.ObjectAt(x, y);
}

inline GraphicObject* Application::Hovered() const
{
    return Input.Hovered();
}

inline GraphicObject* Application::PointerGrab() const
{
    return Input.PointerGrab();
}

inline GraphicObject* Application::Focus() const
{
    return Input.Focus();
}

inline void Application::SetFocus(GraphicObject* object)
{
    Input.SetFocus(object);
}

inline bool Application::MoveFocus(bool backward)
{
    return Input.MoveFocus(backward);
}

inline void Application::SetTabOrder(GraphicObject& first, GraphicObject& second)
{
    if (&first.Application == this && &second.Application == this) {
        Input.SetTabOrder(first, second);
    }
}

template <class Look, class>
void Application::SetTheme(Look theme)
{
    KeepTheme(std::move(theme));
    ++ThemeChanges;
    LayoutRequested = true;
    RequestRedraw();
    TellThemeChange();
}

template <class Look, class>
void Application::SetDefaultTheme(Look theme)
{
    if (!CurrentTheme.has_value()) {
        KeepTheme(std::move(theme));
        RequestRedraw();
    }
}

template <class Look>
void Application::KeepTheme(Look theme)
{
    const auto intensity = [](auto channel) { return static_cast<float>(channel) / 255; };
    ThemeWindowColour = {intensity(theme.Window.Red), intensity(theme.Window.Green), intensity(theme.Window.Blue)};
    CurrentTheme = std::move(theme);
}

inline const std::any& Application::ThemeSlot() const
{
    return CurrentTheme;
}

inline unsigned Application::ThemeRevision() const
{
    return ThemeChanges;
}

inline const std::optional<std::array<float, 3>>& Application::WindowColour() const
{
    return ThemeWindowColour;
}

}  // namespace mox::GUI
