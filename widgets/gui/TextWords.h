#ifndef MOX_GUI_TEXTWORDS_H
#define MOX_GUI_TEXTWORDS_H

#include <gui/Export.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace mox::GUI {

// The words of a UTF-8 text by ICU's word break rules, found once: the text
// cut into segments, each a word or what lies between words (spaces,
// punctuation). Offsets are byte offsets; a lookup is a binary search. Hold
// one for as long as the text does not change.
class MOX_GUI_API TextWords {
public:
    struct Segment {
        std::size_t Start;
        std::size_t End;
        bool IsWord;
    };

    explicit TextWords(std::string_view utf8);

    // The segment that holds the offset; the last one at the text's end, and
    // an empty one in an empty text.
    Segment SegmentAt(std::size_t offset) const;
    // The end of the first word that ends after the offset, or the text's end.
    std::size_t NextWordEnd(std::size_t offset) const;
    // The start of the last word that starts before the offset, or 0.
    std::size_t PreviousWordStart(std::size_t offset) const;

private:
    // Where each segment starts, and the text's size after the last.
    std::vector<std::size_t> Boundaries;
    std::vector<bool> Words;
};

}  // namespace mox::GUI

#endif
