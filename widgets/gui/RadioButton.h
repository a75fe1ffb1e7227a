#ifndef MOX_GUI_RADIOBUTTON_H
#define MOX_GUI_RADIOBUTTON_H

#include <gui/CaptionedButton.h>
#include <gui/Export.h>
#include <gui/Painter.h>

#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

class RadioGroup;

// One choice among several: checking a radio button unchecks the other
// one of its group, which is its RadioGroup if it has one, and otherwise
// the radio buttons of its parent (or the application's top-level ones)
// that have no group. A click anywhere on it, its caption included, Space
// and Click() check it; a checked one stays checked. With the focus, an
// arrow moves the choice, and the focus, to the nearest button of the group
// that way which is shown and enabled, as in Qt and GTK: Up and Down in a
// column, Left and Right in a row. At the end of the group, or across it,
// the arrow does nothing and goes on to the parents, as Enter does. Tab
// and Shift+Tab stop once per group, on its checked button,
// or on its first one in reading order when none is checked (or the checked
// one is hidden or disabled), skipping those that are; a Tab from a button
// of the group leaves the group. A click still focuses any of them.
//
// It emits the Button signals and "Toggled" (Toggled) with a null pointer
// for every change of its state: when one button takes the choice from
// another, the other's "Toggled" comes first, then its own, both before
// its "Clicked". Callbacks read IsChecked(); a callback may destroy either
// button.
class MOX_GUI_API RadioButton : public Implementation::CaptionedButton {
public:
    static constexpr char Toggled[] = "Toggled";

    RadioButton(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string text);
    RadioButton(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string text);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    RadioButton(mox::GUI::Application& app, std::string text);
    RadioButton(GraphicObject& parent, std::string text);
    ~RadioButton() override;

    bool IsChecked() const;
    // Checking it unchecks the rest of its group; unchecking it leaves the
    // group with no choice.
    void SetChecked(bool checked);
    // Joins group, leaving the one it was in; null goes back to the group of
    // its parent. The state is kept, so a group may hold two checked buttons
    // until one of them is checked again.
    void SetGroup(RadioGroup* group);
    RadioGroup* Group() const;

    // The indicator and the caption with the padding around them; no taller.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;
    // A radio button, checkable and checked or not, whose action, "toggle",
    // checks it.
    void Describe(AccessibleDescription& about) const override;
    std::string_view AccessibleActionName(std::size_t index) const override;

protected:
    void Draw() override;
    Rectangle CaptionBox() const override;
    void HandleClick() override;
    bool HandleKeyPress(const KeyEvent& event) override;
    bool IsTabStop() const override;

private:
    friend class RadioGroup;

    // The buttons it excludes, itself included, in reading order.
    std::vector<RadioButton*> GroupMembers() const;
    // The button of members (a group in reading order) that Tab stops on,
    // or null when none is shown and enabled.
    static const RadioButton* TabStopOf(const std::vector<RadioButton*>& members);
    // Another checked button of the group, or null.
    RadioButton* CheckedOther() const;
    // Moves the choice and the focus to the next button of the group
    // towards a direction (a unit vector along an axis); false when there
    // is none.
    bool MoveChoice(Point towards);
    RadioButton* NextToward(Point towards) const;
    void Leave();
    void Uncheck();

    bool Checked = false;
    RadioGroup* Joined = nullptr;
};

}  // namespace mox::GUI

#endif
