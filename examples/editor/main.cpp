#include <common/Picture.h>
#include <common/Screenshot.h>
#include <gui/Application.h>
#include <gui/GlfwHost.h>
#include <gui/Label.h>
#include <gui/Layout.h>
#include <gui/TextEdit.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    try {
        mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
        mox::GUI::GlfwHost::Options options;
        options.Title = "Editor";
        options.Width = 640;
        options.Height = 480;
        mox::GUI::GlfwHost host(app, options);
        mox::GUI::TextEdit edit(app);
        mox::GUI::Label status(app, "Ln 1, Col 1");
        std::string shot;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--screenshot" && i + 1 < argc) {
                shot = argv[++i];
            } else {
                std::ifstream in(a, std::ios::binary);
                std::stringstream s;
                s << in.rdbuf();
                edit.SetText(s.str());
            }
        }
        edit.SetPlaceholder("Type here");
        edit.Connect(mox::GUI::TextEdit::CursorPositionChanged, [&] {
            status.SetText("Ln " + std::to_string(edit.CaretLine() + 1) + ", Col " +
                           std::to_string(edit.CaretColumn() + 1));
        });
        mox::GUI::Column column;
        column.SetMargins(4, 4, 4, 4);
        column.SetSpacing(4);
        column.Add(edit, 1);
        column.Add(status);
        host.SetLayout(column);
        app.SetFocus(&edit);
        host.Run();
        if (!shot.empty()) {
            examples::WritePng(shot, examples::Screenshot(host));
        }
    } catch (const std::exception& error) {
        std::cerr << "mox-gui-editor: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
