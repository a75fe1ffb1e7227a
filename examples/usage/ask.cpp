#include <gui/Application.h>
#include <gui/GlfwHost.h>
#include <gui/MessageBox.h>
#include <gui/PushButton.h>

#include <iostream>

int main()
{
    mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
    mox::GUI::GlfwHost host(app, {"Ask", 400, 240});
    mox::GUI::PushButton remove(app, {20, 20, 140, 60}, 0, "Delete…");
    remove.Connect(mox::GUI::Button::Clicked, [&] {
        using mox::GUI::MessageBox;
        MessageBox sure(app, "Delete", "Delete the file?", MessageBox::Yes | MessageBox::No);
        sure.Open();
        // As exec() in a Qt slot: the window runs on until the box closes.
        if (!host.RunWhileOpen(sure)) {
            std::cerr << "Not answered" << '\n';  // the window was closed first
        } else if (sure.Result() == MessageBox::Yes) {
            std::cerr << "Deleted" << '\n';
        } else {
            std::cerr << "Kept" << '\n';
        }
    });
    host.Run();
}
