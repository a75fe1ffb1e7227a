#ifndef MOX_GUI_GRAPHEMES_H
#define MOX_GUI_GRAPHEMES_H

#include <gui/Export.h>

#include <cstddef>
#include <vector>

namespace mox::GUI::Implementation {

// Where a UTF-16 text may be cut between what a reader sees as characters:
// the boundaries of its extended grapheme clusters as Unicode 15.1 defines
// them, which are ICU's with the rule that keeps an Indic conjunct whole
// (a consonant, a virama and a consonant of Devanagari, Bengali, Gujarati,
// Oriya, Telugu or Malayalam), which ICU before 74 lacks.
//
// Sets boundaries[i] for each boundary before unit i, 0 and size included,
// in a vector of size + 1. A text of characters that join no neighbour
// (most Latin, Greek, Cyrillic, CJK and Arabic without marks) is cut
// everywhere without asking ICU.
MOX_GUI_API void FindGraphemeBoundaries(const char16_t* text, std::size_t size, std::vector<bool>& boundaries);

}  // namespace mox::GUI::Implementation

#endif
