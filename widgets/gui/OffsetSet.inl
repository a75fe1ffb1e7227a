namespace mox::GUI::Implementation {

// Inline: a layout appends a stop for nearly every character.
void OffsetSet::Append(std::size_t offset)
{
    const std::size_t block = offset / (WordBits * BlockWords);
    while (Before.size() <= block) {
        Before.push_back(static_cast<std::uint32_t>(Members));
    }
    Words[offset / WordBits] |= std::uint64_t{1} << (offset % WordBits);
    ++Members;
}

bool OffsetSet::Contains(std::size_t offset) const
{
    return offset <= Size && (Words[offset / WordBits] >> (offset % WordBits) & 1U) != 0;
}

}  // namespace mox::GUI::Implementation
