namespace mox::GUI::Utf8 {

namespace Implementation {

// The length of a well-formed sequence that starts with the byte, and the
// range its second byte must lie in (the Unicode standard's table 3-7); a
// length of 0 for a byte that starts none.
struct SequenceForm {
    std::size_t Length;
    unsigned char Low;
    unsigned char High;
};

constexpr SequenceForm FormOf(unsigned char lead)
{
    if (lead < 0x80) {
        return {1, 0, 0};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

}  // namespace Implementation

inline Sequence Decode(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    // Most text outside ASCII: two bytes, or three from a lead whose second
    // byte may be any continuation (all of the BMP but U+0800 to U+0FFF and
    // the surrogates), the usual case for CJK, read without the table.
    if (at + 1 < text.size() && IsContinuation(static_cast<unsigned char>(text[at + 1]))) {
        const auto second = static_cast<unsigned char>(text[at + 1]);
        if (lead >= 0xC2 && lead <= 0xDF) {
            return {static_cast<char32_t>((lead & 0x1Fu) << 6 | (second & 0x3Fu)), 2, true};
        }
        const bool anySecond = (lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF;
        if (anySecond && at + 2 < text.size() && IsContinuation(static_cast<unsigned char>(text[at + 2]))) {
            const auto third = static_cast<unsigned char>(text[at + 2]);
            return {static_cast<char32_t>((lead & 0x0Fu) << 12 | (second & 0x3Fu) << 6 | (third & 0x3Fu)), 3, true};
        }
    }
    const Implementation::SequenceForm form = Implementation::FormOf(lead);
    if (form.Length == 0) {
        return {ReplacementCharacter, 1, false};
    }
    char32_t character = lead & (0x7Fu >> form.Length);
    std::size_t taken = 1;
    for (; taken < form.Length && at + taken < text.size(); ++taken) {
        const auto next = static_cast<unsigned char>(text[at + taken]);
        const unsigned char low = taken == 1 ? form.Low : 0x80;
        const unsigned char high = taken == 1 ? form.High : 0xBF;
        if (next < low || next > high) {
            break;
        }
        character = (character << 6) | (next & 0x3Fu);
    }
    if (taken < form.Length) {
        return {ReplacementCharacter, taken, false};
    }
    return {character, taken, true};
}

constexpr bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0U) == 0x80U;
}

constexpr bool IsScalarValue(char32_t character)
{
    return character <= 0x10FFFF && !(character >= 0xD800 && character < 0xE000);
}

}  // namespace mox::GUI::Utf8
