/*
 * Cuts a text once, at construction, at ICU's word boundaries, then answers lookups from two
 * parallel arrays, needing neither ICU nor the text. Segment i runs from Boundaries[i] to
 * Boundaries[i + 1] and Words[i] tells whether it is a word: "ab cd" gives 0, 2, 3, 5 and true,
 * false, true.
 */
#include <gui/TextWords.h>

#include <gui/BreakIterators.h>

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace mox::GUI {

namespace {

void Check(UErrorCode status)
{
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("ICU failed to find words: ") + u_errorName(status));
    }
}

}  // namespace

// ICU reads the UTF-8 text in place through a UText on the stack, and gives
// byte offsets.
TextWords::TextWords(std::string_view utf8)
{
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    Check(status);
    const std::unique_ptr<UText, decltype(&utext_close)> closer(&text, &utext_close);
    UBreakIterator* words = Implementation::WordBreaks();
    ubrk_setUText(words, &text, &status);
    Check(status);
    Boundaries.push_back(0);
    for (int32_t end = ubrk_following(words, 0); end != UBRK_DONE; end = ubrk_next(words)) {
        Boundaries.push_back(static_cast<std::size_t>(end));
        // The rule status belongs to the boundary just reached, so it tells of the segment that
        // ends there.
        Words.push_back(ubrk_getRuleStatus(words) >= UBRK_WORD_NONE_LIMIT);
    }
    // The iterator must not keep pointing at the text on the stack.
    static const UChar nothing = 0;
    ubrk_setText(words, &nothing, 0, &status);
}

TextWords::Segment TextWords::SegmentAt(std::size_t offset) const
{
    if (Words.empty()) {
        return {0, 0, false};
    }
    // The last boundary is left out of the search, so that the text's end falls in the last
    // segment: in "ab cd", 2 gives the space and 5 gives "cd".
    const auto after = std::upper_bound(Boundaries.begin() + 1, Boundaries.end() - 1, offset);
    const auto index = static_cast<std::size_t>(after - Boundaries.begin()) - 1;
    return {Boundaries[index], Boundaries[index + 1], Words[index]};
}

std::size_t TextWords::NextWordEnd(std::size_t offset) const
{
    // Here the last boundary is searched too: at the text's end the index equals Words.size() and
    // the loop is skipped.
    auto segment = static_cast<std::size_t>(std::upper_bound(Boundaries.begin() + 1, Boundaries.end(), offset) -
                                            Boundaries.begin()) -
        1;
    for (; segment < Words.size(); ++segment) {
        if (Words[segment]) {
            return Boundaries[segment + 1];
        }
    }
    return Boundaries.back();
}

std::size_t TextWords::PreviousWordStart(std::size_t offset) const
{
    // Counts the segments that start before the offset: 3 in "ab cd" gives 2, then the space is
    // passed over and 0 returned.
    auto segments = static_cast<std::size_t>(std::lower_bound(Boundaries.begin(), Boundaries.end() - 1, offset) -
                                             Boundaries.begin());
    for (; segments > 0; --segments) {
        if (Words[segments - 1]) {
            return Boundaries[segments - 1];
        }
    }
    return 0;
}

}  // namespace mox::GUI
