#ifndef MOX_GUI_PUSHBUTTON_H
#define MOX_GUI_PUSHBUTTON_H

#include <gui/CaptionedButton.h>
#include <gui/Export.h>

#include <string>

namespace mox::GUI {

// A Button with a caption, drawn from its application's theme: its face
// leans towards the highlight while hovered and further while down, a
// frame shows the focus, and a disabled button is flat with grey text. It
// clicks as a Button does: the left button, Space, Enter and Click().
class MOX_GUI_API PushButton : public Implementation::CaptionedButton {
public:
    PushButton(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string text);
    PushButton(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string text);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    PushButton(mox::GUI::Application& app, std::string text);
    PushButton(GraphicObject& parent, std::string text);

    // Its caption with twice the padding across and once along, and at least
    // five lines of text wide; it does not grow taller.
    SizeHint Hint() const override;
    // Whether Enter in its dialog presses it, as Dialog::SetDefaultButton
    // sets: assistive technologies see it as the default button.
    bool IsDefault() const;
    void SetDefault(bool isDefault);
    void Describe(AccessibleDescription& about) const override;

protected:
    void Draw() override;
    Rectangle CaptionBox() const override;

private:
    bool Default = false;
};

}  // namespace mox::GUI

#endif
