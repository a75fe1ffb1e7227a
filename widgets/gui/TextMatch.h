#ifndef MOX_GUI_TEXTMATCH_H
#define MOX_GUI_TEXTMATCH_H

#include <gui/Export.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace mox::GUI::Implementation {

// Whether a text holds a part, regardless of case, as a list's filter asks:
// both case-folded a code point at a time with Unicode's simple default
// folding, as type-ahead compares (TypeAhead), so that "É" matches "é".
// Made once for many texts: an ASCII part against an ASCII text compares
// bytes, folding nothing.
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
