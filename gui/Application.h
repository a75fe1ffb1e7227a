#ifndef MOX_GUI_APPLICATION_H
#define MOX_GUI_APPLICATION_H

#include <gui/ApplicationUtilities.h>
#include <gui/Emittable.h>
#include <gui/Export.h>
#include <gui/Input.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <ctime>
#include <functional>
#include <list>
#include <optional>

namespace mox::GUI {

class GraphicObject;

// The root of the toolkit: the registry of top-level objects, the drawing
// pass over them, and the timers.
//
// Lifetime: the application never deletes a registered object. Destroying
// the application detaches its top-level objects, which may outlive it but
// may then only be destroyed (see GraphicObject). The application itself
// must not be destroyed while one of its own operations runs.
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
    // Sets the quit flag, which QuitRequested reads and Wait clears.
    void Exit();
    bool QuitRequested() const;
    // The application's own step after the drawing in every pass: nothing.
    void Actualise();
    // Draws every top-level object and its subtree, in registry order.
    void DrawGUI();
    // One pass: DrawGUI, then the application's own Actualise step.
    void DrawGUIAndActualise();

    // Input, delivered by the host from its window system's callbacks, with
    // positions in the coordinates of the objects' rectangles. Each returns
    // whether an object handled the event; none writes a trace line.
    //
    // A pointer event goes to the pointer's grab if there is one, otherwise
    // to ObjectAt and then up through its parents until one handles it; keys
    // and text go the same way from the focus. A press first moves the focus
    // to the nearest object, from the one hit up, that accepts it. Tab and
    // Shift+Tab, when nothing handles them, move the focus to the next or
    // previous object that accepts it, in drawing order, wrapping around.
    // An object hidden (or under a hidden ancestor) loses the hover, the
    // grab and the focus at the next event.
    bool PointerMoved(float x, float y);
    bool PointerPressed(float x, float y, unsigned button);
    bool PointerReleased(float x, float y, unsigned button);
    // repeat: the press repeats a key held down (GLFW_REPEAT).
    bool KeyPressed(int key, unsigned modifiers, bool repeat = false);
    bool KeyReleased(int key, unsigned modifiers);
    bool TextEntered(char32_t codepoint);

    // The object that a pass draws last among those whose rectangle holds
    // the point (Left <= x < Right, Top <= y < Bottom), or null: children
    // lie above their parent, later top-level objects above earlier ones.
    GraphicObject* ObjectAt(float x, float y) const;
    // The object under the pointer, the one that grabbed it, and the one
    // with the focus; each null when there is none.
    GraphicObject* Hovered() const;
    GraphicObject* PointerGrab() const;
    GraphicObject* Focus() const;
    // Null clears the focus; an object that does not accept it, or that no
    // pass of this application draws, or that is disabled, leaves the focus
    // as it is.
    void SetFocus(GraphicObject* object);
    // Moves second to come right after first in the Tab order, as Qt's
    // QWidget::setTabOrder does. Does nothing unless both are objects of
    // this application.
    void SetTabOrder(GraphicObject& first, GraphicObject& second);

    // Each add operation returns the new timer's identifier. Single-shot and
    // counted timers share one identifier space and repeating timers have
    // another; freed identifiers come back first, the last freed first.
    // Times are in seconds. For AddOnceTimer, time is the delay. The other
    // two take the period first: time is the period, timefirst the delay
    // until the first firing, and nb how many times a counted timer fires.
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

    // Reads the clock once and runs the action of every timer due then, each
    // once, earliest due first; among equal due times single-shot and
    // counted timers go first, then repeating ones, each kind in the order
    // it was added. Returns how many actions ran; an empty action is not
    // called and not counted.
    //
    // Before its action runs, a timer is stepped: a single-shot timer, and a
    // counted one on its last firing, is removed as RemoveTimer removes it;
    // a counted timer with a count of 0 is removed without running. Any
    // other timer is next due one period after the time it was due, skipping
    // the periods that are already past (they do not count for a counted
    // timer), so it keeps its phase; with a period of 0 or less it is due
    // again at the next call. A due time past the range of clock_t stays at
    // its largest value.
    //
    // An action may add, remove, delay or set any timer, itself included, and
    // what it does stands. A timer that is not due when the call reads the
    // clock, or is added during the call, waits for a later call; one removed
    // or moved past the reading before its turn does not run. A call from
    // inside an action runs nothing and returns 0. An exception out of an
    // action passes to the caller: its timer has been stepped already, and
    // the timers not yet run stay due. The application must not be destroyed
    // while an action runs.
    //
    // Firing allocates nothing unless an action does, as adding a timer does.
    std::size_t FireTimers();
    // Milliseconds from now until the earliest due time, 0 when a timer is
    // due, empty when there is no timer: how long a host loop may sleep.
    std::optional<clock_t> TimeToNextTimer() const;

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
    Implementation::Dispatcher Input{ChildWidgets};
    std::list<Implementation::NumberedTimers> Timers;
    std::list<unsigned int> FreeTimers;
    std::list<Implementation::RecursiveTimers> RecursiveTimers;
    std::list<unsigned int> FreeRecursiveTimers;
    // A list node for each timer, which frees its identifier when it goes.
    std::list<unsigned int> SpareTimerIds;
    std::list<unsigned int> SpareRecursiveTimerIds;
    // The call of FireTimers that is running, if any.
    Implementation::TimerRound<Implementation::NumberedTimers> TimersRound;
    Implementation::TimerRound<Implementation::RecursiveTimers> RecursiveTimersRound;
    bool FiringTimers = false;
    Implementation::Rectangle<float> GlWindowPos;
    TimeSource Clock;
};

}  // namespace mox::GUI

#include <gui/Application.inl>

#endif
