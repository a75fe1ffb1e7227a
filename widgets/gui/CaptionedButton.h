#ifndef MOX_GUI_CAPTIONEDBUTTON_H
#define MOX_GUI_CAPTIONEDBUTTON_H

#include <gui/Button.h>
#include <gui/Caption.h>
#include <gui/Export.h>

#include <string>

namespace mox::GUI::Implementation {

// What the push button, the check box and the radio button share: a
// Button with a caption.
class MOX_GUI_API CaptionedButton : public Button {
public:
    const std::string& Text() const;
    // Asks for a redraw, and for a layout as the caption's size changes.
    void SetText(std::string text);

protected:
    CaptionedButton(mox::GUI::Application& app, const mox::GUI::Rectangle& area, unsigned plane, std::string text);
    CaptionedButton(const mox::GUI::Rectangle& area, unsigned plane, GraphicObject& parent, std::string text);

    Caption Title;
};

}  // namespace mox::GUI::Implementation

#endif
