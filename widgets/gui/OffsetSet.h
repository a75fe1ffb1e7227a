#ifndef MOX_GUI_OFFSETSET_H
#define MOX_GUI_OFFSETSET_H

#include <gui/Export.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace mox::GUI::Implementation {

// A set of offsets from 0 to a size, one bit each, with the count of the
// members before each block of 512 offsets, so that counting the members of
// a stretch and finding the member of an index take a few steps whatever
// the size: the caret stops of a text cost a little over an eighth of a
// byte per byte of it. Members are added in ascending order.
class MOX_GUI_API OffsetSet {
public:
    static constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

    // Empty, for offsets from 0 to size; the storage is kept.
    void Reset(std::size_t size);
    // Adds an offset above every member.
    inline void Append(std::size_t offset);

    inline bool Contains(std::size_t offset) const;
    // The first member after the offset, or the last before it; None if
    // there is none.
    std::size_t Next(std::size_t offset) const;
    std::size_t Previous(std::size_t offset) const;
    // The members from begin (included) to end (excluded), and before the
    // offset.
    std::size_t Count(std::size_t begin, std::size_t end) const;
    std::size_t CountBefore(std::size_t offset) const;
    std::size_t MemberCount() const { return Members; }
    // The member with the index, 0 the first; None past the last.
    std::size_t At(std::size_t index) const;

private:
    static constexpr std::size_t WordBits = 64;
    static constexpr std::size_t BlockWords = 8;

    std::size_t Size = 0;
    std::size_t Members = 0;
    std::vector<std::uint64_t> Words;
    // The members before each block, up to the last member's block.
    std::vector<std::uint32_t> Before;
};

}  // namespace mox::GUI::Implementation

#include <gui/OffsetSet.inl>

#endif
