/*
 * Puts an application into one GLFW window and drives it from a single loop. Input arrives in
 * GLFW's callbacks, which find their host through the window's user pointer and pass each event on
 * through Deliver. Two members carry the results back to Run: Changed says that a new frame is
 * due, Failure holds an exception until GLFW has returned. Run draws if needed, then sleeps, then
 * fires timers. Since GLFW keeps a raw pointer to the host, the host must stay at its address
 * while the window lives.
 */
#include <window/Host.h>

#include <GLFW/glfw3.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace window {

namespace {

// The text belongs to GLFW, so it is copied into the exception. It is null when GLFW has no error
// recorded, and a std::string cannot be built from null.
[[noreturn]] void ThrowGlfwError(const char* what)
{
    const char* description = nullptr;
    glfwGetError(&description);
    throw std::runtime_error(std::string(what) + ": " + (description != nullptr ? description : "unknown error"));
}

float Intensity(unsigned char channel)
{
    return static_cast<float>(channel) / 255;
}

}  // namespace

Host::Library::Library()
{
    // If this throws, the destructor does not run, so glfwTerminate is not called for a start that
    // failed.
    if (glfwInit() != GLFW_TRUE) {
        ThrowGlfwError("cannot start GLFW");
    }
}

Host::Library::~Library()
{
    // Glfw is declared before Window in the host, so it is destroyed after it: the window closes
    // while GLFW still runs.
    glfwTerminate();
}

void Host::WindowDeleter::operator()(GLFWwindow* window) const
{
    glfwDestroyWindow(window);
}

// OpenGL 2.1 with no profile asked for: drivers give a compatibility context,
// whose fixed-function pipeline (matrices, clip planes) the toolkit draws with.
Host::Host(mox::GUI::Application& app, int width, int height, const char* title, examples::Colour background)
    : App(app),
      Background(background)
{
    // Hints apply to windows created after them, so they come before glfwCreateWindow.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    Window.reset(glfwCreateWindow(width, height, title, nullptr, nullptr));
    if (!Window) {
        ThrowGlfwError("cannot open a window");
    }
    // The swap interval belongs to the current context, so this has to come first.
    glfwMakeContextCurrent(Window.get());
    glfwSwapInterval(1);
    ConnectInput();
}

Host::~Host() = default;

void Host::Run()
{
    while (glfwWindowShouldClose(Window.get()) == GLFW_FALSE && !App.QuitRequested()) {
        // Changed starts out true, so the first frame is drawn before the first wait.
        if (Changed) {
            DrawFrame();
        }
        WaitForEvents();
        if (Failure) {
            std::rethrow_exception(Failure);
        }
        // FireTimers stands on the left of the || so that it runs even if Changed is already true;
        // the other way round, due timers would be skipped.
        Changed = App.FireTimers() > 0 || Changed;
    }
}

