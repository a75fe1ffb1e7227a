/*
 * Keeps a prefix of typed characters and matches item texts against it. Begin updates the prefix
 * and the time of the last character and returns the index to search from, so it has to run before
 * Sought, which reads that prefix. StartsWithFolded holds no state and compares one decoded
 * character at a time.
 */
#include <gui/TypeAhead.h>

#include <gui/Utf8.h>

#include <unicode/uchar.h>

#include <algorithm>

namespace mox::GUI::Implementation {

// As QAbstractItemView::keyboardSearch: the time between two characters
// decides whether the second extends the prefix.
std::size_t TypeAhead::Begin(std::size_t count, int current, char32_t typed, clock_t now)
{
    const bool valid = current >= 0 && static_cast<std::size_t>(current) < count;
    bool skip = false;
    if (!Started || now - LastTyped > Interval) {
        Typed.assign(1, typed);
        skip = valid;
    } else {
        Typed.push_back(typed);
    }
    Started = true;
    LastTyped = now;
    if (Typed.size() > 1 && std::all_of(Typed.begin(), Typed.end(), [&](char32_t c) { return c == Typed.front(); })) {
        skip = true;
    }
    const std::size_t from = valid ? static_cast<std::size_t>(current) : 0;
    // With count 3 and current 2, a skip wraps to 0. When count is 0, valid is false, so the
    // modulo is not reached.
    return skip && valid ? (from + 1) % count : from;
}

// The view points into Typed, so a later Begin can invalidate it.
std::u32string_view TypeAhead::Sought() const
{
    const bool same = std::all_of(Typed.begin(), Typed.end(), [&](char32_t c) { return c == Typed.front(); });
    return same ? std::u32string_view(Typed).substr(0, 1) : std::u32string_view(Typed);
}

bool StartsWithFolded(std::string_view text, std::u32string_view prefix)
{
    std::size_t offset = 0;
    for (const char32_t wanted : prefix) {
        if (offset >= text.size()) {
            return false;
        }
        const Utf8::Sequence read = Utf8::Decode(text, offset);
        offset += read.Length;
        // Ill-formed bytes fail the match, even against a typed U+FFFD.
        if (!read.Valid ||
            u_foldCase(static_cast<UChar32>(read.Character), U_FOLD_CASE_DEFAULT) !=
                u_foldCase(static_cast<UChar32>(wanted), U_FOLD_CASE_DEFAULT)) {
            return false;
        }
    }
    return !prefix.empty();
}

}  // namespace mox::GUI::Implementation
