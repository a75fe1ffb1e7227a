/*
 * Answers whether a text holds a part, folding the part once and each text as it comes. Two ASCII
 * strings are compared byte by byte; otherwise the text is folded too and searched by code point,
 * so a hit cannot begin inside a character.
 */
#include <gui/TextMatch.h>

#include <gui/Utf8.h>

#include <unicode/uchar.h>

#include <algorithm>

namespace mox::GUI::Implementation {

namespace {

char32_t Fold(char32_t character)
{
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(character), U_FOLD_CASE_DEFAULT));
}

char AsciiLower(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

std::u32string Folded(std::string_view text)
{
    std::u32string folded;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8::Sequence read = Utf8::Decode(text, at);
        folded.push_back(Fold(read.Character));
        at += read.Length;
    }
    return folded;
}

}  // namespace

SubstringMatch::SubstringMatch(std::string_view part) : Part(Folded(part)), Ascii(IsAscii(part))
{
    if (Ascii) {
        AsciiPart.resize(part.size());
        std::transform(part.begin(), part.end(), AsciiPart.begin(), AsciiLower);
    }
}

bool SubstringMatch::operator()(std::string_view text) const
{
    // Without this an empty part would miss an empty text: std::search returns text.begin(), which
    // is then text.end() as well.
    if (Part.empty()) {
        return true;
    }
    if (Ascii && IsAscii(text)) {
        const auto found = std::search(text.begin(), text.end(), AsciiPart.begin(), AsciiPart.end(),
                                       [](char a, char b) { return AsciiLower(a) == b; });
        return found != text.end();
    }
    return Folded(text).find(Part) != std::u32string::npos;
}

bool SubstringMatch::IsEmpty() const
{
    return Part.empty();
}

bool SubstringMatch::Narrows(const SubstringMatch& wider) const
{
    // A part "able" narrows "ab", as whatever holds the first holds the second; equal parts narrow
    // each other.
    return Part.find(wider.Part) != std::u32string::npos;
}

}  // namespace mox::GUI::Implementation
