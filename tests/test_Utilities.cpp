/*
 * Tests the registry that objects are walked through in order of a key, the watches that tell when
 * their owner is destroyed, and the edge arithmetic of rectangles. Most registry tests enter items
 * that append their names to a shared list when visited, walk the registry, and compare the list
 * with the expected order. Some items change the registry from inside their own visit, or start a
 * nested walk or destroy the registry there, to show what a running walk still reaches. The tests
 * own the items; the registry is given plain pointers to them.
 */
#include "support/TraceCapture.h"

#include <gui/Utilities.h>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Implementation::Rectangle;
using Implementation::Sorted;

// A registered object that records its visits by name.
struct Item {
    Item(std::string name, std::vector<std::string>& visits) : Name(std::move(name)), Visits(&visits) {}
    // The virtual functions make the type polymorphic, which typeid needs to give the dynamic type
    // through a base pointer and to throw on a null one.
    virtual ~Item() = default;
    virtual void Visit() { Visits->push_back(Name); }

    std::string Name;
    // A pointer, so that copies of an item, as made when filling a map, write to the same list.
    // The list must outlive the visits.
    std::vector<std::string>* Visits;
};

// Behaves as its base; it differs in its dynamic type, which the trace shows.
struct OtherItem : Item {
    using Item::Item;
};

class SortedTest : public TraceTest {
protected:
    // Clears the list first, so each call returns the names of one walk. Only items built with
    // this fixture's list appear in it.
    std::vector<std::string> WalkOrder()
    {
        Visits.clear();
        Registry.ForEach(&Item::Visit);
        return Visits;
    }

    std::vector<std::string> Visits;
    Sorted<Item*, unsigned int, std::list> Registry;
};

TEST(RectangleTest, ConstructorTakesLeftTopRightBottom)
{
    const Rectangle<float> r(1, 2, 3, 4);
    EXPECT_EQ(r.Left, 1);
    EXPECT_EQ(r.Top, 2);
    EXPECT_EQ(r.Right, 3);
    EXPECT_EQ(r.Bottom, 4);
}

// Qt's order, x, y, width, height, made into the edges; an unplaced
// rectangle holds no point.
TEST(RectangleTest, FromSizeTakesACornerAndASize)
{
    // The right edge is 120 + 80 = 200 and the bottom edge 20 + 40 = 60.
    const Rectangle<float> r = Rectangle<float>::FromSize(120, 20, 80, 40);
    EXPECT_EQ(r.Left, 120);
    EXPECT_EQ(r.Top, 20);
    EXPECT_EQ(r.Right, 200);
    EXPECT_EQ(r.Bottom, 60);
    const Rectangle<int> empty = Implementation::Unplaced<int>();
    EXPECT_EQ((std::array<int, 4>{empty.Left, empty.Top, empty.Right, empty.Bottom}), (std::array<int, 4>{}));
    EXPECT_TRUE(Implementation::HasNoArea(Implementation::Unplaced()));
}

TEST_F(SortedTest, EmptyRegistryWalksNothing)
{
    EXPECT_TRUE(WalkOrder().empty());
    EXPECT_EQ(TakeTrace(), "");
}

