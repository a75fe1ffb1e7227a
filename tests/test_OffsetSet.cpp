// The bit set of offsets that a layout keeps its caret stops in, against a
// std::set of the same members, over sizes and gaps around its words (64
// offsets) and blocks (512).
#include <gui/OffsetSet.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <set>
#include <string>

namespace mox::GUI::Testing {
namespace {

using Implementation::OffsetSet;

// The least member strictly after the offset: with members 0 and 3, 0 gives 3 and 3 gives None.
std::size_t NextOf(const std::set<std::size_t>& members, std::size_t offset)
{
    const auto next = members.upper_bound(offset);
    return next == members.end() ? OffsetSet::None : *next;
}

// The greatest member strictly before the offset. The test against begin covers both an empty set
// and one with no smaller member, where std::prev would have nothing to step back to.
std::size_t PreviousOf(const std::set<std::size_t>& members, std::size_t offset)
{
    const auto next = members.lower_bound(offset);
    return next == members.begin() ? OffsetSet::None : *std::prev(next);
}

// Members strictly below the offset; one at the offset itself is not counted.
std::size_t CountBeforeOf(const std::set<std::size_t>& members, std::size_t offset)
{
    return static_cast<std::size_t>(std::distance(members.begin(), members.lower_bound(offset)));
}

// The ASSERT leaves only this function, so the caller still goes on to its next case.
void ExpectSame(const OffsetSet& set, const std::set<std::size_t>& members, std::size_t size, const std::string& what)
{
    ASSERT_EQ(set.MemberCount(), members.size()) << what;
    // Runs one past the size, as the size itself may be a member and the answers beyond it must
    // hold too.
    for (std::size_t offset = 0; offset <= size + 1; ++offset) {
        EXPECT_EQ(set.Contains(offset), members.count(offset) == 1) << what << " at " << offset;
        EXPECT_EQ(set.Next(offset), NextOf(members, offset)) << what << " after " << offset;
        EXPECT_EQ(set.Previous(offset), PreviousOf(members, offset)) << what << " before " << offset;
        EXPECT_EQ(set.CountBefore(offset), CountBeforeOf(members, offset)) << what << " before " << offset;
        // The range takes in its start and leaves out its end: with members 0, 3 and 6, offset 7
        // asks for 3 to 7 and expects 3 - 1 = 2.
        EXPECT_EQ(set.Count(offset / 2, offset), CountBeforeOf(members, offset) - CountBeforeOf(members, offset / 2))
            << what << " up to " << offset;
    }
    std::size_t index = 0;
    for (const std::size_t member : members) {
        EXPECT_EQ(set.At(index++), member) << what;
    }
    EXPECT_EQ(set.At(members.size()), OffsetSet::None) << what;
}

TEST(OffsetSetTest, AnswersAsASortedSetOfTheSameMembersAcrossWordsAndBlocks)
{
    struct Case {
        const char* What;
        std::size_t Size;
        // Members every Step offsets from First; the size itself when Last.
        std::size_t First;
        std::size_t Step;
        bool Last;
    };
    // A First at or past Size adds nothing in the loop, which is how the first and last cases
    // start empty. With Size 1300, 1100 is added and 1800 is not, so the end follows as the second
    // member.
    const Case cases[] = {
        {"empty, nothing in it", 0, 1, 1, false},
        {"empty, its end", 0, 0, 1, true},
        {"every offset of a word and one more", 64, 0, 1, true},
        {"every third offset over three blocks", 1600, 0, 3, true},
        {"a member a word's width apart, at each word's last bit", 1100, 63, 64, false},
        {"the first member in the third block", 1300, 1100, 700, true},
        {"one member a block apart", 2048, 511, 512, false},
        {"only the end, far from the start", 1030, 2000, 1, true},
    };
    // One set serves all the cases, so members that Reset left behind would show in the next case.
    OffsetSet set;
    for (const Case& c : cases) {
        set.Reset(c.Size);
        std::set<std::size_t> members;
        // Members are appended in ascending order, and stopping short of Size keeps the end from
        // being appended twice.
        for (std::size_t offset = c.First; offset < c.Size; offset += c.Step) {
            set.Append(offset);
            members.insert(offset);
        }
        if (c.Last) {
            set.Append(c.Size);
            members.insert(c.Size);
        }
        ExpectSame(set, members, c.Size, c.What);
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
