#ifndef MOX_GUI_EXAMPLES_WINDOW_HOST_H
#define MOX_GUI_EXAMPLES_WINDOW_HOST_H

#include <common/Picture.h>
#include <gui/Application.h>

#include <exception>
#include <memory>

struct GLFWwindow;

namespace window {

// A GLFW window with an OpenGL compatibility context, and the loop that hands
// the window's input to an application and draws it.
//
// The objects' rectangles are in window coordinates, origin at the top left:
// the unit of GLFW's window size and cursor positions, so that the pointer
// needs no conversion. A HiDPI framebuffer has more pixels than the window has
// units; the viewport spreads the units over all of them.
class Host {
public:
    // Opens a window of width by height units on the display; throws
    // std::runtime_error with GLFW's message if it cannot.
    Host(mox::GUI::Application& app, int width, int height, const char* title, examples::Colour background);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Hands the window's events to the application and fires its timers,
    // drawing whenever that changed something, until the window is closed,
    // Escape is pressed or the application asks to quit. An exception out of
    // the toolkit passes to the caller.
    void Run();
    // The pixels of the window's contents as they stand.
    examples::Picture Screenshot();

private:
    // Starts GLFW for as long as the host lives.
    struct Library {
        Library();
        ~Library();
        Library(const Library&) = delete;
        Library& operator=(const Library&) = delete;
    };
    struct WindowDeleter {
        void operator()(GLFWwindow* window) const;
    };

    struct Size {
        int Width = 0;
        int Height = 0;
    };

    void ConnectInput();
    void WaitForEvents();
    void DrawFrame();
    // Draws the application into the back buffer; returns the framebuffer's size.
    Size DrawScene();
    // Calls deliver(application), and notes whether the event changed what
    // is drawn. An exception is kept for Run, since it cannot cross GLFW.
    template <class Delivery>
    void Deliver(Delivery deliver);
    static Host& Of(GLFWwindow* window);

    mox::GUI::Application& App;
    examples::Colour Background;
    Library Glfw;
    std::unique_ptr<GLFWwindow, WindowDeleter> Window;
    bool Changed = true;
    std::exception_ptr Failure;
};

}  // namespace window

#endif
