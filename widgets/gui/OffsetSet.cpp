/*
 * Keeps a sorted set of offsets as bits in 64-bit words, with a running member count per block of
 * eight words. Next and Previous scan the words alone; CountBefore starts from a block's running
 * count, and At searches those counts to find the block. Reset must size the storage before
 * offsets are added or queried.
 */
#include <gui/OffsetSet.h>

#include <gui/Capacity.h>

#include <algorithm>

namespace mox::GUI::Implementation {

namespace {

int Ones(std::uint64_t word)
{
    return __builtin_popcountll(word);
}

// The word must not be 0, for which the builtin's result is undefined; Highest needs the same.
std::size_t Lowest(std::uint64_t word)
{
    return static_cast<std::size_t>(__builtin_ctzll(word));
}

std::size_t Highest(std::uint64_t word)
{
    return 63 - static_cast<std::size_t>(__builtin_clzll(word));
}

}  // namespace

void OffsetSet::Reset(std::size_t size)
{
    Size = size;
    Members = 0;
    // One word more than size / 64, since size itself is a valid offset: size 64 needs bit 0 of a
    // second word.
    const std::size_t words = size / WordBits + 1;
    GrowCapacity(Words, words);
    Words.assign(words, 0);
    GrowCapacity(Before, words / BlockWords + 1);
    Before.clear();
}

std::size_t OffsetSet::Next(std::size_t offset) const
{
    if (offset >= Size) {
        return None;
    }
    const std::size_t start = offset + 1;
    std::size_t word = start / WordBits;
    std::uint64_t bits = Words[word] & (~std::uint64_t{0} << (start % WordBits));
    while (bits == 0) {
        if (++word == Words.size()) {
            return None;
        }
        bits = Words[word];
    }
    return word * WordBits + Lowest(bits);
}

std::size_t OffsetSet::Previous(std::size_t offset) const
{
    if (offset == 0) {
        return None;
    }
    // An offset past the end starts from Size, the last bit that can be set.
    const std::size_t last = std::min(offset, Size + 1) - 1;
    std::size_t word = last / WordBits;
    const std::size_t bit = last % WordBits;
    // Bit 63 takes the full mask apart, because shifting a 64-bit word by 64 is undefined.
    std::uint64_t bits = Words[word] & (bit + 1 == WordBits ? ~std::uint64_t{0} : (std::uint64_t{1} << (bit + 1)) - 1);
    while (bits == 0) {
        if (word == 0) {
            return None;
        }
        bits = Words[--word];
    }
    return word * WordBits + Highest(bits);
}

std::size_t OffsetSet::CountBefore(std::size_t offset) const
{
    const std::size_t block = offset / (WordBits * BlockWords);
    // No member lies in or after a block without an entry in Before, so the total is the answer.
    if (offset > Size || block >= Before.size()) {
        return Members;
    }
    std::size_t count = Before[block];
    const std::size_t word = offset / WordBits;
    for (std::size_t full = block * BlockWords; full < word; ++full) {
        count += static_cast<std::size_t>(Ones(Words[full]));
    }
    // Offset 700 is in block 1, word 10: words 8 and 9 are counted whole, then the 60 low bits of
    // word 10.
    const std::uint64_t below = (std::uint64_t{1} << (offset % WordBits)) - 1;
    return count + static_cast<std::size_t>(Ones(Words[word] & below));
}

std::size_t OffsetSet::Count(std::size_t begin, std::size_t end) const
{
    return end <= begin ? 0 : CountBefore(end) - CountBefore(begin);
}

std::size_t OffsetSet::At(std::size_t index) const
{
    if (index >= Members) {
        return None;
    }
    // Finds the last block with at most index members before it. Counts of 0, 3, 3 and index 3
    // give block 2, passing over the empty block 1.
    const auto after =
        std::partition_point(Before.begin(), Before.end(), [index](std::uint32_t before) { return before <= index; });
    const auto block = static_cast<std::size_t>(after - Before.begin()) - 1;
    std::size_t left = index - Before[block];
    std::size_t word = block * BlockWords;
    for (;; ++word) {
        const auto ones = static_cast<std::size_t>(Ones(Words[word]));
        if (left < ones) {
            break;
        }
        left -= ones;
    }
    std::uint64_t bits = Words[word];
    for (; left > 0; --left) {
        // Clears the lowest set bit, so the member sought becomes the lowest one left.
        bits &= bits - 1;
    }
    return word * WordBits + Lowest(bits);
}

}  // namespace mox::GUI::Implementation
