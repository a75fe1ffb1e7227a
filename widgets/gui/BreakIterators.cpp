/*
 * Opens ICU's character, word and line iterators on first use and hands out the same one on each
 * call.
 */
#include <gui/BreakIterators.h>

#include <unicode/ubrk.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace mox::GUI::Implementation {

namespace {

struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

using Iterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

Iterator Open(UBreakIteratorType type)
{
    UErrorCode status = U_ZERO_ERROR;
    // Opened without a text, so a caller must set its own before iterating, which displaces the
    // text of the previous caller.
    Iterator iterator(ubrk_open(type, "", nullptr, 0, &status));
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("ICU cannot start: ") + u_errorName(status));
    }
    return iterator;
}

}  // namespace

UBreakIterator* GraphemeBreaks()
{
    // The static keeps ownership, so callers must not close the pointer. If Open throws, the next
    // call tries again.
    static const Iterator iterator = Open(UBRK_CHARACTER);
    return iterator.get();
}

UBreakIterator* WordBreaks()
{
    static const Iterator iterator = Open(UBRK_WORD);
    return iterator.get();
}

UBreakIterator* LineBreaks()
{
    static const Iterator iterator = Open(UBRK_LINE);
    return iterator.get();
}

}  // namespace mox::GUI::Implementation
