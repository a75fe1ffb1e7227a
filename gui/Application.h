#ifndef MOX_GUI_APPLICATION_H
#define MOX_GUI_APPLICATION_H

#include <gui/ApplicationUtilities.h>
#include <gui/Emittable.h>
#include <gui/Export.h>
#include <gui/Utilities.h>

#include <ctime>
#include <functional>
#include <list>

namespace mox::GUI {

class GraphicObject;

// The root of the toolkit: the registry of top-level objects, the drawing
// pass over them, and the timers.
//
// Lifetime: the application never deletes a registered object, and
// destroying an object does not unregister it. Keep every object built on
// the application alive until the last pass that can reach it; destroying
// the application touches no registered object.
//
// Drawing calls OpenGL on the context current on the calling thread; the
// toolkit makes no context and sets no matrix.
class MOX_GUI_API Application : public Emittable<Application> {
    friend class GraphicObject;

public:
    using TimeSource = std::function<clock_t()>;

    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Clears the quit flag and runs exactly one drawing pass.
    void Wait();
    // Sets the quit flag; nothing reads it yet.
    void Exit();
    // The application's own step after the drawing in every pass: nothing.
    void Actualise();
    // Draws every top-level object and its subtree, in registry order.
    void DrawGUI();
    void DrawGUIAndActualise();

    // Each add operation returns the new timer's identifier. Single-shot and
    // counted timers share one identifier space and repeating timers have
    // another; freed identifiers come back first, the last freed first.
    // Nothing fires timers: they are records until removed.
    unsigned AddOnceTimer(std::function<void()> function, float time);
    unsigned AddNumberedTimer(std::function<void()> function, float time, unsigned nb, float timefirst);
    unsigned AddRecursiveTimer(std::function<void()> function, float time, float timefirst);
    // Removing or changing an identifier that names no timer does nothing.
    void RemoveRecursiveTimer(unsigned id);
    void RemoveTimer(unsigned id);
    // Moves the timer's due time later by delay seconds.
    void DelayRecursiveTimer(unsigned id, float delay);
    void DelayTimer(unsigned id, float delay);
    // Makes the timer due time seconds from now.
    void SetNextTimeRecursive(unsigned id, float time);
    void SetNextTime(unsigned id, float time);

    // The timer with that identifier, or null.
    const Implementation::NumberedTimers* FindTimer(unsigned id) const;
    const Implementation::RecursiveTimers* FindRecursiveTimer(unsigned id) const;

    // The clock that timers count from, in milliseconds; an empty source
    // restores the default, Implementation::MillisecondClock.
    void SetTimeSource(TimeSource source);

    // The window's rectangle: all zero, as nothing sets it yet.
    const Implementation::Rectangle<float>& GlPosition() const;

private:
    void RegisterWidget(GraphicObject* ChildWidget, unsigned int plan);

    bool IsResponsibleOfScreen = true;
    bool Quit = false;
    Implementation::Sorted<GraphicObject*, unsigned int, std::list> ChildWidgets;
    std::list<Implementation::NumberedTimers> Timers;
    std::list<unsigned int> FreeTimers;
    std::list<Implementation::RecursiveTimers> RecursiveTimers;
    std::list<unsigned int> FreeRecursiveTimers;
    Implementation::Rectangle<float> GlWindowPos;
    TimeSource Clock;
};

}  // namespace mox::GUI

#include <gui/Application.inl>

#endif
