#ifndef MOX_GUI_TYPEAHEAD_H
#define MOX_GUI_TYPEAHEAD_H

#include <gui/Export.h>

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace mox::GUI::Implementation {

// The keyboard search of Qt's item views, which a combo box and a menu
// answer typing with: characters typed less than Interval apart make a
// prefix, and the first item from the current one whose text starts with
// it, ignoring case, becomes current; a new search, or the same character
// typed again ("aaa"), starts after the current item, so that repeating a
// letter steps through the items that start with it. Searches wrap around.
class MOX_GUI_API TypeAhead {
public:
    // Milliseconds, Qt's QApplication::keyboardInputInterval.
    static constexpr clock_t Interval = 400;

    // The item that typed picks among count items, whose texts text(i)
    // gives (an empty text for an item that cannot be picked), with current
    // the current item (-1 for none), at the time now; -1 when none matches.
    template <class Text>
    int Search(std::size_t count, int current, char32_t typed, clock_t now, Text text);

private:
    // Adds typed to the prefix and tells where the search starts.
    std::size_t Begin(std::size_t count, int current, char32_t typed, clock_t now);
    // What the items' texts are matched against.
    std::u32string_view Sought() const;

    std::u32string Typed;
    clock_t LastTyped = 0;
    bool Started = false;
};

// Whether text, in UTF-8, starts with prefix, case folded.
MOX_GUI_API bool StartsWithFolded(std::string_view text, std::u32string_view prefix);

}  // namespace mox::GUI::Implementation

#include <gui/TypeAhead.inl>

#endif
