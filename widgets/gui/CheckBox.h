#ifndef MOX_GUI_CHECKBOX_H
#define MOX_GUI_CHECKBOX_H

#include <gui/CaptionedButton.h>
#include <gui/Export.h>

#include <string>
#include <string_view>

namespace mox::GUI {

// A box that a click ticks and unticks, with its caption beside it: a
// click anywhere on the check box, the caption included, toggles it, as in
// Qt, and so do Space and Click(). Enter does not: it goes on to the
// parents, for a dialog's default button.
//
// It emits the Button signals and, before "Clicked", "Toggled" (Toggled)
// with a null pointer whenever the state changes, SetChecked included;
// callbacks read IsChecked(). A callback may destroy the check box.
class MOX_GUI_API CheckBox : public Implementation::CaptionedButton {
public:
    static constexpr char Toggled[] = "Toggled";

    CheckBox(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string text);
    CheckBox(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string text);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    CheckBox(mox::GUI::Application& app, std::string text);
    CheckBox(GraphicObject& parent, std::string text);

    bool IsChecked() const;
    void SetChecked(bool checked);

    // The box and the caption with the padding around them; no taller.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;
    // A check box, checkable and checked or not, whose action is "toggle".
    void Describe(AccessibleDescription& about) const override;
    std::string_view AccessibleActionName(std::size_t index) const override;

protected:
    void Draw() override;
    Rectangle CaptionBox() const override;
    void HandleClick() override;
    bool HandleKeyPress(const KeyEvent& event) override;

private:
    bool Checked = false;
};

}  // namespace mox::GUI

#endif
