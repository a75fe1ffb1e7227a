#ifndef MOX_GUI_TEXTMATCH_H
#define MOX_GUI_TEXTMATCH_H

#include <gui/Export.h>

#include <cstddef>
#include <string>
#include <string_view>

// Texts compared regardless of case, as a list's type-ahead and its filter
// compare them: both sides case-folded a code point at a time with
// Unicode's simple default folding, so that "É" matches "é".
namespace mox::GUI::Implementation {

// The case-folded code points of the text's first length characters.
MOX_GUI_API std::u32string FoldedStart(std::string_view text, std::size_t length);
MOX_GUI_API std::u32string Folded(std::u32string_view text);

// Whether a text holds a part, regardless of case. Made once for many texts:
// an ASCII part against an ASCII text compares bytes, folding nothing.
class MOX_GUI_API SubstringMatch {
public:
    explicit SubstringMatch(std::string_view part);

    bool operator()(std::string_view text) const;
    // Whether the part is empty, which every text holds.
    bool IsEmpty() const;
    // Whether every text that this part matches is matched by wider's too:
    // this part holds wider's.
    bool Narrows(const SubstringMatch& wider) const;

private:
    std::u32string Part;
    // The part in lower case, when it is ASCII.
    std::string AsciiPart;
    bool Ascii;
};

}  // namespace mox::GUI::Implementation

#endif
