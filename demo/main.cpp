/*
 * Shows one button and waits in the application, reporting anything thrown as a short message.
 */
#include <gui/Application.h>
#include <gui/Button.h>

#include <iostream>

int main()
{
    try {
        mox::GUI::Application app;
        // Declared after the application, so it is destroyed first.
        mox::GUI::Button button(app, mox::GUI::Implementation::Rectangle<float>(100, 100, 200, 200), 0);
        app.Wait();
    } catch (...) {
        std::cout << "UnknownException";
    }
    return 0;
}
