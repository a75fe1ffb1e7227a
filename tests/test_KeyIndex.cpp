/*
 * Drives one KeyIndex and one std::map with the same random insertions and erasures and requires
 * the same answers from both after each step. Both order their keys with std::greater, so
 * iteration runs from the largest key down and a lower bound is the first key not above the one
 * asked for. The helpers turn either container into a list of pairs or compare a single lookup,
 * with the map as the authority. A second test checks the ends of the unsigned range and a value
 * changed in place.
 */
#include <gui/KeyIndex.h>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Index = Implementation::KeyIndex<unsigned, int, std::greater<>>;
using Reference = std::map<unsigned, int, std::greater<>>;

std::vector<std::pair<unsigned, int>> Contents(const Index& index)
{
    // Entries stay in visiting order, so comparing two of these lists also checks the order of the
    // index.
    std::vector<std::pair<unsigned, int>> entries;
    index.VisitEach([&](unsigned key, int value) { entries.emplace_back(key, value); });
    return entries;
}

std::vector<std::pair<unsigned, int>> Contents(const Reference& reference)
{
    return {reference.begin(), reference.end()};
}

void ExpectSameEntry(const Index::Slot& slot, const Reference& reference, Reference::const_iterator expected,
                     unsigned key)
{
    // The map's end() stands for "no entry", which a slot expresses with a null key.
    if (expected == reference.end()) {
        EXPECT_EQ(slot.key, nullptr) << "key " << key;
        return;
    }
    // A fatal assertion leaves this helper before the null slot is dereferenced below; the calling
    // test goes on and sees the failure through HasFailure.
    ASSERT_NE(slot.key, nullptr) << "key " << key;
    EXPECT_EQ(*slot.key, expected->first) << "key " << key;
    EXPECT_EQ(*slot.value, expected->second) << "key " << key;
}

// LowerBound, with the entry before, and Find agree with std::map's
// lower_bound, the entry before it, and find.
void ExpectSameAnswers(Index& index, const Reference& reference, unsigned key)
{
    Index::Slot previous{};
    const Index::Slot slot = index.LowerBound(key, &previous);
    const auto expected = reference.lower_bound(key);
    ExpectSameEntry(slot, reference, expected, key);
    // The first entry has no predecessor, so begin() becomes end() here. That also covers an empty
    // map, where begin() equals end() and std::prev would be undefined.
    ExpectSameEntry(previous, reference, expected == reference.begin() ? reference.end() : std::prev(expected), key);
    const int* found = index.Find(key);
    const auto match = reference.find(key);
    EXPECT_EQ(found == nullptr, match == reference.end()) << "key " << key;
    if (found != nullptr && match != reference.end()) {
        EXPECT_EQ(*found, match->second) << "key " << key;
    }
}

unsigned Below(std::mt19937& random, unsigned bound)
{
    // The result lies in 0 to bound - 1, so bound must not be zero.
    return static_cast<unsigned>(random() % bound);
}

struct Pattern {
    const char* Name;
    // The key of the nth insertion out of count.
    std::function<unsigned(std::mt19937&, unsigned n, unsigned count)> KeyOf;
};

// Grows the index to thousands of keys (three levels of nodes), then
// shrinks it to nothing, erasing and adding at random on the way, in orders
// that split nodes at their ends as well as in their middle, and compares
// it with std::map after each step.
TEST(KeyIndexTest, AnswersAsAnOrderedMapWhileItGrowsAndShrinks)
{
    // Under std::greater, ascending keys each go to the front and descending ones to the back.
    // Their steps of two leave odd gaps for lookups between entries. Six keys make most insertions
    // hit a present key, which exercises erasing.
    const Pattern patterns[] = {
        {"random", [](std::mt19937& random, unsigned, unsigned count) { return Below(random, 2 * count); }},
        {"ascending", [](std::mt19937&, unsigned n, unsigned) { return 2 * n; }},
        {"descending", [](std::mt19937&, unsigned n, unsigned count) { return 2 * (count - n); }},
        {"few keys", [](std::mt19937& random, unsigned, unsigned) { return Below(random, 6); }},
    };
    constexpr unsigned count = 3000;
    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.Name);
        // A fixed seed, renewed for each pattern, makes a failure repeatable.
        std::mt19937 random(7);
        Index index;
        Reference reference;
        // While growing, an absent key is inserted and a present one is erased one time in four;
        // while shrinking, the chances are swapped. A key is inserted only when absent, so the
        // index never meets a duplicate.
        const auto step = [&](unsigned key, bool grow) {
            const bool present = reference.count(key) != 0;
            if (!present && (grow || Below(random, 4) == 0)) {
                const int value = static_cast<int>(random());
                index.Insert(key, value);
                reference.emplace(key, value);
            } else if (present && (!grow || Below(random, 4) == 0)) {
                index.Erase(key);
                reference.erase(key);
            }
            ExpectSameAnswers(index, reference, key);
            ExpectSameAnswers(index, reference, key + 1);
            // For key 0 this wraps to 4294967295, which sorts before the other keys and so asks
            // for the very first entry.
            ExpectSameAnswers(index, reference, key - 1);
            EXPECT_EQ(index.Size(), reference.size());
        };
        for (unsigned n = 0; n < count && !::testing::Test::HasFailure(); ++n) {
            step(pattern.KeyOf(random, n, count), true);
        }
        EXPECT_EQ(Contents(index), Contents(reference));
        for (unsigned n = 0; n < 2 * count && !::testing::Test::HasFailure(); ++n) {
            step(Below(random, 2 * count + 2), false);
            if (n % 500 == 0) {
                EXPECT_EQ(Contents(index), Contents(reference));
            }
        }
        while (!reference.empty() && !::testing::Test::HasFailure()) {
            // The key is taken from the map and is therefore present, so each step erases one
            // entry and the loop ends.
            step(std::next(reference.begin(), static_cast<long>(Below(random, static_cast<unsigned>(reference.size()))))
                     ->first,
                 false);
        }
        EXPECT_TRUE(index.IsEmpty());
        EXPECT_EQ(index.LowerBound(0).key, nullptr);
        EXPECT_TRUE(Contents(index).empty());
    }
}

TEST(KeyIndexTest, EdgeKeysAndValuesWrittenThroughASlot)
{
    Index index;
    EXPECT_EQ(index.LowerBound(5).key, nullptr);
    EXPECT_EQ(index.Find(5), nullptr);
    // The remainder keeps the values within int: 4294967295 is stored with 295.
    for (const unsigned key : {0u, 4294967295u, 7u, 8u, 6u, 100u}) {
        index.Insert(key, static_cast<int>(key % 1000));
    }
    // Ordered by std::greater: the first key not above the one asked for.
    EXPECT_EQ(*index.LowerBound(4294967295u).key, 4294967295u);
    EXPECT_EQ(*index.LowerBound(4294967294u).key, 100u);
    EXPECT_EQ(*index.LowerBound(9).key, 8u);
    EXPECT_EQ(*index.LowerBound(1).key, 0u);
    *index.Find(7) = -1;
    // Find points at the stored value itself, so the -1 written there replaces the 7 from
    // insertion and shows up in the slot.
    EXPECT_EQ(*index.LowerBound(7).value, -1);
    index.Erase(0);
    // With 0 gone the smallest key left is 6, and no key is at or below 1.
    EXPECT_EQ(index.LowerBound(1).key, nullptr);
}

}  // namespace
}  // namespace mox::GUI::Testing
