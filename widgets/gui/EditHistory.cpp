/*
 * Decides whether typing begins a new word by comparing the characters on either side of the join:
 * "b" after "a " does, "b" after "a" does not.
 */
#include <gui/EditHistory.h>

#include <gui/Utf8.h>

#include <unicode/uchar.h>

namespace mox::GUI::Implementation {

namespace {

bool IsSpace(char32_t c)
{
    return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0;
}

}  // namespace

bool StartsAWord(std::string_view before, std::string_view typed)
{
    return !before.empty() && !typed.empty() && IsSpace(Utf8::DecodeBefore(before, before.size()).Character) &&
        !IsSpace(Utf8::Decode(typed, 0).Character);
}

}  // namespace mox::GUI::Implementation
