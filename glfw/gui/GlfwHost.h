#ifndef MOX_GUI_GLFWHOST_H
#define MOX_GUI_GLFWHOST_H

#include <gui/GlfwExport.h>
#include <gui/Size.h>
#include <gui/Utilities.h>

#include <array>
#include <cstddef>
#include <ctime>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct GLFWwindow;

namespace mox::GUI {

class PartialFrame;

namespace Implementation {
class SubBufferCopy;
}  // namespace Implementation

class Application;
class GraphicObject;

namespace Implementation {
class GlfwAccessibility;
}  // namespace Implementation

// What a GlfwHost opens and how it draws.
struct GlfwHostOptions {
    // The window that the host opens, its size in the application's units;
    // a window the program made keeps its own title, size and resizability.
    std::string Title = "mox GUI";
    int Width = 640;
    int Height = 480;
    bool Resizable = true;
    // The colour the window is cleared to before each frame, red, green and
    // blue from 0 to 1. Unless the program gives one, the window follows the
    // application's theme as its widgets do, also when SetTheme changes it:
    // the theme's Window colour (Application::WindowColour), the light
    // theme's from the first widget on, and black while there is none (no
    // widget of the widgets library).
    std::optional<std::array<float, 3>> Background = std::nullopt;
    // Keeps the trace going to where it goes now.
    bool KeepTrace = false;
    // Draws every frame whole and swaps the buffers. By default, where the
    // window's GLX has GLX_MESA_copy_sub_buffer (Mesa's, llvmpipe under
    // Xvfb included), a frame draws only where something changed, over the
    // last frame kept in the back buffer, and copies those pixels to the
    // window (mox::GUI::PartialFrame); elsewhere every frame is whole.
    bool WholeFrames = false;
    // Publishes the window to assistive technologies (screen readers such as
    // Orca) through the accessibility component, when it is built and an
    // AT-SPI bus runs (AccessibilityBridge::BusIsRunning); false never does,
    // and costs nothing.
    bool Accessibility = true;
};

// Shows an application in a GLFW window: hands the window's input to it,
// fires its timers and draws it, until the window is closed or the
// application calls Exit().
//
// The objects' rectangles are in units, origin at the window's top left:
// pixels at a content scale of 1, and as many pixels each as the window's
// content scale (GLFW's, from Xft.dpi on X11: 2 at 192 dpi) on a denser
// screen, so that a program lays out the same at any density and its text
// is rasterised for the device's pixels (Application::SetContentScale).
// The window opens at its size in units times that scale, in pixels where
// the window system counts in pixels (X11; elsewhere GLFW's coordinates are
// units already); cursor positions are converted, and a change of the
// scale (the content-scale callback) lays the window out again.
//
// The pointer leaving the window ends the hover (Application::PointerLeft),
// and the window losing the keyboard focus ends what the pointer and the
// keys hold (Application::CancelHolds), so that a button held then is not
// clicked by its release in another window.
//
// Run keeps the events that GLFW's callbacks receive while it waits and
// delivers them, in the order they came, once GLFW's wait has returned:
// outside the callbacks, so that a handler may wait for a dialog with a
// loop of its own (RunUntil). An event that comes at another time (the
// program's own glfwPollEvents) is delivered at once, from its callback.
//
// Published to assistive technologies (Options::Accessibility), the window
// is a frame named after its title; their requests are served by Run
// between frames, its sleep woken for them, and the bridge's own thread
// only watches the bus.
//
// Build the host right after the application, before the objects: it
// silences the trace, which every frame would fill, and it must be destroyed
// before the application. One thread, GLFW's main thread, runs everything.
class MOX_GUI_GLFW_API GlfwHost {
public:
    using Options = GlfwHostOptions;

    // Opens a window with an OpenGL compatibility context, the one whose
    // fixed-function pipeline (matrices, clip planes) the toolkit draws with.
    // Throws std::runtime_error with GLFW's message when it cannot. GLFW is
    // started for as long as a host that opened a window lives.
    explicit GlfwHost(mox::GUI::Application& app, const Options& options = {});
    // Attaches to a window the program made, with a compatibility context,
    // and makes that context current. The window's callbacks that the
    // program set still run, before the host's; its user pointer stays the
    // program's. The program destroys the window, after the host.
    GlfwHost(mox::GUI::Application& app, GLFWwindow* window, const Options& options = {});
    // Gives the window its earlier callbacks and the trace its output back;
    // closes the window the host opened.
    ~GlfwHost();
    GlfwHost(const GlfwHost&) = delete;
    GlfwHost& operator=(const GlfwHost&) = delete;

