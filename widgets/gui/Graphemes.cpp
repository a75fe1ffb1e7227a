#include <gui/Graphemes.h>

#include <gui/BreakIterators.h>
#include <gui/Utf8.h>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace mox::GUI::Implementation {

namespace {

// A character that joins no neighbour into a grapheme: between two of them
// there is always a boundary. Below U+0300 all but CR and LF are such
// (controls break on both sides too), as are the CJK ideographs.
bool JoinsNothing(char32_t character)
{
    if (character < 0x300) {
        return character >= 0x20;
    }
    if ((character >= 0x4E00 && character <= 0x9FFF) || (character >= 0x3400 && character <= 0x4DBF)) {
        return true;
    }
    return u_getIntPropertyValue(static_cast<UChar32>(character), UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
}

bool IsConjunctScript(char32_t character)
{
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(static_cast<UChar32>(character), &status)) {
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
bool IsConjunctConsonant(char32_t character)
{
    return u_getIntPropertyValue(static_cast<UChar32>(character), UCHAR_INDIC_SYLLABIC_CATEGORY) == U_INSC_CONSONANT &&
        IsConjunctScript(character);
}

bool IsConjunctLinker(char32_t character)
{
    return character == 0x094D || character == 0x09CD || character == 0x0ACD || character == 0x0B4D ||
        character == 0x0C4D || character == 0x0D4D;
}

bool IsConjunctExtend(char32_t character)
{
    const auto type = u_getIntPropertyValue(static_cast<UChar32>(character), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return type == U_GCB_EXTEND || type == U_GCB_ZWJ;
}

// Rule GB9c: no boundary in consonant [extend linker]* linker [extend linker]* × consonant.
bool JoinsConjunct(std::string_view text, std::size_t at)
{
    if (!IsConjunctConsonant(Utf8::Decode(text, at).Character)) {
        return false;
    }
    bool linked = false;
    for (std::size_t before = at; before > 0;) {
        const Utf8::Sequence previous = Utf8::DecodeBefore(text, before);
        before -= previous.Length;
        if (IsConjunctLinker(previous.Character)) {
            linked = true;
        } else if (!IsConjunctExtend(previous.Character)) {
            return linked && IsConjunctConsonant(previous.Character);
        }
    }
    return false;
}

// Before every character, unless one joins a neighbour: then false, and the
// boundaries are not all found.
// The length of the character at the byte when its bytes alone tell that
// it joins nothing: printable ASCII, and a well-formed character of U+4000
// to U+9FFF (CJK ideographs, lead bytes E4 to E9); 0 for any other.
std::size_t PlainLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead >= 0x20 && lead < 0x80) {
        return 1;
    }
    const bool ideograph = lead >= 0xE4 && lead <= 0xE9 && at + 2 < text.size() &&
        Utf8::IsContinuation(static_cast<unsigned char>(text[at + 1])) &&
        Utf8::IsContinuation(static_cast<unsigned char>(text[at + 2]));
    return ideograph ? 3 : 0;
}

bool FindSimpleBoundaries(std::string_view text, OffsetSet& boundaries)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = PlainLength(text, at);
        if (length == 0) {
            const Utf8::Sequence sequence = Utf8::Decode(text, at);
            if (!JoinsNothing(sequence.Character)) {
                return false;
            }
            length = sequence.Length;
        }
        boundaries.Append(at);
        at += length;
    }
    boundaries.Append(text.size());
    return true;
}

void Check(UErrorCode status)
{
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("ICU failed to find graphemes: ") + u_errorName(status));
    }
}

// ICU's boundaries, read from the UTF-8 text in place, where they fall at
// the start of a character as Utf8 reads the text.
void FindBoundariesWithIcu(std::string_view text, OffsetSet& boundaries)
{
    UErrorCode status = U_ZERO_ERROR;
    UText utf8 = UTEXT_INITIALIZER;
    utext_openUTF8(&utf8, text.data(), static_cast<int64_t>(text.size()), &status);
    Check(status);
    const std::unique_ptr<UText, decltype(&utext_close)> closer(&utf8, &utext_close);
    UBreakIterator* graphemes = GraphemeBreaks();
    ubrk_setUText(graphemes, &utf8, &status);
    Check(status);
    boundaries.Append(0);
    std::size_t character = 0;
    for (int32_t at = ubrk_next(graphemes); at != UBRK_DONE; at = ubrk_next(graphemes)) {
        const auto boundary = static_cast<std::size_t>(at);
        while (character < boundary) {
            character += Utf8::Decode(text, character).Length;
        }
        if (character == boundary && (boundary == text.size() || !JoinsConjunct(text, boundary))) {
            boundaries.Append(boundary);
        }
    }
    // The iterator must not keep pointing at the text on the stack.
    static const UChar nothing = 0;
    ubrk_setText(graphemes, &nothing, 0, &status);
}

}  // namespace

void FindGraphemeBoundaries(std::string_view utf8, OffsetSet& boundaries)
{
    boundaries.Reset(utf8.size());
    if (!FindSimpleBoundaries(utf8, boundaries)) {
        boundaries.Reset(utf8.size());
        FindBoundariesWithIcu(utf8, boundaries);
    }
}

}  // namespace mox::GUI::Implementation
