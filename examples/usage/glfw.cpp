#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/Trace.h>

#include <GLFW/glfw3.h>

#include <iostream>

// A button that shows whether it is held down.
class SwatchButton : public mox::GUI::Button {
public:
    using Button::Button;

protected:
    void Draw() override
    {
        glColor3f(IsDown() ? 1.0f : 0.4f, 0.4f, IsHovered() ? 1.0f : 0.4f);
        glRecti(-10000, -10000, 10000, 10000);
    }
};

mox::GUI::Application& AppOf(GLFWwindow* window)
{
    return *static_cast<mox::GUI::Application*>(glfwGetWindowUserPointer(window));
}

int main()
{
    if (glfwInit() != GLFW_TRUE) {
        return 1;
    }
    GLFWwindow* window = glfwCreateWindow(640, 480, "mox GUI", nullptr, nullptr);
    if (window == nullptr) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    mox::GUI::SetTraceOutput(nullptr);  // a frame would trace every object

    mox::GUI::Application app;
    SwatchButton ok(app, {10, 10, 90, 40}, 0);
    ok.Connect(mox::GUI::Button::Clicked, [](void*) { std::cerr << "clicked ok\n"; });

    // Rectangles are in window coordinates, which GLFW's cursor positions are in.
    glfwSetWindowUserPointer(window, &app);
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
        AppOf(w).PointerMoved(static_cast<float>(x), static_cast<float>(y));
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        double x = 0;
        double y = 0;
        glfwGetCursorPos(w, &x, &y);
        const auto index = static_cast<unsigned>(button);
        if (action == GLFW_PRESS) {
            AppOf(w).PointerPressed(static_cast<float>(x), static_cast<float>(y), index);
        } else {
            AppOf(w).PointerReleased(static_cast<float>(x), static_cast<float>(y), index);
        }
    });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int mods) {
        if (action == GLFW_RELEASE) {
            AppOf(w).KeyReleased(key, static_cast<unsigned>(mods));
        } else {
            AppOf(w).KeyPressed(key, static_cast<unsigned>(mods));  // a repeat presses again
        }
    });
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned codepoint) { AppOf(w).TextEntered(codepoint); });

    while (glfwWindowShouldClose(window) == GLFW_FALSE && !app.QuitRequested()) {
        int width = 0;
        int height = 0;
        int pixelsWide = 0;
        int pixelsHigh = 0;
        glfwGetWindowSize(window, &width, &height);
        glfwGetFramebufferSize(window, &pixelsWide, &pixelsHigh);
        if (width > 0 && height > 0) {  // a minimised window has no size: nothing to draw
            glViewport(0, 0, pixelsWide, pixelsHigh);  // every pixel, on a HiDPI screen too
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0, width, height, 0, -1, 1);  // window coordinates, origin at the top left
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glClear(GL_COLOR_BUFFER_BIT);
            app.DrawGUIAndActualise();
            glfwSwapBuffers(window);
        }

        // Sleep until an event comes or the next timer is due, then run the due timers.
        if (const auto ticks = app.TimeToNextTimer()) {
            glfwWaitEventsTimeout(static_cast<double>(*ticks) / 1000);
        } else {
            glfwWaitEvents();
        }
        app.FireTimers();
    }
    glfwDestroyWindow(window);
    glfwTerminate();
}
