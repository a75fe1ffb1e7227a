/*
 * Trims the common start of two texts, then the common end of what is left, byte by byte, moving
 * each cut back off UTF-8 continuation bytes.
 */
#include <gui/TextDifference.h>

#include <gui/Utf8.h>

#include <algorithm>
#include <iterator>

namespace mox::GUI::Implementation {

TextDifference Difference(std::string_view before, std::string_view after)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    auto start = static_cast<std::size_t>(std::distance(
        before.begin(),
        std::mismatch(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(shorter), after.begin()).first));
    while (start > 0 && start < after.size() && Utf8::IsContinuation(static_cast<unsigned char>(after[start]))) {
        --start;
    }
    std::size_t end = 0;
    // The end may not overlap the start: from "aa" to "aaa", start is 2 and leaves nothing to
    // compare, so one "a" is inserted at 2.
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end]) {
        ++end;
    }
    while (end > 0 && Utf8::IsContinuation(static_cast<unsigned char>(after[after.size() - end]))) {
        --end;
    }
    return {start, before.substr(start, before.size() - end - start), after.substr(start, after.size() - end - start)};
}

}  // namespace mox::GUI::Implementation
