namespace mox::GUI {

constexpr bool operator==(const TextPosition& a, const TextPosition& b)
{
    return a.Paragraph == b.Paragraph && a.Offset == b.Offset;
}

constexpr bool operator!=(const TextPosition& a, const TextPosition& b)
{
    return !(a == b);
}

constexpr bool operator<(const TextPosition& a, const TextPosition& b)
{
    return a.Paragraph < b.Paragraph || (a.Paragraph == b.Paragraph && a.Offset < b.Offset);
}

constexpr bool operator<=(const TextPosition& a, const TextPosition& b)
{
    return !(b < a);
}

constexpr bool operator>(const TextPosition& a, const TextPosition& b)
{
    return b < a;
}

constexpr bool operator>=(const TextPosition& a, const TextPosition& b)
{
    return !(a < b);
}

}  // namespace mox::GUI
