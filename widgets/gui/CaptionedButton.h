#ifndef MOX_GUI_CAPTIONEDBUTTON_H
#define MOX_GUI_CAPTIONEDBUTTON_H

#include <gui/Alignment.h>
#include <gui/Button.h>
#include <gui/Caption.h>
#include <gui/Colour.h>
#include <gui/Export.h>
#include <gui/TextLayout.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace mox::GUI::Implementation {

// What the push button, the check box and the radio button share: a
// Button with a caption.
class MOX_GUI_API CaptionedButton : public Button {
public:
    const std::string& Text() const;
    // Asks for a redraw, and for a layout as the caption's size changes.
    void SetText(std::string text);
    // The caption as it is drawn at the button's current size: its text, or
    // the start of it with "…" when the caption's box is narrower.
    const TextLayout& CaptionLayout() const;
    // A Button named by its caption.
    void Describe(AccessibleDescription& about) const override;

protected:
    CaptionedButton(mox::GUI::Application& app, const mox::GUI::Rectangle& area, unsigned plane, std::string text);
    CaptionedButton(const mox::GUI::Rectangle& area, unsigned plane, GraphicObject& parent, std::string text);

    // Where the caption goes in the button's area.
    virtual mox::GUI::Rectangle CaptionBox() const = 0;
    // What a check box and a radio button tell: their role, checkable and
    // checked or not, and their action's name, "toggle".
    void DescribeCheckable(AccessibleDescription& about, AccessibleRole role, bool checked) const;
    static std::string_view ToggleActionName(std::size_t index);
    // Draws the caption in its box, placed along it by horizontal.
    void DrawCaption(Alignment horizontal, Colour colour);

    Caption Title;
};

}  // namespace mox::GUI::Implementation

#endif
