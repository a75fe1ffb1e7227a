#ifndef MOX_GUI_TEXTDIFFERENCE_H
#define MOX_GUI_TEXTDIFFERENCE_H

#include <gui/Accessible.h>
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

// What an editable text tells assistive technologies: what an edit
// removed and inserted, and the moves of its caret and selection since it
// last told them, each event handed to tell.
class TextTold {
public:
    template <class Tell>
    static void Edit(std::string_view before, std::string_view after, Tell tell);
    template <class Tell>
    void Caret(std::size_t caret, std::size_t anchor, Tell tell);

private:
    std::size_t ToldCaret = 0;
    std::size_t ToldAnchor = 0;
};

}  // namespace mox::GUI::Implementation

#include <gui/TextDifference.inl>

#endif
