#ifndef MOX_GUI_UTF8_H
#define MOX_GUI_UTF8_H

#include <gui/Export.h>

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 read and written the one way the toolkit's text does it: a
// malformed sequence becomes one U+FFFD for each maximal ill-formed
// subsequence (a valid lead byte with the valid continuation bytes after
// it, or any other byte alone), as the Unicode standard recommends.
namespace mox::GUI::Utf8 {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// One character read from a text: its code point, or U+FFFD for an
// ill-formed subsequence, and the bytes it took (at least one).
struct Sequence {
    char32_t Character;
    std::size_t Length;
    bool Valid;
};

// The character that starts at the byte offset, which must lie inside the text.
inline Sequence Decode(std::string_view text, std::size_t at);
// The character that ends at the byte offset, which must be above 0: for a
// well-formed text, the one before it.
MOX_GUI_API Sequence DecodeBefore(std::string_view text, std::size_t at);

// A Unicode scalar value: a code point that is not a surrogate.
constexpr bool IsScalarValue(char32_t character);
// A byte that continues a sequence, which no character starts with.
constexpr bool IsContinuation(unsigned char byte);
// Appends the character's UTF-8 form, U+FFFD for what is no scalar value.
MOX_GUI_API void Append(std::string& text, char32_t character);
MOX_GUI_API std::string Encode(char32_t character);

MOX_GUI_API bool IsValid(std::string_view text);
// How many characters the text holds, an ill-formed subsequence counting as one.
MOX_GUI_API std::size_t CountCharacters(std::string_view text);

}  // namespace mox::GUI::Utf8

#include <gui/Utf8.inl>

#endif