    // Runs the window: draws a frame when the application needs a redraw
    // (NeedsRedraw) or a layout, or the window was resized or uncovered,
    // sleeps until the next event or the next timer, fires the due timers,
    // and returns once the window is asked to close or QuitRequested() is
    // true. Nothing is drawn while the window is minimised. An exception out
    // of the toolkit (a handler, a callback, a Draw, a timer's action, the
    // layout) ends the loop and passes to the caller.
    void Run();
    // Runs the window as Run does until done() is true, for a program
    // written in the style of Qt's exec(): open a dialog, then wait for it
    // (RunWhileOpen). Returns whether done() became true; false when the
    // window was asked to close or QuitRequested() is true first. It runs
    // from the program's own code and from an input handler, as exec() runs
    // in a Qt slot: the loops nest, and the inner one delivers the events
    // that were kept before it first, draws and fires the timers. done() is
    // asked after each event, so that the events after the one that made it
    // true go to the loop outside; a loop returns only once the loops
    // started inside it have. Where it cannot run it throws
    // std::logic_error: from a timer's action, inside which no timer fires
    // (Application::FireTimers), and from inside one of GLFW's callbacks
    // (the program's own, or a delivery of the program's glfwPollEvents),
    // where GLFW cannot wait for events; there, answer the dialog's signal.
    bool RunUntil(const std::function<bool()>& done);
    // RunUntil the popup (a Dialog, a MessageBox, a Menu) is closed or
    // destroyed: true then, false when the window was asked to close or
    // QuitRequested() is true first. After a true, check that a popup that
    // may be destroyed is still there (GraphicObject::Tracker) before
    // reading its result.
    bool RunWhileOpen(GraphicObject& popup);
    // Draws one frame into the back buffer without showing it: the layout
    // when it is due, the hover for what moved under the pointer
    // (Application::RefreshHover), the viewport over the whole framebuffer, the
    // projection of the units, the background (Options::Background,
    // else the theme's window colour), then a drawing pass. Nothing but
    // the background while minimised. Run shows each frame it draws; a
    // program that reads the pixels back (glReadPixels on GL_BACK) draws one
    // with this first.
    void Draw();
    // Makes Run draw a whole frame before it sleeps again, for a change that
    // the application was not told of.
    void RequestRedraw();
    // Whether Run draws only where something changed (Options::WholeFrames).
    bool DrawsPartialFrames() const;

    GLFWwindow* Window() const;

    // The window's layout, a Row, a Column or a Grid of <gui/Layout.h> (or
    // any object with Apply(const Rectangle&)): applied to the window's area,
    // from (0, 0) to its size, at once, whenever the window is resized, and
    // before a frame when an object asked for it with RequestLayout (the
    // host then clears Application::NeedsLayout). The host holds a
    // reference: the layout must live while the host may apply it (in Run
    // and Draw), or be replaced first; the host's destructor does not touch
    // it, so a layout built after the host may go first. Nothing is applied
    // while the window is minimised.
    template <class TopLevel>
    void SetLayout(TopLevel& layout);
    // No layout from now on: the objects stay where they are.
    void SetLayout(std::nullptr_t);

private:
    struct Library;
    // The callbacks that the window had before the host attached, and the
    // host's own.
    struct Callbacks;
    struct Events;
    // An event of the window, in units, from one of GLFW's callbacks to its
    // delivery, which Deliver makes.
    struct Input {
        void (*Deliver)(GlfwHost& host, const Input& input);
        // Where the pointer is, or how far the wheel turned.
        float X = 0;
        float Y = 0;
        // The key or the button.
        int Code = 0;
        unsigned Modifiers = 0;
        bool Repeat = false;
        char32_t Character = 0;
    };
    struct WindowCloser {
        void operator()(GLFWwindow* window) const;
    };

