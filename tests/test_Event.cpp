/*
 * Checks the callbacks that MakeCallback builds from a functor and a list of arguments. The result
 * takes a pointer to an event: plain arguments are fixed when the callback is made, while
 * placeholders are filled from the event's values at each call. A null event is accepted as long
 * as no placeholder needs a value, and otherwise raises std::invalid_argument. Calls are observed
 * through two recorders, Target behind a member function and ArgumentLog as a bare functor, each
 * adding one line per call.
 */
#include <gui/Event.h>
#include <gui/MemberFunctions.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using namespace std::placeholders;

// The object behind a MemberFunction1: logs its calls.
class Target {
public:
    std::string Pair(int a, int b)
    {
        Calls.push_back(std::to_string(a) + " " + std::to_string(b));
        return "result";
    }

    std::vector<std::string> Calls;
};

using PairCall = MemberFunction1<Target, std::string, int, int>;

TEST(EventTest, CallbackCallsTheMemberWithTheFixedValuesWithOrWithoutAnEvent)
{
    Target target;
    // The callback reaches target through the pointer given here, so target has to outlive it.
    const auto callback = Event<>::MakeCallback(PairCall(&target, &Target::Pair), 3, 4);
    callback(nullptr);
    Event<> event;
    callback(&event);
    callback(nullptr);
    EXPECT_EQ(target.Calls, (std::vector<std::string>{"3 4", "3 4", "3 4"}));
}

TEST(EventTest, CallbackIsFixedWhenMadeAndItsCopiesOutliveIt)
{
    Target target;
    int a = 1;
    int b = 2;
    auto original =
        std::make_unique<std::function<void(void*)>>(Event<>::MakeCallback(PairCall(&target, &Target::Pair), a, b));
    // Changed after the callback is made: had it kept references to a and b, the call would log
    // "10 20" instead of "1 2".
    a = 10;
    b = 20;
    const std::function<void(void*)> copy = *original;
    original.reset();
    copy(nullptr);
    EXPECT_EQ(target.Calls, std::vector<std::string>{"1 2"});
}

// Records how many arguments reached it, and which.
struct ArgumentLog {
    template <class... Values>
    void operator()(const Values&... values) const
    {
        // The count comes first so that a call without arguments still leaves a line, "0". The
        // fold then appends each value after a space: "x" and 7 give "2 x 7".
        std::string line = std::to_string(sizeof...(Values));
        ((line += " " + Text(values)), ...);
        Log->push_back(line);
    }

    static std::string Text(const std::string& value) { return value; }
    static std::string Text(int value) { return std::to_string(value); }

    // A pointer, so that every copy of the functor writes to the same vector, which must outlive
    // them.
    std::vector<std::string>* Log;
};

TEST(EventTest, WithoutFixedValuesTheFunctorGetsNoArgument)
{
    std::vector<std::string> log;
    const auto callback = Event<>::MakeCallback(ArgumentLog{&log});
    Event<> event;
    callback(nullptr);
    callback(&event);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "0"}));
}

TEST(EventTest, EventValuesFillThePlaceholdersAndNothingElse)
{
    std::vector<std::string> log;
    const Event<int, std::string> event(3, "x");

    // With the event (3, "x"), _2, 7, _1 become "x", 7, 3. The callback takes a non-const pointer,
    // hence the cast on the const event.
    Event<int, std::string>::MakeCallback(ArgumentLog{&log}, _2, 7, _1)(const_cast<Event<int, std::string>*>(&event));
    Event<int, std::string>::MakeCallback(ArgumentLog{&log}, 1, 2)(const_cast<Event<int, std::string>*>(&event));
    Event<int, std::string>::MakeCallback(ArgumentLog{&log}, _1, _1)(const_cast<Event<int, std::string>*>(&event));
    Event<int, std::string>::MakeCallback(ArgumentLog{&log}, 1, 2)(nullptr);

    EXPECT_EQ(log, (std::vector<std::string>{"3 x 7 3", "2 1 2", "2 3 3", "2 1 2"}));
}

TEST(EventTest, CallbackWithPlaceholdersCalledWithoutAnEventThrowsAndCallsNothing)
{
    std::vector<std::string> log;
    const auto callback = Event<int>::MakeCallback(ArgumentLog{&log}, _1);
    EXPECT_THROW(callback(nullptr), std::invalid_argument);
    EXPECT_TRUE(log.empty());
    Event<int> event(8);
    callback(&event);
    EXPECT_EQ(log, std::vector<std::string>{"1 8"});
}

int Twice(int value)
{
    return 2 * value;
}

TEST(EventTest, NestedBindExpressionAmongTheFixedValuesIsEvaluatedWithTheEventValues)
{
    std::vector<std::string> log;
    // The inner bind is evaluated first and its result passed on: 21 goes through Twice and the
    // functor gets 42, not the bind object.
    const auto callback = Event<int>::MakeCallback(ArgumentLog{&log}, std::bind(&Twice, _1));
    Event<int> event(21);
    callback(&event);
    EXPECT_THROW(callback(nullptr), std::invalid_argument) << "the nested placeholder needs an event";
    // This inner bind has no placeholder, so a null event is enough: Twice(5) gives 10, logged
    // with the 1 as "2 10 1".
    Event<>::MakeCallback(ArgumentLog{&log}, std::bind(&Twice, 5), 1)(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"1 42", "2 10 1"}));
}

TEST(EventTest, WhatTheFunctorThrowsReachesTheCaller)
{
    const auto callback = Event<>::MakeCallback([](int) { throw std::out_of_range("inside"); }, 1);
    EXPECT_THROW(callback(nullptr), std::out_of_range);
}

}  // namespace
}  // namespace mox::GUI::Testing
