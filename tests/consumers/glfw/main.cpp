// A program that uses the installed GLFW host. It runs with no display, so
// the host must fail to start GLFW and say so with an exception, which shows
// that the library links and reaches GLFW.
#include <gui/Application.h>
#include <gui/GlfwHost.h>

#include <iostream>
#include <stdexcept>
#include <string>

int main()
{
    mox::GUI::Application app;
    try {
        mox::GUI::GlfwHost host(app);
    } catch (const std::runtime_error& error) {
        const std::string expected = "cannot start GLFW: ";
        if (std::string(error.what()).compare(0, expected.size(), expected) == 0) {
            std::cout << "consumer: the GLFW host reports " << error.what() << "\n";
            return 0;
        }
        std::cerr << "consumer: unexpected error: " << error.what() << "\n";
        return 1;
    }
    std::cerr << "consumer: a window opened with no display\n";
    return 1;
}