// For the keys 2, 5, 3, 3 the walk gives item 1 with key 5, then 3 before 2 as the newer of the
// two with key 3, then 0 with key 2. The keys 0 and UINT_MAX try both ends of the range.
TEST_F(SortedTest, WalkOrderIsDescendingByKeyWithTheNewestFirstAmongEqualKeys)
{
    struct Case {
        std::vector<unsigned> keys;  // given to items "0", "1", ... in this order
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {{7}, {"0"}},
        {{2, 5, 3, 3}, {"1", "3", "2", "0"}},
        {{0, 1}, {"1", "0"}},
        {{0, 0, 0}, {"2", "1", "0"}},
        {{UINT_MAX, 0, UINT_MAX}, {"2", "0", "1"}},
        {{1, 2, 3}, {"2", "1", "0"}},
        {{3, 2, 1}, {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> visits;
        // A list keeps its elements where they are as it grows. The registry is given their
        // addresses, which a growing vector could make dangle.
        std::list<Item> items;
        Sorted<Item*, unsigned int, std::list> registry;
        for (unsigned key : c.keys) {
            items.emplace_back(std::to_string(items.size()), visits);
            registry.AddElement(&items.back(), key);
        }
        registry.ForEach(&Item::Visit);
        EXPECT_EQ(visits, c.order) << "keys given: " << ::testing::PrintToString(c.keys);
    }
}

TEST_F(SortedTest, AddingAndWalkingTraceTheDynamicType)
{
    Item plain("plain", Visits);
    OtherItem other("other", Visits);
    Registry.AddElement(&plain, 1);
    Registry.AddElement(&other, 0);
    EXPECT_EQ(TakeTrace(),
              Line("\nObjectTypeAddElement=", typeid(Item)) + Line("\nObjectTypeAddElement=", typeid(OtherItem)));
    // The trace was taken just before, so what follows comes from the walk alone: two lines for an
    // entry, one on reaching it and one before the call.
    WalkOrder();
    EXPECT_EQ(TakeTrace(),
              Line("\nObjectTypeForEach=", typeid(Item)) + Line("\nCalling ", typeid(Item)) +
                  Line("\nObjectTypeForEach=", typeid(OtherItem)) + Line("\nCalling ", typeid(OtherItem)));
}

// Applying typeid to a dereferenced null pointer of a polymorphic type throws std::bad_typeid.
// That has to happen before anything is entered or traced, or a walk would later meet a null entry
// with key 5.
TEST_F(SortedTest, NullObjectThrowsBadTypeidAndChangesNothing)
{
    Item a("a", Visits);
    Registry.AddElement(&a, 1);
    TakeTrace();
    EXPECT_THROW(Registry.AddElement(nullptr, 5), std::bad_typeid);
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_EQ(WalkOrder(), std::vector<std::string>{"a"});
}

TEST_F(SortedTest, EraseElementRemovesEveryEntryOfTheObjectAndWritesNothing)
{
    Item a("a", Visits);
    Item b("b", Visits);
    Item absent("absent", Visits);
    // The same object goes in twice, with keys 1 and 3, on both sides of b. One call to
    // EraseElement must take out both entries, and erasing an object that was not entered must
    // change nothing.
    Registry.AddElement(&a, 1);
    Registry.AddElement(&b, 2);
    Registry.AddElement(&a, 3);
    TakeTrace();

    Registry.EraseElement(&absent);
    EXPECT_EQ(WalkOrder(), (std::vector<std::string>{"a", "b", "a"}));
    Registry.EraseElement(&a);
    EXPECT_EQ(WalkOrder(), std::vector<std::string>{"b"});
    Registry.EraseElement(&b);
    TakeTrace();
    EXPECT_TRUE(WalkOrder().empty());
    EXPECT_EQ(TakeTrace(), "");
}

// Adds an item to the registry it is walked from, on its first visit.
struct Spawner : Item {
    Spawner(std::vector<std::string>& visits, Sorted<Item*, unsigned int, std::list>& registry, Item& spawned,
            unsigned key)
        : Item("spawner", visits),
          Registry(&registry),
          Spawned(&spawned),
          Key(key)
    {
    }
    void Visit() override
    {
        Item::Visit();
        if (Spawned != nullptr) {
            Registry->AddElement(Spawned, Key);
            // Later visits add nothing, so the item is entered once at most.
            Spawned = nullptr;
        }
    }

    Sorted<Item*, unsigned int, std::list>* Registry;
    Item* Spawned;
    unsigned Key;
};

// The spawner has key 5. Keys 4 and 0 land behind it and are still reached. Key 6 lands ahead of
// it, and so does an equal key 5, since the newest goes first among equals; the walk has already
// passed both places.
TEST_F(SortedTest, EntryAddedDuringAWalkIsVisitedOnlyIfItLandsAfterTheCurrentOne)
{
    struct Case {
        unsigned key;
        bool visited;
    };
    for (const Case c : {Case{4, true}, Case{0, true}, Case{5, false}, Case{6, false}}) {
        std::vector<std::string> visits;
        Item spawned("spawned", visits);
        Sorted<Item*, unsigned int, std::list> registry;
        Spawner spawner(visits, registry, spawned, c.key);
        registry.AddElement(&spawner, 5);
        registry.ForEach(&Item::Visit);
        const std::vector<std::string> expected =
            c.visited ? std::vector<std::string>{"spawner", "spawned"} : std::vector<std::string>{"spawner"};
        EXPECT_EQ(visits, expected) << "key " << c.key;
    }
}

// Erases entries of the registry it is walked from, on its first visit.
struct Eraser : Item {
    Eraser(std::vector<std::string>& visits, Sorted<Item*, unsigned int, std::list>& registry,
           std::vector<Item*> victims)
        : Item("eraser", visits),
          Registry(&registry),
          Victims(std::move(victims))
    {
    }
    void Visit() override
    {
        Item::Visit();
        for (Item* victim : Victims) {
            Registry->EraseElement(victim);
        }
        // Emptied so that a second walk erases nothing, even if the victims have been entered
        // again.
        Victims.clear();
    }

    Sorted<Item*, unsigned int, std::list>* Registry;
    std::vector<Item*> Victims;
};

// The order at the start is before (9), later and eraser (both 5), last (1). The eraser removes
// one entry the walk has passed and one it has yet to reach: the first walk still shows before,
// but not last, and the second shows neither.
TEST_F(SortedTest, EntriesErasedDuringAWalkAreSkippedAndTheOrderHoldsAfterwards)
{
    Item before("before", Visits);
    Item later("later", Visits);
    Item last("last", Visits);
    Eraser eraser(Visits, Registry, {&last, &before});
    Registry.AddElement(&before, 9);
    Registry.AddElement(&eraser, 5);
    Registry.AddElement(&later, 5);
    Registry.AddElement(&last, 1);
    EXPECT_EQ(WalkOrder(), (std::vector<std::string>{"before", "later", "eraser"}));
    EXPECT_EQ(WalkOrder(), (std::vector<std::string>{"later", "eraser"}));

    // The keys of the erased entries are gone, those left keep their place.
    Registry.AddElement(&last, 1);
    // With key 5 again, before is now the newest of its key and goes ahead of later and eraser.
    // Entering later again with key 9 then moves it from among the fives to the front.
    Registry.AddElement(&before, 5);
    EXPECT_EQ(WalkOrder(), (std::vector<std::string>{"before", "later", "eraser", "last"}));
    Registry.EraseElement(&later);
    Registry.AddElement(&later, 9);
    EXPECT_EQ(WalkOrder(), (std::vector<std::string>{"later", "before", "eraser", "last"}));
}

// The walk must find its way from the erased entry to the next one, so the entry has to stay in
// place until the walk is over. Entered again afterwards, the eraser has no victims left and
// stays.
TEST_F(SortedTest, AnEntryMayEraseItselfDuringAWalk)
{
    Item next("next", Visits);
    Eraser eraser(Visits, Registry, {});
    eraser.Victims = {&eraser};
    Registry.AddElement(&eraser, 2);
    Registry.AddElement(&next, 1);
    EXPECT_EQ(WalkOrder(), (std::vector<std::string>{"eraser", "next"}));
    EXPECT_EQ(WalkOrder(), std::vector<std::string>{"next"});
    Registry.AddElement(&eraser, 2);
    EXPECT_EQ(WalkOrder(), (std::vector<std::string>{"eraser", "next"}));
}

// Runs a script on its first visit.
struct Scripted : Item {
    Scripted(std::string name, std::vector<std::string>& visits, std::function<void()> script)
        : Item(std::move(name), visits),
          Script(std::move(script))
    {
    }
    void Visit() override
    {
        Item::Visit();
        if (Script) {
            // Moved out first: the script may visit this item again.
            const std::function<void()> script = std::move(Script);
            // A moved-from std::function holds an unspecified value, so it is set to empty for the
            // test above to fail on the next visit.
            Script = nullptr;
            script();
        }
    }

    std::function<void()> Script;
};

// With key 3 the order is c, b, a, so the erased entry is in turn the first, the middle and the
// last of its run. The first is the delicate one: once c is gone or emptied, d must still land
// behind x and ahead of b.
TEST_F(SortedTest, EntryOfAPlaneAddedAfterAnotherOfItsPlaneWasErasedGoesFirstAmongThem)
{
    struct Case {
        const char* erased;
        bool duringAWalk;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"c", false, {"x", "d", "b", "a", "y"}}, {"b", false, {"x", "d", "c", "a", "y"}},
        {"a", false, {"x", "d", "c", "b", "y"}}, {"c", true, {"x", "d", "b", "a", "y"}},
        {"b", true, {"x", "d", "c", "a", "y"}},  {"a", true, {"x", "d", "c", "b", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.erased) + (c.duringAWalk ? " during a walk" : ""));
        std::vector<std::string> visits;
        // A map keeps its nodes in place, so the addresses given to the registry hold while it
        // lives.
        std::map<std::string, Item> items;
        for (const char* name : {"x", "a", "b", "c", "d", "y"}) {
            items.emplace(name, Item(name, visits));
        }
        Sorted<Item*, unsigned int, std::list> registry;
        registry.AddElement(&items.at("x"), 5);
        for (const char* name : {"a", "b", "c"}) {
            registry.AddElement(&items.at(name), 3);
        }
        registry.AddElement(&items.at("y"), 1);
        const auto eraseThenAdd = [&] {
            registry.EraseElement(&items.at(c.erased));
            registry.AddElement(&items.at("d"), 3);
        };
        if (c.duringAWalk) {
            // The erased entry waits for the end of the walk in its place.
            Scripted script("script", visits, eraseThenAdd);
            // Key 9 puts the script ahead of x, so the erasure and the addition both happen before
            // the walk reaches the run with key 3.
            registry.AddElement(&script, 9);
            registry.ForEach(&Item::Visit);
            // The script is local to this block, so its entry must go before the walk below, which
            // would otherwise call through a dangling pointer.
            registry.EraseElement(&script);
        } else {
            eraseThenAdd();
        }
        visits.clear();
        registry.ForEach(&Item::Visit);
        EXPECT_EQ(visits, c.order);
    }
}

// Moving an entry that is alone with its key, or already last among them, changes nothing. Moving
// c makes b the first of its run, so d, added next, must land ahead of b; the place of a run's
// start has to follow the move.
TEST_F(SortedTest, MoveToBackPutsAnEntryBehindTheOthersOfItsKeyAndKeepsTheRunsOfKeys)
{
    struct Case {
        const char* moved;
        std::vector<std::string> moving;
        std::vector<std::string> adding;
        std::vector<std::string> erasing;
    };
    // Keys: x 5; c, b, a 3 (the newest first); y 1. Then d is added with
    // key 3, which goes first among them, and the moved entry is erased.
    const Case cases[] = {
        {"c", {"x", "b", "a", "c", "y"}, {"x", "d", "b", "a", "c", "y"}, {"x", "d", "b", "a", "y"}},
        {"b", {"x", "c", "a", "b", "y"}, {"x", "d", "c", "a", "b", "y"}, {"x", "d", "c", "a", "y"}},
        {"a", {"x", "c", "b", "a", "y"}, {"x", "d", "c", "b", "a", "y"}, {"x", "d", "c", "b", "y"}},
        {"x", {"x", "c", "b", "a", "y"}, {"x", "d", "c", "b", "a", "y"}, {"d", "c", "b", "a", "y"}},
        {"y", {"x", "c", "b", "a", "y"}, {"x", "d", "c", "b", "a", "y"}, {"x", "d", "c", "b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        std::vector<std::string> visits;
        std::map<std::string, Item> items;
        for (const char* name : {"x", "a", "b", "c", "d", "y"}) {
            items.emplace(name, Item(name, visits));
        }
        Sorted<Item*, unsigned int, std::list> registry;
        // The places are kept across the move and a later addition, and the moved entry is erased
        // through the same place, so moving must not invalidate it.
        std::map<std::string, Sorted<Item*, unsigned int, std::list>::Place> places;
        const std::pair<const char*, unsigned> added[] = {{"x", 5}, {"a", 3}, {"b", 3}, {"c", 3}, {"y", 1}};
        for (const auto& [name, key] : added) {
            places.emplace(name, registry.Insert(&items.at(name), key));
        }
        // Returns a copy of the names, so the next walk may clear the list.
        const auto walk = [&] {
            visits.clear();
            registry.ForEach(&Item::Visit);
            return visits;
        };
        registry.MoveToBack(places.at(c.moved));
        EXPECT_EQ(walk(), c.moving);
        registry.AddElement(&items.at("d"), 3);
        EXPECT_EQ(walk(), c.adding);
        registry.Erase(places.at(c.moved));
        EXPECT_EQ(walk(), c.erasing);
    }
}

// The outer walk visits before and nester, whose script walks all four entries: before, nester,
// eraser, last. The eraser empties the nester's entry there, but the outer walk still stands on
// it. If the end of the inner walk released it, the outer one could not go on to eraser, added and
// last.
TEST_F(SortedTest, AnEntryErasedInANestedWalkIsReleasedOnlyWhenTheOutermostWalkEnds)
{
    // The nested walk erases the entry the outer walk stands on, then an
    // entry is added behind it: the outer walk goes on from there.
    Item before("before", Visits);
    Item last("last", Visits);
    Item added("added", Visits);
    Scripted nester("nester", Visits, nullptr);
    Eraser eraser(Visits, Registry, {&nester});
    nester.Script = [&] {
        Registry.ForEach(&Item::Visit);
        // Key 2 lands between eraser (3) and last (1), ahead of where the outer walk stands, so
        // that walk visits it too.
        Registry.AddElement(&added, 2);
    };
    Registry.AddElement(&before, 9);
    Registry.AddElement(&nester, 5);
    Registry.AddElement(&eraser, 3);
    Registry.AddElement(&last, 1);
    EXPECT_EQ(WalkOrder(),
              (std::vector<std::string>{"before", "nester", "before", "nester", "eraser", "last", "eraser", "added",
                                        "last"}));
    EXPECT_EQ(WalkOrder(), (std::vector<std::string>{"before", "eraser", "added", "last"}));
}

// Both calls of ForEach are still running when the registry is destroyed, so each must notice this
// after the visit returns and leave without touching the registry. That is why after is never
// visited. The name nester comes twice because the inner walk visits it again, its script already
// taken.
TEST_F(SortedTest, RegistryDestroyedInANestedWalkEndsEveryWalkAtOnce)
{
    auto registry = std::make_unique<Sorted<Item*, unsigned int, std::list>>();
    Scripted destroyer("destroyer", Visits, [&registry] { registry.reset(); });
    Scripted nester("nester", Visits, [&] {
        registry->ForEach(&Item::Visit);
        // Runs after the inner walk has returned, which shows that the visit in progress is
        // finished normally even though the registry is gone.
        Visits.emplace_back(registry ? "registry kept" : "registry gone");
    });
    Item after("after", Visits);
    registry->AddElement(&nester, 5);
    registry->AddElement(&destroyer, 3);
    registry->AddElement(&after, 1);
    registry->ForEach(&Item::Visit);
    EXPECT_EQ(Visits, (std::vector<std::string>{"nester", "nester", "destroyer", "registry gone"}));
}

// The end of the walk has to release its last entry too, leaving no emptied one behind that would
// count in IsEmpty.
TEST_F(SortedTest, WalkWhoseOnlyEntryErasesItselfLeavesTheRegistryEmpty)
{
    Eraser eraser(Visits, Registry, {});
    eraser.Victims = {&eraser};
    Registry.AddElement(&eraser, 0);
    EXPECT_EQ(WalkOrder(), std::vector<std::string>{"eraser"});
    EXPECT_TRUE(Registry.IsEmpty());
    EXPECT_TRUE(WalkOrder().empty());
}

// A hold keeps an erased entry in place, so that a walk spread over several
// calls can go on from it, until the last hold and the last walk end.
TEST_F(SortedTest, HeldRegistryKeepsErasedEntriesUntilTheLastHoldAndWalkEnd)
{
    Item a("a", Visits);
    Item b("b", Visits);
    Item c("c", Visits);
    Registry.AddElement(&c, 1);
    const auto placeOfB = Registry.Insert(&b, 2);
    Registry.AddElement(&a, 3);
    Registry.HoldErasures();
    // Holds are counted: two were taken, so the first release must not yet drop the emptied entry.
    Registry.HoldErasures();
    Registry.Erase(placeOfB);
    EXPECT_EQ(Registry.Size(), 3u) << "kept, emptied";
    // The place of an erased entry still works as a position while held: its neighbours are c with
    // key 1 behind it and a with key 3 ahead.
    EXPECT_EQ(Registry.After(placeOfB), &c);
    EXPECT_EQ(Registry.Before(placeOfB), &a);
    EXPECT_EQ(WalkOrder(), (std::vector<std::string>{"a", "c"}));
    Registry.ReleaseErasures();
    EXPECT_EQ(Registry.Size(), 3u) << "one hold is left";
    // Gives up the last hold from within a walk. The size is 4 there, a, c, releaser and the
    // emptied entry of b, which now waits for the walk to end; afterwards it is 3.
    Scripted releaser("releaser", Visits, [&] {
        Registry.ReleaseErasures();
        EXPECT_EQ(Registry.Size(), 4u) << "a walk is running";
    });
    Registry.AddElement(&releaser, 0);
    EXPECT_EQ(WalkOrder(), (std::vector<std::string>{"a", "c", "releaser"}));
    EXPECT_EQ(Registry.Size(), 3u) << "released when the walk ended";
    EXPECT_EQ(Registry.First(), &a);
    EXPECT_EQ(Registry.Last(), &releaser);
}

// Watches end in the reverse order of their start: once inner ones ended,
// the outer one is the newest again and still sees its owner go.
TEST(WatchTest, AnOuterWatchSeesItsOwnerGoAfterInnerOnesEnded)
{
    auto owner = std::make_unique<Implementation::Watched>();
    // Declared after the owner but outlives what it watches, since the owner is reset below.
    // Ending this watch must therefore not reach into the owner once it is gone.
    Implementation::Watch outer(*owner);
    {
        const Implementation::Watch inner(*owner);
        const Implementation::Watch innermost(*owner);
        EXPECT_FALSE(innermost.IsOutermost());
    }
    {
        // Starting and ending another watch after the nested pair shows that the outer one is
        // restored as the newest each time, not just once.
        const Implementation::Watch later(*owner);
    }
    EXPECT_TRUE(owner->IsWatched()) << "the outer watch still runs";
    owner.reset();
    EXPECT_TRUE(outer.Gone());
    EXPECT_TRUE(outer.Alerted());
}

// The intersection takes the larger of the left and top edges and the smaller of the right and
// bottom ones. Rectangles that touch give equal edges, such as 10 and 10; those apart give crossed
// ones, such as left 20 and right 10. Crossed edges are not put in order, so HasNoArea must be
// asked before the result is used as an area.
TEST(RectangleTest, IntersectionAndArea)
{
    const Rectangle<float> a(0, 0, 10, 10);
    const struct {
        Rectangle<float> Other;
        Rectangle<float> Expected;
        bool HasArea;
    } cases[] = {
        {{5, 5, 15, 15}, {5, 5, 10, 10}, true},      {{2, 3, 4, 5}, {2, 3, 4, 5}, true},
        {{10, 0, 20, 10}, {10, 0, 10, 10}, false},   {{0, 10, 10, 20}, {0, 10, 10, 10}, false},
        {{20, 20, 30, 30}, {20, 20, 10, 10}, false}, {{8, 8, 2, 2}, {8, 8, 2, 2}, false},
    };
    for (const auto& c : cases) {
        const Rectangle<float> both = Implementation::Intersection(a, c.Other);
        EXPECT_EQ(both.Left, c.Expected.Left);
        EXPECT_EQ(both.Top, c.Expected.Top);
        EXPECT_EQ(both.Right, c.Expected.Right);
        EXPECT_EQ(both.Bottom, c.Expected.Bottom);
        EXPECT_EQ(!Implementation::HasNoArea(both), c.HasArea) << c.Other.Left << ", " << c.Other.Top;
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
