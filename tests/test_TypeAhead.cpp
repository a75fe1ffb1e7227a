// The keyboard search of a combo box and a menu, as Qt's item views do it.
#include <gui/TypeAhead.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Implementation::TypeAhead;

TEST(TypeAheadTest, TypingPicksAsQtsKeyboardSearch)
{
    const std::vector<std::string> items{"Small", "Medium", "Large", "mega", "", "Émile", "Moon"};
    const auto text = [&](std::size_t i) { return items[i]; };
    struct Step {
        char32_t typed;
        clock_t at;
        // Index the search starts from, -1 for none. Within a case each later step takes the
        // previous pick as its current item, as a view does that selects what was found.
        int current;
        int picked;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // The same letter typed quickly steps on instead of growing the prefix: m at 0, 100, 200 and
    // 300 picks 1, 3, 6 and 1, never looking for "mm". A growing prefix tries the current item
    // first, so "me" stays on Medium and "meg" moves to mega. The times 399 and 401 lie on either
    // side of the interval.
    const Case cases[] = {
        {"a letter picks the first item after the current one with it",
         {{U'm', 0, 0, 1}, {U'l', 1000, 1, 2}, {U's', 2000, 2, 0}}},
        {"case does not count, beyond ASCII too", {{U'M', 0, 0, 1}, {U'é', 1000, 1, 5}}},
        {"a letter typed again steps through the items with it, wrapping",
         {{U'm', 0, 0, 1}, {U'm', 100, 1, 3}, {U'm', 200, 3, 6}, {U'm', 300, 6, 1}}},
        {"a new search starts after the current item", {{U'm', 0, 1, 3}}},
        {"with no current item, from the first", {{U'm', 0, -1, 1}}},
        {"letters typed within the interval make a prefix", {{U'm', 0, 0, 1}, {U'o', 399, 1, 6}}},
        {"the prefix goes on from the current item", {{U'm', 0, 0, 1}, {U'e', 100, 1, 1}, {U'g', 200, 1, 3}}},
        {"a pause starts a new search", {{U'm', 0, 0, 1}, {U'o', 401, 1, -1}}},
        {"nothing matches", {{U'x', 0, 2, -1}}},
    };
    for (const Case& c : cases) {
        // The search remembers the typed text and its time between calls, so the steps of a case
        // share one object and no case sees another's prefix.
        TypeAhead search;
        for (const Step& step : c.steps) {
            EXPECT_EQ(search.Search(items.size(), step.current, step.typed, step.at, text), step.picked)
                << c.what << " at " << step.at;
        }
    }
    TypeAhead empty;
    EXPECT_EQ(empty.Search(0, -1, U'a', 0, text), -1) << "no items";
}

TEST(TypeAheadTest, PrefixesAreMatchedByCharacterCaseFolded)
{
    using Implementation::StartsWithFolded;
    // Full folding would turn ß into ss and match; here the fifth characters, ß and S, differ.
    EXPECT_FALSE(StartsWithFolded("Straße", U"STRASS")) << "simple folding: one character for one";
    EXPECT_TRUE(StartsWithFolded("Ärger", U"äR"));
    EXPECT_FALSE(StartsWithFolded("Ab", U"Abc"));
    EXPECT_FALSE(StartsWithFolded("Ab", U""));
    EXPECT_FALSE(StartsWithFolded("\xff", U"\xfffd")) << "a malformed byte matches nothing";
}

}  // namespace
}  // namespace mox::GUI::Testing
