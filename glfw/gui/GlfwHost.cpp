#include <gui/GlfwHost.h>

#include <gui/Application.h>
#include <gui/Clipboard.h>
#include <gui/GlfwAccessibility.h>
#include <gui/GraphicObject.h>
#include <gui/PartialFrame.h>
#include <gui/SubBufferCopy.h>
#include <gui/Trace.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI {

namespace {

// glfwGetError hands out GLFW's own text, or null when no error is recorded; the exception takes a
// copy.
[[noreturn]] void ThrowGlfwError(const char* what)
{
    const char* description = nullptr;
    glfwGetError(&description);
    throw std::runtime_error(std::string(what) + ": " + (description != nullptr ? description : "unknown error"));
}

// The hosts, found by their window in GLFW's callbacks: the window's user
// pointer stays the program's.
std::vector<GlfwHost*>& Hosts()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::vector<GlfwHost*> hosts;
    return hosts;
}

// A content scale the window system gave, or 1 for one no screen has.
float SaneScale(float scale)
{
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

// The background while the program gave none and the application has no theme.
constexpr std::array<float, 3> Black{0, 0, 0};

// A flag raised for as long as it lives.
class Raised {
public:
    explicit Raised(bool& flag) : Flag(flag) { Flag = true; }
    ~Raised() { Flag = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& Flag;
};

// How many hosts that opened a window live: GLFW runs while one does.
unsigned GlfwUsers = 0;

// GLFW's clipboard, the system's, for the text widgets.
class GlfwClipboard final : public Clipboard {
public:
    // The window is borrowed. The host's destructor takes the clipboard from the application
    // before an owned window closes.
    explicit GlfwClipboard(GLFWwindow* window) : Window(window) {}

    std::string Text() override
    {
        const char* text = glfwGetClipboardString(Window);
        // GLFW gives null when the clipboard has no text or cannot be read, which becomes an empty
        // string here. The returned string is a copy, since GLFW may replace its own at the next
        // clipboard call.
        return text != nullptr ? text : "";
    }

    void SetText(const std::string& text) override { glfwSetClipboardString(Window, text.c_str()); }

private:
    GLFWwindow* Window;
};

}  // namespace

// Counts the hosts that opened their own window. A host attached to the program's window has no
// Library: there, starting and ending GLFW is the program's business.
struct GlfwHost::Library {
    Library()
    {
        if (GlfwUsers == 0 && glfwInit() != GLFW_TRUE) {
            ThrowGlfwError("cannot start GLFW");
        }
        // Counted only after a successful start: a failure leaves the count at 0, and the next
        // host tries glfwInit again.
        ++GlfwUsers;
    }
    ~Library()
    {
        // With two such hosts, the first to go takes the count from 2 to 1 and leaves GLFW
        // running; the second reaches 0 and ends it.
        if (--GlfwUsers == 0) {
            glfwTerminate();
        }
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

void GlfwHost::WindowCloser::operator()(GLFWwindow* window) const
{
    glfwDestroyWindow(window);
}

// The callbacks that the window had before the host attached.
struct GlfwHost::Callbacks {
    GLFWcursorposfun CursorPos = nullptr;
    GLFWcursorenterfun CursorEnter = nullptr;
    GLFWmousebuttonfun MouseButton = nullptr;
    GLFWkeyfun Key = nullptr;
    GLFWcharfun Char = nullptr;
    GLFWscrollfun Scroll = nullptr;
    GLFWframebuffersizefun FramebufferSize = nullptr;
    GLFWwindowsizefun WindowSize = nullptr;
    GLFWwindowrefreshfun Refresh = nullptr;
    GLFWwindowfocusfun Focus = nullptr;
    GLFWwindowcontentscalefun ContentScale = nullptr;
};

GlfwHost::GlfwHost(mox::GUI::Application& app, const Options& options) : GlfwHost(app, nullptr, options, true)
{
}

GlfwHost::GlfwHost(mox::GUI::Application& app, GLFWwindow* window, const Options& options)
    : GlfwHost(app, window, options, false)
{
}

GlfwHost::GlfwHost(mox::GUI::Application& app, GLFWwindow* window, const Options& options, bool open)
    : App(app),
      Glfw(open ? std::make_unique<Library>() : nullptr),
      OwnedWindow(open ? OpenWindow(options) : nullptr),
      Handle(open ? OwnedWindow.get() : window),
      Background(options.Background),
      SilencesTrace(!options.KeepTrace),
      SavedTrace(TraceOutput()),
      Previous(std::make_unique<Callbacks>())
{
    if (Handle == nullptr) {
        throw std::invalid_argument("GlfwHost: no window to attach to");
    }
    glfwMakeContextCurrent(Handle);
    if (open) {
        glfwSwapInterval(1);
    }
    if (!options.WholeFrames) {
        Copier = std::make_unique<Implementation::SubBufferCopy>();
        if (Copier->IsAvailable()) {
            Partial = std::make_unique<PartialFrame>(App);
        }
    }
    float scale = 1;
    glfwGetWindowContentScale(Handle, &scale, nullptr);
    Scale = SaneScale(scale);
    MeasureCoordinates();
    auto clipboard = std::make_unique<GlfwClipboard>(Handle);
    Hosts().push_back(this);
    // Nothing below throws.
    App.SetClipboard(std::move(clipboard));
    InstallCallbacks();
    if (SilencesTrace) {
        SetTraceOutput(nullptr);
    }
    LayOut(false);
    Publish(options);
}

GlfwHost::~GlfwHost()
{
    Published.reset();
    RestoreCallbacks();
    Hosts().erase(std::find(Hosts().begin(), Hosts().end(), this));
    App.SetClipboard(nullptr);
    if (SilencesTrace) {
        SetTraceOutput(SavedTrace);
    }
}

void GlfwHost::Run()
{
    Loop([] { return false; });
}

bool GlfwHost::RunUntil(const std::function<bool()>& done)
{
    if (App.IsFiringTimers()) {
        throw std::logic_error("GlfwHost::RunUntil: not from a timer's action, inside which no timer fires");
    }
    if (Collecting || Delivering > 0) {
        throw std::logic_error("GlfwHost::RunUntil: not from inside one of GLFW's callbacks, where GLFW cannot wait "
                               "for events");
    }
    return Loop(done);
}

bool GlfwHost::RunWhileOpen(GraphicObject& popup)
{
    const GraphicObject::Tracker alive(popup);
    return RunUntil([&] { return alive.Gone() || !App.IsPopupOpen(popup); });
}

// Each round delivers the events that the last wait kept, one at a time,
// and the actions that assistive technologies called, then fires the
// timers due, draws and waits again. What failed in a
// callback passes on first; the events kept are all delivered before the
// loop ends for a close or Exit().
template <class Done>
bool GlfwHost::Loop(const Done& done)
{
    bool waited = false;
    for (;;) {
        if (Failure) {
            std::rethrow_exception(std::exchange(Failure, nullptr));
        }
        if (done()) {
            return true;
        }
        if (DeliverNext() || (Published && Published->RunDeferredAction())) {
            continue;
        }
        if (glfwWindowShouldClose(Handle) == GLFW_TRUE || App.QuitRequested()) {
            return false;
        }
        if (std::exchange(waited, false)) {
            App.FireTimers();
            continue;
        }
        if ((Damaged || App.NeedsRedraw() || App.NeedsLayout()) && !IsMinimised()) {
            ShowFrame();
        }
        WaitForEvents();
        waited = true;
    }
}

void GlfwHost::Draw()
{
    DrawWhole(false);
}

void GlfwHost::DrawWhole(bool shown)
{
    BeginFrame();
    ClearToBackground();
    if (!PlaceFrame()) {
        return;
    }
    // What changed before this frame is in it.
    if (shown && Partial != nullptr) {
        Partial->Forget();
    }
    App.DrawGUIAndActualise();
}

bool GlfwHost::DrawsPartialFrames() const
{
    return Partial != nullptr;
}

// A partial frame draws and copies to the window only the pixels that
// changed, each of them whole: the window keeps the others from the frames
// before. The host's own reasons for a frame (a resize, the window
// uncovered, RequestRedraw) make a whole frame, swapped. A framebuffer of a
// new size makes two: a back buffer may follow the window's size only from
// a swap on (Mesa's software GLX does), and the partial frames after it
// show only what they draw.
void GlfwHost::ShowFrame()
{
    int pixelsWide = 0;
    int pixelsHigh = 0;
    glfwGetFramebufferSize(Handle, &pixelsWide, &pixelsHigh);
    const bool first = ShownPixels.first < 0;
    const bool resized = !first && (pixelsWide != ShownPixels.first || pixelsHigh != ShownPixels.second);
    ShownPixels = {pixelsWide, pixelsHigh};
    if (std::exchange(Damaged, false) || first || resized || Partial == nullptr) {
        for (int frame = resized && Partial != nullptr ? 2 : 1; frame > 0; --frame) {
            DrawWhole(true);
            glfwSwapBuffers(Handle);
        }
        return;
    }
    BeginFrame();
    if (!PlaceFrame()) {
        return;
    }
    const Size units = WindowUnits();
    const PartialFrame::Target target{pixelsWide, pixelsHigh, units.Width, units.Height, BackgroundColour()};
    const std::vector<PartialFrame::Pixels>& drawn = Partial->Draw(target);
    if (Partial->DrewWhole(target)) {
        glfwSwapBuffers(Handle);
    } else {
        Copier->Show(drawn);
    }
}

void GlfwHost::BeginFrame()
{
    if (glfwGetCurrentContext() != Handle) {
        glfwMakeContextCurrent(Handle);
    }
    int pixelsWide = 0;
    int pixelsHigh = 0;
    glfwGetFramebufferSize(Handle, &pixelsWide, &pixelsHigh);
    glViewport(0, 0, pixelsWide, pixelsHigh);
    App.SetContentScale(Scale);
}

bool GlfwHost::PlaceFrame()
{
    const Size units = WindowUnits();
    if (units.Width <= 0 || units.Height <= 0 || IsMinimised()) {
        return false;
    }
    LayOut(false);
    App.RefreshHover();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, units.Width, units.Height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return true;
}

void GlfwHost::ClearToBackground() const
{
    const std::array<float, 3> background = BackgroundColour();
    glClearColor(background[0], background[1], background[2], 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::array<float, 3> GlfwHost::BackgroundColour() const
{
    return Background.value_or(App.WindowColour().value_or(Black));
}

void GlfwHost::RequestRedraw()
{
    Damaged = true;
}

GLFWwindow* GlfwHost::Window() const
{
    return Handle;
}

void GlfwHost::SetLayout(std::nullptr_t)
{
    // Without a function LayOut returns at once, so the objects keep their last places.
    ApplyLayout = nullptr;
}

void GlfwHost::SetLayoutFunction(std::function<void(const Rectangle&)> apply)
{
    ApplyLayout = std::move(apply);
    // Forced, because a new layout has to be applied even if the window still has the size of the
    // last one.
    LayOut(true);
    Damaged = true;
}

void GlfwHost::LayOut(bool always)
{
    const Size units = WindowUnits();
    if (units.Width <= 0 || units.Height <= 0 || IsMinimised()) {
        return;
    }
    const Rectangle window(0, 0, units.Width, units.Height);
    const Rectangle& known = App.WindowArea();
    if (known.Right != window.Right || known.Bottom != window.Bottom) {
        App.SetWindowArea(window);
    }
    if (!ApplyLayout) {
        return;
    }
    if (always || App.NeedsLayout() || units.Width != LaidOut.Width || units.Height != LaidOut.Height) {
        LaidOut = units;
        ApplyLayout(Rectangle(0, 0, units.Width, units.Height));
        // What the members asked for before is in; what they ask while
        // being placed would only ask for the same placement again.
        App.PlacePopups();
        App.ClearLayoutRequest();
    }
}

// OpenGL 2.1 with no profile asked for: drivers give a compatibility context.
GLFWwindow* GlfwHost::OpenWindow(const Options& options)
{
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_RESIZABLE, options.Resizable ? GLFW_TRUE : GLFW_FALSE);
    // Where the window system's coordinates are pixels (X11), the window
    // gets the pixels of its size in units at the screen's content scale.
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(options.Width, options.Height, options.Title.c_str(), nullptr, nullptr);
    if (window == nullptr) {
        ThrowGlfwError("cannot open a window");
    }
    return window;
}

// GLFW's callbacks, one function each, as Dear ImGui's GLFW backend has
// them: each runs the callback the program had set, then hands the event to
// the window's host, if it is still there, with the function that delivers
// it. GLFW's mouse buttons (0 left, 1 right, 2 middle), key codes and
// modifier bits are those of the toolkit's input.
struct GlfwHost::Events {
    static void CursorPos(GLFWwindow* window, double x, double y)
    {
        if (GlfwHost* host = AfterProgram(&Callbacks::CursorPos, window, x, y)) {
            const std::pair<float, float> at = host->InUnits(x, y);
            host->Cursor = at;
            host->Take(
                {[](GlfwHost& to, const Input& move) { to.App.PointerMoved(move.X, move.Y); }, at.first, at.second});
        }
    }

    // The next move, which comes with the pointer's return, enters again.
    static void CursorEnter(GLFWwindow* window, int entered)
    {
        GlfwHost* host = AfterProgram(&Callbacks::CursorEnter, window, entered);
        if (host != nullptr && entered == GLFW_FALSE) {
            host->Take({[](GlfwHost& to, const Input&) { to.App.PointerLeft(); }});
        }
    }

    // At the cursor's last event before it, in the order of the events.
    static void MouseButton(GLFWwindow* window, int button, int action, int mods)
    {
        if (GlfwHost* host = AfterProgram(&Callbacks::MouseButton, window, button, action, mods)) {
            const std::pair<float, float> at = host->CursorAtLastEvent();
            host->Take(
                {action == GLFW_PRESS ? &Press : &Release, at.first, at.second, button, static_cast<unsigned>(mods)});
        }
    }

    static void Key(GLFWwindow* window, int key, int scancode, int action, int mods)
    {
        if (GlfwHost* host = AfterProgram(&Callbacks::Key, window, key, scancode, action, mods)) {
            host->Take({action == GLFW_RELEASE ? &KeyUp : &KeyDown, 0, 0, key, static_cast<unsigned>(mods),
                        action == GLFW_REPEAT});
        }
    }

    static void Char(GLFWwindow* window, unsigned codepoint)
    {
        if (GlfwHost* host = AfterProgram(&Callbacks::Char, window, codepoint)) {
            Input text{[](GlfwHost& to, const Input& typed) { to.App.TextEntered(typed.Character); }};
            text.Character = static_cast<char32_t>(codepoint);
            host->Take(text);
        }
    }

    static void Scroll(GLFWwindow* window, double dx, double dy)
    {
        if (GlfwHost* host = AfterProgram(&Callbacks::Scroll, window, dx, dy)) {
            host->Take({[](GlfwHost& to, const Input& wheel) { to.App.PointerScrolled(wheel.X, wheel.Y); },
                        static_cast<float>(dx), static_cast<float>(dy)});
        }
    }

    static void FramebufferSize(GLFWwindow* window, int width, int height)
    {
        if (GlfwHost* host = AfterProgram(&Callbacks::FramebufferSize, window, width, height)) {
            host->MeasureCoordinates();
            host->Damaged = true;
        }
    }

    // The window moved to a screen of another density: the same units get
    // the new number of pixels each, and the layout follows.
    static void ContentScale(GLFWwindow* window, float xscale, float yscale)
    {
        if (GlfwHost* host = AfterProgram(&Callbacks::ContentScale, window, xscale, yscale)) {
            host->Scale = SaneScale(xscale);
            host->MeasureCoordinates();
            host->Damaged = true;
            host->Take({&LayOut});
        }
    }

    // The layout follows before the next event, so that the next input hits
    // the objects where they will be drawn.
    static void WindowSize(GLFWwindow* window, int width, int height)
    {
        if (GlfwHost* host = AfterProgram(&Callbacks::WindowSize, window, width, height)) {
            host->Take({&LayOut});
        }
    }

    static void Refresh(GLFWwindow* window)
    {
        if (GlfwHost* host = AfterProgram(&Callbacks::Refresh, window)) {
            host->Damaged = true;
        }
    }

    // GLFW calls this before it sends the releases of the keys and buttons
    // still down, which were let go in another window: they must not click.
    static void Focus(GLFWwindow* window, int focused)
    {
        GlfwHost* host = AfterProgram(&Callbacks::Focus, window, focused);
        if (host == nullptr) {
            return;
        }
        if (focused == GLFW_FALSE) {
            host->Take({[](GlfwHost& to, const Input&) { to.App.CancelHolds(); }});
        }
        if (host->Published) {
            host->Published->SetActive(focused == GLFW_TRUE);
        }
    }

    // The deliveries that take more than a line.
    static void Press(GlfwHost& host, const Input& press)
    {
        host.App.PointerPressed(press.X, press.Y, static_cast<unsigned>(press.Code), press.Modifiers);
    }
    static void Release(GlfwHost& host, const Input& release)
    {
        host.App.PointerReleased(release.X, release.Y, static_cast<unsigned>(release.Code));
    }
    static void KeyDown(GlfwHost& host, const Input& key) { host.App.KeyPressed(key.Code, key.Modifiers, key.Repeat); }
    static void KeyUp(GlfwHost& host, const Input& key) { host.App.KeyReleased(key.Code, key.Modifiers); }
    static void LayOut(GlfwHost& host, const Input&) { host.LayOut(false); }
};

void GlfwHost::InstallCallbacks()
{
    Previous->CursorPos = glfwSetCursorPosCallback(Handle, &Events::CursorPos);
    Previous->CursorEnter = glfwSetCursorEnterCallback(Handle, &Events::CursorEnter);
    Previous->MouseButton = glfwSetMouseButtonCallback(Handle, &Events::MouseButton);
    Previous->Key = glfwSetKeyCallback(Handle, &Events::Key);
    Previous->Char = glfwSetCharCallback(Handle, &Events::Char);
    Previous->Scroll = glfwSetScrollCallback(Handle, &Events::Scroll);
    Previous->FramebufferSize = glfwSetFramebufferSizeCallback(Handle, &Events::FramebufferSize);
    Previous->WindowSize = glfwSetWindowSizeCallback(Handle, &Events::WindowSize);
    Previous->Refresh = glfwSetWindowRefreshCallback(Handle, &Events::Refresh);
    Previous->Focus = glfwSetWindowFocusCallback(Handle, &Events::Focus);
    Previous->ContentScale = glfwSetWindowContentScaleCallback(Handle, &Events::ContentScale);
}

void GlfwHost::RestoreCallbacks()
{
    glfwSetCursorPosCallback(Handle, Previous->CursorPos);
    glfwSetCursorEnterCallback(Handle, Previous->CursorEnter);
    glfwSetMouseButtonCallback(Handle, Previous->MouseButton);
    glfwSetKeyCallback(Handle, Previous->Key);
    glfwSetCharCallback(Handle, Previous->Char);
    glfwSetScrollCallback(Handle, Previous->Scroll);
    glfwSetFramebufferSizeCallback(Handle, Previous->FramebufferSize);
    glfwSetWindowSizeCallback(Handle, Previous->WindowSize);
    glfwSetWindowRefreshCallback(Handle, Previous->Refresh);
    glfwSetWindowFocusCallback(Handle, Previous->Focus);
    glfwSetWindowContentScaleCallback(Handle, Previous->ContentScale);
}

// Once the host is complete, as the publisher keeps it.
void GlfwHost::Publish(const Options& options)
{
    if (!options.Accessibility) {
        return;
    }
    Published = Implementation::GlfwAccessibility::Start(App, options.Title, [this] {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        glfwGetWindowPos(Handle, &left, &top);
        glfwGetWindowSize(Handle, &width, &height);
        return Implementation::WindowPlace{left, top, width, height, 1 / UnitsPerCoordinate};
    });
    if (Published) {
        Published->SetActive(glfwGetWindowAttrib(Handle, GLFW_FOCUSED) == GLFW_TRUE);
    }
}

// Sleeps until an event comes or the next timer is due, or, while the window
// is published, until a request of assistive technologies comes. The
// actions that clients call wait for the loop (RunDeferredAction), so a
// handler's own loop (a dialog waited for) serves the bridge too; one that
// a handler runs while the bridge serves a request all the same (a value
// set whose handler waits) leaves the bridge alone, in the middle of
// GLib's dispatch, until the handler returns.
void GlfwHost::WaitForEvents()
{
    const bool serves = Published && !Serving;
    const std::optional<clock_t> wait = serves ? ServeBeforeSleep(App.TimeToNextTimer()) : App.TimeToNextTimer();
    CollectEvents(wait);
    if (serves) {
        ServeAfterSleep();
    }
}

// GLFW calls the callbacks from here.
void GlfwHost::CollectEvents(std::optional<clock_t> wait)
{
    const Raised collecting(Collecting);
    if (wait) {
        glfwWaitEventsTimeout(static_cast<double>(*wait) / 1000);
    } else {
        glfwWaitEvents();
    }
}

std::optional<clock_t> GlfwHost::ServeBeforeSleep(std::optional<clock_t> wait)
{
    const Raised serving(Serving);
    const std::optional<clock_t> bridge = Published->BeforeSleep();
    return bridge && (!wait || *bridge < *wait) ? bridge : wait;
}

void GlfwHost::ServeAfterSleep()
{
    const Raised serving(Serving);
    Published->AfterSleep();
    if (std::exception_ptr failure = Published->TakeFailure(); failure && !Failure) {
        Failure = failure;
    }
}

// Where the cursor was at the last of its events, which come in order with
// the buttons'; glfwGetCursorPos tells where it is now, maybe far on when
// the program was busy. Before any event, where it is now.
std::pair<float, float> GlfwHost::CursorAtLastEvent() const
{
    if (Cursor) {
        return *Cursor;
    }
    double x = 0;
    double y = 0;
    glfwGetCursorPos(Handle, &x, &y);
    return InUnits(x, y);
}

std::pair<float, float> GlfwHost::InUnits(double x, double y) const
{
    return {static_cast<float>(x * UnitsPerCoordinate), static_cast<float>(y * UnitsPerCoordinate)};
}

// The framebuffer's pixels over the content scale.
Size GlfwHost::WindowUnits() const
{
    int pixelsWide = 0;
    int pixelsHigh = 0;
    glfwGetFramebufferSize(Handle, &pixelsWide, &pixelsHigh);
    return {static_cast<float>(pixelsWide) / Scale, static_cast<float>(pixelsHigh) / Scale};
}

// Units per window coordinate: a half on X11 at a content scale of 2, where
// the coordinates are pixels; 1 where the window system counts in points
// and the framebuffer has the scale's pixels per point (macOS). A minimised
// window keeps what it had.
void GlfwHost::MeasureCoordinates()
{
    int width = 0;
    int height = 0;
    glfwGetWindowSize(Handle, &width, &height);
    const Size units = WindowUnits();
    if (width > 0 && units.Width > 0) {
        UnitsPerCoordinate = static_cast<double>(units.Width) / width;
    }
}

// Asked for besides the size, since on some platforms a minimised window still reports its former
// size.
bool GlfwHost::IsMinimised() const
{
    return glfwGetWindowAttrib(Handle, GLFW_ICONIFIED) == GLFW_TRUE;
}

// The events after a failure are dropped until the loop has passed it on.
void GlfwHost::Take(const Input& input)
{
    if (Failure) {
        return;
    }
    try {
        Inputs.push_back(input);
    } catch (...) {
        Failure = std::current_exception();
        return;
    }
    if (!Collecting) {
        DeliverFromCallback();
    }
}

void GlfwHost::DeliverFromCallback()
{
    ++Delivering;
    try {
        while (DeliverNext()) {}
    } catch (...) {
        Failure = std::current_exception();
        Inputs.clear();
        NextInput = 0;
    }
    --Delivering;
}

// What an event changes asks the application for a redraw itself. A
// delivery may deliver the next events itself, from a loop of its own.
bool GlfwHost::DeliverNext()
{
    if (NextInput == Inputs.size()) {
        return false;
    }
    const Input input = Inputs[NextInput++];
    if (NextInput == Inputs.size()) {
        Inputs.clear();
        NextInput = 0;
    }
    input.Deliver(*this, input);
    return true;
}

// Calls the program's earlier callback, picked by a pointer to the member of Callbacks that holds
// it, and returns the host that should handle the event next. Null means that no host has this
// window, and the caller must then do nothing.
template <class Callback, class... Args>
GlfwHost* GlfwHost::AfterProgram(Callback Callbacks::*previous, GLFWwindow* window, Args... args)
{
    GlfwHost* host = Of(window);
    if (host != nullptr && host->Previous.get()->*previous != nullptr) {
        (host->Previous.get()->*previous)(window, args...);
        host = Of(window);  // the program's callback may have ended the host
    }
    return host;
}

GlfwHost* GlfwHost::Of(GLFWwindow* window)
{
    // Compares handles, so owned and attached windows are found alike. The search is linear in the
    // number of hosts.
    const auto found =
        std::find_if(Hosts().begin(), Hosts().end(), [window](const GlfwHost* host) { return host->Handle == window; });
    return found != Hosts().end() ? *found : nullptr;
}

}  // namespace mox::GUI
