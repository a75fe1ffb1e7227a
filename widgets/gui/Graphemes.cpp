#include <gui/Graphemes.h>

#include <gui/BreakIterators.h>
#include <gui/Capacity.h>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <stdexcept>
#include <string>

namespace mox::GUI::Implementation {

namespace {

// A character that joins no neighbour into a grapheme: between two of them
// there is always a boundary. Below U+0300 all but CR and LF are such
// (controls break on both sides too).
bool JoinsNothing(UChar32 character)
{
    if (character < 0x300) {
        return character >= 0x20;
    }
    return u_getIntPropertyValue(character, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
}

bool IsSimple(const char16_t* text, std::size_t size)
{
    for (std::size_t unit = 0; unit < size;) {
        UChar32 character = 0;
        U16_NEXT(text, unit, size, character);
        if (!JoinsNothing(character)) {
            return false;
        }
    }
    return true;
}

bool IsConjunctScript(UChar32 character)
{
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(character, &status)) {
    case USCRIPT_DEVANAGARI:
    case USCRIPT_BENGALI:
    case USCRIPT_GUJARATI:
    case USCRIPT_ORIYA:
    case USCRIPT_TELUGU:
    case USCRIPT_MALAYALAM:
        return true;
    default:
        return false;
    }
}

// Unicode 15.1's Indic_Conjunct_Break values.
bool IsConjunctConsonant(char16_t unit)
{
    return u_getIntPropertyValue(unit, UCHAR_INDIC_SYLLABIC_CATEGORY) == U_INSC_CONSONANT && IsConjunctScript(unit);
}

bool IsConjunctLinker(char16_t unit)
{
    return unit == 0x094D || unit == 0x09CD || unit == 0x0ACD || unit == 0x0B4D || unit == 0x0C4D || unit == 0x0D4D;
}

bool IsConjunctExtend(char16_t unit)
{
    const auto type = u_getIntPropertyValue(unit, UCHAR_GRAPHEME_CLUSTER_BREAK);
    return type == U_GCB_EXTEND || type == U_GCB_ZWJ;
}

// Rule GB9c: no boundary in consonant [extend linker]* linker [extend linker]* × consonant.
bool JoinsConjunct(const char16_t* text, std::size_t unit)
{
    if (!IsConjunctConsonant(text[unit])) {
        return false;
    }
    bool linked = false;
    for (std::size_t before = unit; before > 0; --before) {
        const char16_t previous = text[before - 1];
        if (IsConjunctLinker(previous)) {
            linked = true;
        } else if (!IsConjunctExtend(previous)) {
            return linked && IsConjunctConsonant(previous);
        }
    }
    return false;
}

}  // namespace

void FindGraphemeBoundaries(const char16_t* text, std::size_t size, std::vector<bool>& boundaries)
{
    GrowCapacity(boundaries, size + 1);
    if (IsSimple(text, size)) {
        // Between the characters, not between the two halves of one.
        boundaries.assign(size + 1, true);
        for (std::size_t unit = 1; unit < size; ++unit) {
            boundaries[unit] = !U16_IS_TRAIL(text[unit]);
        }
        return;
    }
    boundaries.assign(size + 1, false);
    UBreakIterator* graphemes = GraphemeBreaks();
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(graphemes, text, static_cast<int32_t>(size), &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("ICU failed to find graphemes: ") + u_errorName(status));
    }
    for (int32_t at = ubrk_first(graphemes); at != UBRK_DONE; at = ubrk_next(graphemes)) {
        const auto unit = static_cast<std::size_t>(at);
        boundaries[unit] = unit == size || !JoinsConjunct(text, unit);
    }
    boundaries[0] = true;
}

}  // namespace mox::GUI::Implementation
