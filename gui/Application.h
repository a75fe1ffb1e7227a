#ifndef MOX_GUI_APPLICATION_H
#define MOX_GUI_APPLICATION_H

#include <gui/ApplicationUtilities.h>
#include <gui/Clipboard.h>
#include <gui/Emittable.h>
#include <gui/Export.h>
#include <gui/InputEvents.h>
#include <gui/InputObserver.h>
#include <gui/Popup.h>
#include <gui/Utilities.h>

#include <any>
#include <array>
#include <cstddef>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mox::GUI {

class AccessibilityObserver;
class GraphicObject;
class Timer;
struct Theme;

namespace Implementation {
class DrawingPass;
class Scene;
}  // namespace Implementation

// What an application is built with.
struct ApplicationOptions {
    // Whether the toolkit's trace goes on where it goes (standard output by
    // default). False silences it from the application's construction on,
    // for the whole process, as a program that shows a window wants; the
    // application's destruction gives the trace its output back, unless the
    // program set another meanwhile.
    bool Trace = true;
};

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
    friend class Timer;
    friend class Implementation::Scene;

public:
    // What the parts of the application's scene reach of an object beyond
    // its public contract (gui/SceneAccess.h); not for programs.
    class SceneAccess;

    using TimeSource = std::function<clock_t()>;
    using Options = ApplicationOptions;
    // The options of a program that wants no trace: Application
    // app(Application::WithoutTrace).
    static constexpr Options WithoutTrace{false};

    Application();
    explicit Application(const Options& options);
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

    // Whether the picture may have changed since the last pass, so that a
    // host draws only when it has to. Set by the application's construction,
    // by registering or destroying an object that a pass can reach, by its
    // SetArea, SetVisible (when the visibility changes) and RequestRedraw,
    // and by RequestRedraw here; writing an object's Visible field directly
    // is not seen. A pass clears it as it starts, so a change made during
    // the pass keeps it set for the next one; a pass that ends in an
    // exception leaves it set.
    bool NeedsRedraw() const;
    void RequestRedraw();

    // Damage-limited frames, for a host whose framebuffer keeps its pixels
    // from one frame to the next (mox::GUI::PartialFrame draws them). Off
    // until TrackDamage: from then on the application keeps the areas of
    // the window that changes made stale, in the objects' coordinates: where
    // an object was and is after SetArea, where one appears that asked for
    // a redraw, was shown, hidden, enabled, disabled, built or destroyed
    // (its subtree's too where it does not clip its children), the contents
    // of one whose offset changed, and all of the window for
    // Application::RequestRedraw, a new window area or a theme. TakeDamage
    // hands them over (the window area alone when all of it is stale, as it
    // is at first) and starts afresh, clearing NeedsRedraw as a pass does.
    void TrackDamage();
    void TakeDamage(std::vector<Implementation::Rectangle<float>>& areas);
    // A pass that draws, of the objects and open popups, only those that
    // meet area, each between the clip planes Wait's pass gives it, and
    // traces those alone; an object left out still has its children drawn
    // where they meet area, unless it clips them. The host keeps the pixels
    // to area (a scissor) and clears them first. A pass started while one
    // runs does nothing; one that ends in an exception marks the whole
    // window stale.
    void DrawWithin(const Implementation::Rectangle<float>& area);

    // Input, delivered by the host from its window system's callbacks, with
    // positions in the coordinates of the objects' rectangles. Each returns
    // whether an object handled the event; none writes a trace line.
    //
    // A pointer event goes to the pointer's grab if there is one, otherwise
    // to ObjectAt and then up through its parents until one handles it; keys
    // and text go the same way from the focus. A pointer event that lands on
    // a disabled object goes to nobody and counts as handled; the wheel goes
    // to Hovered(), which is never disabled. A press first moves the focus
    // to the nearest object, from the one hit up, that accepts it.
    //
    // Tab and Shift+Tab, when nothing handles them, move the focus to the
    // next or previous object in the Tab order that accepts it and is shown
    // and enabled, wrapping around. The Tab order is the order in which the
    // objects were built, across the whole application (SetTabOrder changes
    // it); a destroyed object leaves it, and with no focus Tab starts from
    // the first object.
    //
    // The hover is a chain: ObjectAt's object (or, when that is disabled,
    // its nearest enabled ancestor) and each of its ancestors are under the
    // pointer, and Hovered() is the innermost. It does not move while the
    // pointer is grabbed.
    //
    // An object hidden, or detached by the destruction of an ancestor, or
    // under a hidden ancestor, loses the grab, the hover and the focus at the
    // start of the next event, in that order: a grab cancel, the leaves and
    // the focus loss (a disabled one at once). That clean-up finishes even
    // when one of its handlers throws; the first exception passes on after
    // it, and the event is not delivered.
    //
    // An event offered to an object's parents stops at one that is no longer
    // shown and enabled, as far as its own Visible tells, or that its
    // handler destroyed.
    // NOTE: hiding an object further up, by writing its Visible, stops the
    // event only when it reaches that object: delivery through N parents
    // takes N steps, not a walk to the root at each.
    bool PointerMoved(float x, float y);
    // modifiers: the keys held at the press (GLFW's mods), as for KeyPressed.
    bool PointerPressed(float x, float y, unsigned button, unsigned modifiers = 0);
    bool PointerReleased(float x, float y, unsigned button);
    // The pointer left the window: the hover chain leaves, innermost first,
    // as when the pointer moves onto nothing. A grab goes on and the hover
    // stays as it is until the grab ends, then leaves too. Until the next
    // move or press, a release that no grab takes goes to nobody. The next
    // move enters again.
    void PointerLeft();
    // Moves the hover to what lies under the pointer's last position now,
    // for objects that moved, appeared, were hidden or went while the
    // pointer stood still (a scroll, a layout, a row destroyed): the leaves
    // and enters of a move there, without the move; once the pointer left
    // the window, the hover leaves (as after a grab that went on and was
    // cancelled). It begins with the clean-up, as an event does. Nothing
    // more while the pointer is grabbed or before the first pointer event.
    // A host calls it before each frame (GlfwHost does).
    void RefreshHover();
    // The scroll wheel, in notches (GLFW's offsets): dy > 0 scrolls up, dx > 0
    // left. It goes to the grab, else to the object under the pointer.
    bool PointerScrolled(float dx, float dy);
    // repeat: the press repeats a key held down (GLFW_REPEAT).
    bool KeyPressed(int key, unsigned modifiers, bool repeat = false);
    bool KeyReleased(int key, unsigned modifiers);
    bool TextEntered(char32_t codepoint);
    // Input-method composition, sent to the focus: preedit is the text being
    // composed (UTF-8) and caret a byte offset in it. Each call replaces the
    // one before; an empty preedit ends the composition. The input method
    // commits its result through TextEntered.
    bool TextComposing(std::string_view preedit, std::size_t caret);
    // Ends every hold without its release, for a host whose window lost the
    // keyboard focus: releases made in another window come late or never,
    // and must not click (GLFW sends them at once, as if made here). The
    // pointer's grab ends with HandlePointerCancel (a held Button emits
    // "Released" and no "Clicked"), then the focus and each of its parents
    // get HandleKeyCancel (a Button held by Space ends as on Escape). The
    // focus and the hover stay; the releases that follow find nothing
    // held. Finishes when a handler throws, then passes on the first
    // exception.
    void CancelHolds();
    // Tells observer of the input delivered from now on, after each
    // delivery, until it is removed (see InputObserver); observers are told
    // in the order they were added. Removing one that is not there does
    // nothing.
    void AddInputObserver(InputObserver& observer);
    void RemoveInputObserver(InputObserver& observer);
    // The one observer that follows the tree for assistive technologies (the
    // accessibility component), or null for none, as at the start; setting
    // one replaces the one before.
    void SetAccessibilityObserver(mox::GUI::AccessibilityObserver* observer);
    mox::GUI::AccessibilityObserver* AccessibilityObserver() const;

    // The object that a pass draws last among those whose rectangle holds
    // the point (Left <= x < Right, Top <= y < Bottom), or null: children
    // lie above their parent, and among objects on equal planes the older
    // one is drawn last, so it is on top.
    GraphicObject* ObjectAt(float x, float y) const;
    // The innermost object under the pointer, the one that grabbed it, and
    // the one with the focus; each null when there is none.
    GraphicObject* Hovered() const;
    GraphicObject* PointerGrab() const;
    GraphicObject* Focus() const;
    // Null clears the focus; an object that does not accept it, or that no
    // pass of this application draws, or that is disabled, leaves the focus
    // as it is.
    void SetFocus(GraphicObject* object);
    // Moves the focus as Tab does when nothing handles it (backward: as
    // Shift+Tab), and tells whether an object took it: for a widget that
    // handles Tab to follow the focus, as a scroll area brings the object
    // that gets it into view.
    bool MoveFocus(bool backward);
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
    // Whether a call of FireTimers is running: a timer's action is on the
    // stack, and a loop started from it would fire no timer.
    bool IsFiringTimers() const;
    // Milliseconds from now until the earliest due time, 0 when a timer is
    // due, empty when there is no timer: how long a host loop may sleep.
    std::optional<clock_t> TimeToNextTimer() const;

    // The timer with that identifier, or null.
    const Implementation::NumberedTimers* FindTimer(unsigned id) const;
    const Implementation::RecursiveTimers* FindRecursiveTimer(unsigned id) const;

    // The clock that timers count from, in milliseconds; an empty source
    // restores the default, Implementation::MillisecondClock.
    void SetTimeSource(TimeSource source);
    // That clock's reading now, which widgets time double clicks with.
    clock_t Now() const;

    // The clipboard that text widgets cut, copy and paste through: the
    // host's, once it sets one, which the application then owns. Without
    // one (or after SetClipboard(nullptr)) the application keeps the text
    // to itself, so copy and paste still work within the program.
    void SetClipboard(std::unique_ptr<mox::GUI::Clipboard> clipboard);
    mox::GUI::Clipboard& Clipboard() const;

    // Whether an object asked, with GraphicObject::RequestLayout, for its
    // layout to be applied again since the host last cleared the request.
    bool NeedsLayout() const;
    // The host's acknowledgement, once it applied its layout.
    void ClearLayoutRequest();

    // Device pixels per unit of the objects' coordinates, which the host
    // sets from its window's content scale; 1 until then. Text is rasterised
    // at this scale, so it is never stretched. A scale that is not a finite
    // number above 0 is taken as 1, and one outside MinimumContentScale to
    // MaximumContentScale is clamped into that range.
    static constexpr float MinimumContentScale = 1.0f / 16;
    static constexpr float MaximumContentScale = 16;
    void SetContentScale(float scale);
    float ContentScale() const;

    // A slot for what another library keeps per application (the widgets
    // library's glyph atlas, for instance): empty on first use, and
    // destroyed with the application, before anything else of it. Key: any
    // address that the library owns.
    std::shared_ptr<void>& Extension(const void* key);
    // The pass that runs now, if one does: for painters that keep state
    // across Draws (Implementation::SharedDrawState) or count passes.
    Implementation::DrawingPass* RunningPass();

    // The look that widgets draw from: a Theme of the widgets library
    // (<gui/Theme.h>, read back with Theme::Of), kept here without the core
    // knowing the type. Setting one asks for a redraw, and for a layout as a
    // font may change the widgets' sizes, counts a new ThemeRevision, and
    // then tells every object (GraphicObject::HandleThemeChange).
    template <class Look, class = std::enable_if_t<std::is_same_v<Look, mox::GUI::Theme>>>
    void SetTheme(Look theme);
    // Keeps theme, unless the application has one, without counting a
    // revision or telling the objects, for the widgets library, whose
    // widgets draw from that theme while none is set: so that the host
    // knows its window colour too. Asks for a redraw.
    template <class Look, class = std::enable_if_t<std::is_same_v<Look, mox::GUI::Theme>>>
    void SetDefaultTheme(Look theme);
    // The theme set last; empty before the first SetTheme or SetDefaultTheme.
    const std::any& ThemeSlot() const;
    // Counts the calls of SetTheme.
    unsigned ThemeRevision() const;
    // The colour behind the widgets in the theme set last (its Window), red,
    // green and blue from 0 to 1, for the host to clear its window to, as
    // Qt paints a window with its palette's; none while ThemeSlot is empty.
    const std::optional<std::array<float, 3>>& WindowColour() const;

    // Popups: objects built on the popup layer (GraphicObject(app,
    // PopupLayer{})) that show above every top-level object, whatever their
    // planes, clipped by nothing they open from. OpenPopup places popup (at
    // its hint's preferred size, within the window, as options say), shows
    // it above the popups open already, and gives it the focus, or the
    // first object inside it that Tab stops on. While a popup that takes
    // input is open, the pointer reaches only the open popups and their
    // owners: a press anywhere else closes every popup above the innermost
    // modal one and is delivered no further; Escape that nothing handled
    // closes the innermost; Tab stays inside it. A closing popup is hidden,
    // the focus goes back to where it was when it opened, and it hears
    // HandlePopupClosed. OpenPopup throws std::logic_error for an object
    // that is not on the popup layer, and both throw it from inside a pass
    // over the popups.
    void OpenPopup(GraphicObject& popup, const PopupOptions& options);
    // Closes popup and every popup opened above it, innermost first; does
    // nothing to one that is not open.
    void ClosePopup(GraphicObject& popup);
    bool IsPopupOpen(const GraphicObject& popup) const;
    // The innermost open popup that takes input, or null.
    GraphicObject* InnermostPopup() const;

    // The window's rectangle, in the objects' coordinates, which the host
    // sets when the window opens and at each resize, and popups are placed
    // within: open ones are placed again. All zero until then, which sets
    // popups no bounds.
    void SetWindowArea(const Implementation::Rectangle<float>& area);
    const Implementation::Rectangle<float>& WindowArea() const;
    // Places the open popups again from their hints, for a host that laid
    // its window out after NeedsLayout: a dialog whose contents changed
    // their hints, a list whose items changed (GlfwHost does it).
    void PlacePopups();
    // WindowArea, under its first name.
    const Implementation::Rectangle<float>& GlPosition() const;

