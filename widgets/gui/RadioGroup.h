#ifndef MOX_GUI_RADIOGROUP_H
#define MOX_GUI_RADIOGROUP_H

#include <gui/Export.h>

#include <vector>

namespace mox::GUI {

class RadioButton;

// Radio buttons that exclude each other wherever they are in the tree;
// buttons join with RadioButton::SetGroup. Without one, a radio button
// excludes the radio buttons of its own parent that have no group either.
//
// Lifetime: a group owns nothing. A button that is destroyed leaves its
// group; a group that is destroyed sends its buttons back to their
// parents' groups.
class MOX_GUI_API RadioGroup {
public:
    RadioGroup() = default;
    ~RadioGroup();
    RadioGroup(const RadioGroup&) = delete;
    RadioGroup& operator=(const RadioGroup&) = delete;

    // The buttons in the order they joined.
    const std::vector<RadioButton*>& Buttons() const;
    // The checked button, or null.
    RadioButton* Checked() const;

private:
    friend class RadioButton;

    std::vector<RadioButton*> Members;
};

}  // namespace mox::GUI

#endif
