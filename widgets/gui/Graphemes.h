#ifndef MOX_GUI_GRAPHEMES_H
#define MOX_GUI_GRAPHEMES_H

#include <gui/Export.h>
#include <gui/OffsetSet.h>

#include <string_view>

namespace mox::GUI::Implementation {

// Where a UTF-8 text may be cut between what a reader sees as characters:
// the boundaries of its extended grapheme clusters as Unicode 15.1 defines
// them, which are ICU's with the rule that keeps an Indic conjunct whole
// (a consonant, a virama and a consonant of Devanagari, Bengali, Gujarati,
// Oriya, Telugu or Malayalam), which ICU before 74 lacks.
//
// The boundaries are byte offsets, 0 and the size included, each at the
// start of a character as Utf8 reads them. A text of characters that join
// no neighbour (most Latin, Greek, Cyrillic, CJK and Arabic without marks)
// is cut before every character without asking ICU.
MOX_GUI_API void FindGraphemeBoundaries(std::string_view utf8, OffsetSet& boundaries);

}  // namespace mox::GUI::Implementation

#endif
