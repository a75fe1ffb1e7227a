#ifndef MOX_GUI_TEXTDIFFERENCE_H
#define MOX_GUI_TEXTDIFFERENCE_H

#include <gui/Export.h>

#include <cstddef>
#include <string_view>

namespace mox::GUI::Implementation {

// What an edit of a text replaced, found from the texts before and after
// it: the stretch between their longest common start and end, on whole
// UTF-8 characters, as what went (in before) and what came (in after), from
// the byte offset Start. Both views are empty when the texts are equal.
struct TextDifference {
    std::size_t Start;
    std::string_view Removed;
    std::string_view Inserted;
};

MOX_GUI_API TextDifference Difference(std::string_view before, std::string_view after);

}  // namespace mox::GUI::Implementation

#endif