    GlfwHost(mox::GUI::Application& app, GLFWwindow* window, const Options& options, bool open);
    void SetLayoutFunction(std::function<void(const Rectangle&)> apply);
    // Tells the application the window's area when it changed
    // (Application::SetWindowArea, where popups go), then applies the layout
    // to it when the area changed since the last time, or when an object
    // asked for it.
    void LayOut(bool always);
    // Run's loop, until done() is true.
    template <class Done>
    bool Loop(const Done& done);
    static GLFWwindow* OpenWindow(const Options& options);

    void InstallCallbacks();
    void RestoreCallbacks();
    void Publish(const Options& options);
    void WaitForEvents();
    void CollectEvents(std::optional<clock_t> wait);
    // What the bridge to assistive technologies does around the sleep: the
    // longest the host may sleep for it, and serving what came.
    std::optional<clock_t> ServeBeforeSleep(std::optional<clock_t> wait);
    void ServeAfterSleep();
    // Positions and sizes in the application's units.
    std::pair<float, float> CursorAtLastEvent() const;
    std::pair<float, float> InUnits(double x, double y) const;
    Size WindowUnits() const;
    void MeasureCoordinates();
    void ClearToBackground() const;
    std::array<float, 3> BackgroundColour() const;
    // What every frame begins with: the context current, the viewport over
    // the framebuffer, the content scale.
    void BeginFrame();
    // The layout, the hover and the projection of the units; false when the
    // window shows nothing.
    bool PlaceFrame();
    // A frame of Run: whole and swapped, or drawn where it changed and copied.
    void ShowFrame();
    // Draw, forgetting what changed before when the frame is to be shown.
    void DrawWhole(bool shown);
    bool IsMinimised() const;
    // Keeps an event from one of GLFW's callbacks until the loop delivers
    // it, or delivers it at once outside the loop's wait.
    void Take(const Input& input);
    // Delivers the events kept, from a callback; an exception is kept for
    // Run, as it must not cross GLFW's C code.
    void DeliverFromCallback();
    // Delivers the oldest event kept; false when there is none.
    bool DeliverNext();
    // Runs the callback that the program had set for the event, then finds
    // the window's host, if it is still there.
    template <class Callback, class... Args>
    static GlfwHost* AfterProgram(Callback Callbacks::*previous, GLFWwindow* window, Args... args);
    static GlfwHost* Of(GLFWwindow* window);

    mox::GUI::Application& App;
    std::unique_ptr<Library> Glfw;
    std::unique_ptr<GLFWwindow, WindowCloser> OwnedWindow;
    GLFWwindow* Handle;
    std::optional<std::array<float, 3>> Background;
    bool SilencesTrace;
    std::ostream* SavedTrace;
    std::unique_ptr<Callbacks> Previous;
    // Where the window's frames are drawn where they changed alone.
    std::unique_ptr<Implementation::SubBufferCopy> Copier;
    std::unique_ptr<PartialFrame> Partial;
    // The framebuffer's size at the last frame Run showed.
    std::pair<int, int> ShownPixels{-1, -1};
    // The window was resized or uncovered since the last frame, or the
    // program asked for one.
    bool Damaged = true;
    std::function<void(const Rectangle&)> ApplyLayout;
    // Device pixels per unit: the window's content scale.
    float Scale = 1;
    double UnitsPerCoordinate = 1;
    // Where the cursor was at its last event, once there was one.
    std::optional<std::pair<float, float>> Cursor;
    // The window published to assistive technologies, if it is.
    std::unique_ptr<Implementation::GlfwAccessibility> Published;
    // The size in units the layout was last applied to.
    Size LaidOut{-1, -1};
    std::exception_ptr Failure;
    // The events kept for the loop, from NextInput on.
    std::vector<Input> Inputs;
    std::size_t NextInput = 0;
    // The loop waits in GLFW, which calls the callbacks from there.
    bool Collecting = false;
    // The bridge to assistive technologies serves requests now.
    bool Serving = false;
    // How many of the host's callbacks are delivering now.
    unsigned Delivering = 0;
};

}  // namespace mox::GUI

#include <gui/GlfwHost.inl>

#endif