// Reads the frame back from where it is drawn: Mesa's software rasteriser on
// a plain X server reads the front buffer as zeros, and a swap leaves the back
// buffer undefined, so the frame is drawn again for it.
examples::Picture Host::Screenshot()
{
    const Size size = DrawScene();
    examples::Picture shot{size.Width, size.Height, {}};
    // Four bytes a pixel: 640 by 480 takes 1228800. The casts make the product a std::size_t
    // before it can overflow an int.
    shot.Rgba.resize(static_cast<std::size_t>(size.Width) * static_cast<std::size_t>(size.Height) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, the picture from the top.
    for (int row = 0; row < size.Height; ++row) {
        unsigned char* const rowStart = shot.Rgba.data() + static_cast<std::ptrdiff_t>(row) * size.Width * 4;
        // With a height of 480, row 0 of the picture reads OpenGL's row 479, and row 479 reads row
        // 0.
        glReadPixels(0, size.Height - 1 - row, size.Width, 1, GL_RGBA, GL_UNSIGNED_BYTE, rowStart);
    }
    return shot;
}

// Sleeps until an event comes or the next timer is due.
void Host::WaitForEvents()
{
    const std::optional<clock_t> untilTimer = App.TimeToNextTimer();
    if (untilTimer) {
        // The timer's wait is in milliseconds and GLFW takes seconds: 250 becomes 0.25.
        glfwWaitEventsTimeout(static_cast<double>(*untilTimer) / 1000);
    } else {
        glfwWaitEvents();
    }
}

void Host::DrawFrame()
{
    // Cleared before drawing, so that a change noted meanwhile still brings another frame.
    Changed = false;
    DrawScene();
    glfwSwapBuffers(Window.get());
}

Host::Size Host::DrawScene()
{
    Size window;
    Size framebuffer;
    glfwGetWindowSize(Window.get(), &window.Width, &window.Height);
    glfwGetFramebufferSize(Window.get(), &framebuffer.Width, &framebuffer.Height);
    glViewport(0, 0, framebuffer.Width, framebuffer.Height);
    glClearColor(Intensity(Background.Red), Intensity(Background.Green), Intensity(Background.Blue), 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glOrtho rejects a range of zero width or height, so the projection is left alone.
    if (window.Width == 0 || window.Height == 0) {
        return framebuffer;  // minimised
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped to make y grow downwards.
    glOrtho(0, window.Width, window.Height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    App.DrawGUIAndActualise();
    return framebuffer;
}

template <class Delivery>
void Host::Deliver(Delivery deliver)
{
    if (Failure) {
        return;
    }
    try {
        const mox::GUI::GraphicObject* hovered = App.Hovered();
        const mox::GUI::GraphicObject* focus = App.Focus();
        const bool handled = deliver(App);
        // A change of hover or focus counts even if the event was not handled: leaving a button
        // must repaint it. An earlier Changed is kept until a frame is drawn.
        Changed = Changed || handled || App.Hovered() != hovered || App.Focus() != focus;
    } catch (...) {
        Failure = std::current_exception();
    }
}

Host& Host::Of(GLFWwindow* window)
{
    return *static_cast<Host*>(glfwGetWindowUserPointer(window));
}

// GLFW's mouse buttons (0 left, 1 right, 2 middle), key codes and modifier
// bits are those of the toolkit's input.
void Host::ConnectInput()
{
    GLFWwindow* window = Window.get();
    // Set before the callbacks, which all reach the host through Of.
    glfwSetWindowUserPointer(window, this);
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
        Of(w).Deliver(
            [&](mox::GUI::Application& app) { return app.PointerMoved(static_cast<float>(x), static_cast<float>(y)); });
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        double x = 0;
        double y = 0;
        glfwGetCursorPos(w, &x, &y);
        Of(w).Deliver([&](mox::GUI::Application& app) {
            const auto atX = static_cast<float>(x);
            const auto atY = static_cast<float>(y);
            const auto index = static_cast<unsigned>(button);
            return action == GLFW_PRESS ? app.PointerPressed(atX, atY, index) : app.PointerReleased(atX, atY, index);
        });
    });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int mods) {
        // Escape stays with the host: its releases and repeats are dropped too, so the application
        // sees none of them.
        if (key == GLFW_KEY_ESCAPE) {
            if (action == GLFW_PRESS) {
                glfwSetWindowShouldClose(w, GLFW_TRUE);
            }
            return;
        }
        Of(w).Deliver([&](mox::GUI::Application& app) {
            const auto modifiers = static_cast<unsigned>(mods);
            return action == GLFW_RELEASE ? app.KeyReleased(key, modifiers) : app.KeyPressed(key, modifiers);
        });
    });
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned codepoint) {
        Of(w).Deliver([&](mox::GUI::Application& app) { return app.TextEntered(static_cast<char32_t>(codepoint)); });
    });
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { Of(w).Changed = true; });
    glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { Of(w).Changed = true; });
}

}  // namespace window
