#include <gui/GraphicObject.h>
#include <gui/Timer.h>

#include <algorithm>
#include <cmath>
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

inline void Application::Actualise()
{
}

inline void Application::DrawGUIAndActualise()
{
    DrawGUI();
    Actualise();
}

inline void Application::SetContentScale(float scale)
{
    Scale = scale > 0 && std::isfinite(scale) ? std::clamp(scale, MinimumContentScale, MaximumContentScale) : 1;
}

inline float Application::ContentScale() const
{
    return Scale;
}

inline std::shared_ptr<void>& Application::Extension(const void* key)
{
    return Extensions[key];
}

template <class Look, class>
void Application::SetTheme(Look theme)
{
    KeepTheme(std::move(theme));
    ++ThemeChanges;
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
