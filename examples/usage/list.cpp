/*
 * Fills a window with a list of 10000 numbered rows and prints the current row's text at each
 * click, for as long as the host runs.
 */
#include <gui/Application.h>
#include <gui/GlfwHost.h>
#include <gui/Layout.h>
#include <gui/ListView.h>

#include <iostream>
#include <string>
#include <vector>

int main()
{
    mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
    mox::GUI::GlfwHost host(app, {"Rows", 320, 480});
    std::vector<std::string> rows;
    for (int row = 1; row <= 10000; ++row) {
        rows.push_back("Row " + std::to_string(row));
    }
    mox::GUI::ListView list(app, rows);
    // std::endl flushes, so the line appears at once even in a pipe.
    list.Connect(mox::GUI::ListView::Clicked, [&] { std::cout << list.CurrentText() << std::endl; });
    mox::GUI::Column window;
    window.Add(list, 1);
    host.SetLayout(window);
    host.Run();
}
