#ifndef MOX_GUI_CLIPBOARD_H
#define MOX_GUI_CLIPBOARD_H

#include <gui/Export.h>

#include <string>

namespace mox::GUI {

// The clipboard of the host's window system, which text widgets cut, copy
// and paste through. The host implements it (GlfwHost over GLFW's clipboard)
// and hands it to Application::SetClipboard. Text is UTF-8.
//
// Either call may run the window system's code and, through it, anything
// the host does: a widget calling them checks that it is still alive after.
class MOX_GUI_API Clipboard {
public:
    Clipboard() = default;
    virtual ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // The clipboard's text; empty when it holds none.
    virtual std::string Text() = 0;
    virtual void SetText(const std::string& text) = 0;
};

namespace Implementation {

// The clipboard of an application that has no host clipboard: the text
// stays inside the program.
class MOX_GUI_API LocalClipboard final : public Clipboard {
public:
    std::string Text() override;
    void SetText(const std::string& text) override;

private:
    std::string Held;
};

}  // namespace Implementation

}  // namespace mox::GUI

#endif
