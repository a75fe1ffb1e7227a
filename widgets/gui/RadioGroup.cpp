/*
 * Holds plain pointers that RadioButton adds and removes itself; joining order is kept, and
 * Checked() returns the earliest joined checked button.
 */
#include <gui/RadioGroup.h>

#include <gui/RadioButton.h>

#include <algorithm>

namespace mox::GUI {

RadioGroup::~RadioGroup()
{
    // Joined is cleared directly, since Leave() would erase from Members during this loop.
    for (RadioButton* button : Members) {
        button->Joined = nullptr;
    }
}

const std::vector<RadioButton*>& RadioGroup::Buttons() const
{
    return Members;
}

RadioButton* RadioGroup::Checked() const
{
    const auto checked =
        std::find_if(Members.begin(), Members.end(), [](const RadioButton* button) { return button->IsChecked(); });
    return checked == Members.end() ? nullptr : *checked;
}

}  // namespace mox::GUI
