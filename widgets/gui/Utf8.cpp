/*
 * Encodes code points as UTF-8 and walks texts by whole sequences, forwards or backwards. The
 * reading functions rely on Decode, whose Length moves the walk on and whose Valid flag marks
 * ill-formed bytes. Encode runs Append on an empty string, so both replace what is no scalar value
 * alike.
 */
#include <gui/Utf8.h>

namespace mox::GUI::Utf8 {

namespace {

bool IsContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

// A well-formed sequence is at most four bytes: the lead is at most three
// continuation bytes back, and a sequence read from it must end here.
Sequence DecodeBefore(std::string_view text, std::size_t at)
{
    std::size_t start = at - 1;
    while (start > 0 && at - start < 4 && IsContinuation(text[start])) {
        --start;
    }
    const Sequence sequence = Decode(text, start);
    // For a two-byte character ending at 2, start goes from 1 back to 0, and length 2 lands on at.
    // For "a" and a stray continuation byte, the sequence read at 0 ends at 1, so only the stray
    // byte is reported.
    if (sequence.Valid && start + sequence.Length == at) {
        return sequence;
    }
    return {ReplacementCharacter, 1, false};
}

void Append(std::string& text, char32_t character)
{
    if (!IsScalarValue(character)) {
        character = ReplacementCharacter;
    }
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        // U+20AC becomes E2 82 AC: the top four bits go into the lead byte, six into each byte
        // after it.
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (character >> 18));
        text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

std::string Encode(char32_t character)
{
    std::string text;
    Append(text, character);
    return text;
}

bool IsValid(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const Sequence sequence = Decode(text, at);
        if (!sequence.Valid) {
            return false;
        }
        at += sequence.Length;
    }
    return true;
}

std::size_t CountCharacters(std::string_view text)
{
    std::size_t count = 0;
    // Length is at least one even for ill-formed bytes, so the loop ends.
    for (std::size_t at = 0; at < text.size(); at += Decode(text, at).Length) {
        ++count;
    }
    return count;
}

}  // namespace mox::GUI::Utf8
