#include <gui/AccessibleInterfaces.h>

namespace mox::GUI {

// Out of line, so that each interface's type information lives in the
// core alone, where a dynamic_cast from any library finds it.
AccessibleAction::~AccessibleAction() = default;
AccessibleValue::~AccessibleValue() = default;
AccessibleText::~AccessibleText() = default;
AccessibleItems::~AccessibleItems() = default;

bool AccessibleText::InsertAccessibleText(std::size_t /*offset*/, std::string_view /*text*/)
{
    return false;
}

bool AccessibleText::DeleteAccessibleText(std::size_t /*start*/, std::size_t /*end*/)
{
    return false;
}

std::optional<std::size_t> AccessibleItems::AccessibleCurrentItem() const
{
    return std::nullopt;
}

std::vector<std::size_t> AccessibleItems::SelectedAccessibleItems() const
{
    std::vector<std::size_t> selected;
    const std::size_t count = AccessibleItemCount();
    for (std::size_t index = 0; index < count; ++index) {
        AccessibleItem about;
        DescribeAccessibleItem(index, about);
        if (about.States.Has(AccessibleState::Selected)) {
            selected.push_back(index);
        }
    }
    return selected;
}

bool AccessibleItems::SelectAccessibleItem(std::size_t /*index*/, bool /*selected*/)
{
    return false;
}

bool AccessibleItems::DoAccessibleItemAction(std::size_t /*index*/, std::size_t /*action*/)
{
    return false;
}

std::optional<std::size_t> AccessibleItems::AccessibleItemOf(const GraphicObject& content) const
{
    const std::size_t count = AccessibleItemCount();
    for (std::size_t index = 0; index < count; ++index) {
        AccessibleItem about;
        DescribeAccessibleItem(index, about);
        if (about.Content == &content) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace mox::GUI