private:
    void RegisterWidget(GraphicObject* ChildWidget, unsigned int plan);
    void RegisterPopup(GraphicObject* popup);
    template <class Look>
    void KeepTheme(Look theme);
    // AddOnceTimer and AddRecursiveTimer with whole milliseconds, kept exact
    // where seconds in a float are not: 10 ms is 10 ticks, not 9. The
    // repeating timer is first due one period from now.
    unsigned AddOnceTimerAfter(std::function<void()> function, clock_t delay);
    unsigned AddRecursiveTimerEvery(std::function<void()> function, clock_t period);
    // Makes the timer due delay milliseconds from now, exactly.
    void SetNextTimeAfter(unsigned id, bool repeating, clock_t delay);
    // Asks for a redraw and a layout, and tells every object that the theme
    // changed.
    void TellThemeChange();

    bool IsResponsibleOfScreen = true;
    bool Quit = false;
    // The registry of top-level objects, with the hit index, the dispatcher
    // and the drawing pass that follow the tree.
    std::unique_ptr<Implementation::Scene> Objects;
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
    // The Timer objects on the application, newest first.
    Timer* NewestTimer = nullptr;
    Implementation::Rectangle<float> GlWindowPos;
    TimeSource Clock;
    std::unique_ptr<mox::GUI::Clipboard> HostClipboard;
    // The clipboard belongs to the system, not to the application's state:
    // a const application still reaches it.
    mutable Implementation::LocalClipboard OwnClipboard;
    std::any CurrentTheme;
    std::optional<std::array<float, 3>> ThemeWindowColour;
    unsigned ThemeChanges = 0;
    float Scale = 1;
    std::map<const void*, std::shared_ptr<void>> Extensions;
    // The trace output to give back at the end, when the options silenced it.
    std::optional<std::ostream*> SilencedTrace;
};

}  // namespace mox::GUI

#include <gui/Application.inl>

#endif
