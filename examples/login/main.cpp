#include <gui/Application.h>
#include <gui/GlfwHost.h>
#include <gui/Label.h>
#include <gui/Layout.h>
#include <gui/PushButton.h>
#include <gui/TextField.h>

#include <exception>
#include <iostream>

int main()
{
    try {
        mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
        mox::GUI::GlfwHost host(app, {"Log in", 360, 150});
        // Tab visits the fields and the button in the order they are built.
        mox::GUI::Label userLabel(app, "User");
        mox::GUI::TextField user(app);
        mox::GUI::Label passwordLabel(app, "Password");
        mox::GUI::TextField password(app);
        password.SetPassword(true);
        mox::GUI::PushButton logIn(app, "Log in");
        mox::GUI::Label status(app, "");

        mox::GUI::Grid form;  // labels beside their fields, as Qt's QFormLayout
        form.SetMargins(12, 12, 12, 12);
        form.SetSpacing(8);
        form.Add(userLabel, 0, 0);
        form.Add(user, 0, 1);
        form.Add(passwordLabel, 1, 0);
        form.Add(password, 1, 1);
        form.Add(logIn, 2, 1);
        form.Add(status, 3, 1);
        form.SetColumnStretch(1, 1);
        host.SetLayout(form);  // applied now and at every resize

        const auto submit = [&] {
            const bool welcome = !user.Text().empty() && password.Text() == "secret";
            status.SetText(welcome ? "Welcome, " + user.Text() : "Wrong user or password");
            std::cerr << (welcome ? "welcome " : "refused ") << user.Text() << "\n";
        };
        logIn.Connect(mox::GUI::Button::Clicked, submit);
        password.Connect(mox::GUI::TextField::Activated, submit);  // Enter in the password
        host.Run();  // until the window is closed
    } catch (const std::exception& error) {
        std::cerr << "login: " << error.what() << "\n";
        return 1;
    }
}
