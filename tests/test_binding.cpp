/*
 * Checks the pieces that store a call and make it later: Binding, which pairs a functor with a
 * tuple of values, Conditions, which executes the bound object, MemberFunction1, and CallFunction.
 * Recorder turns a call into a line of text, so the tests can compare tag, values and order as
 * plain strings. The member function tests go through a Base pointer to member on a Derived
 * object, so the text returned also shows which override ran.
 */
#include "support/TraceCapture.h"

#include <gui/MemberFunctions.h>
#include <gui/binding.h>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Implementation::Binding;
using Implementation::CallFunction;
using Implementation::Conditions;

// A functor that logs its tag and arguments, and returns the log line.
struct Recorder {
    // The fold appends the values from left to right, so tag 2 called with 3 and 4 gives "2: 3 4",
    // and a call without values leaves just "2:".
    template <class... Values>
    std::string operator()(Values... values) const
    {
        std::string line = std::to_string(Tag) + ":";
        ((line += " " + std::to_string(values)), ...);
        Log->push_back(line);
        return line;
    }

    int Tag;
    // Not owned: the vector must outlive each copy of the functor that may still be called.
    std::vector<std::string>* Log;
};

// Values is deduced from the tuple and passed on to Binding, so a mixed tuple such as int, long,
// unsigned keeps its element types.
template <class... Values>
std::vector<std::string> CallBound(int tag, const std::tuple<Values...>& values)
{
    std::vector<std::string> log;
    auto bound = Binding<Recorder, Values...>::MakeBindingObject(Recorder{tag, &log}, values);
    Conditions<true, decltype(bound)>::Execute(bound);
    return log;
}

TEST(BindingTest, BindsTheTupleValuesInTupleOrder)
{
    EXPECT_EQ(CallBound(0, std::tuple<>()), std::vector<std::string>{"0:"});
    EXPECT_EQ(CallBound(1, std::make_tuple(7)), std::vector<std::string>{"1: 7"});
    EXPECT_EQ(CallBound(2, std::make_tuple(3, 4)), std::vector<std::string>{"2: 3 4"});
    EXPECT_EQ(CallBound(3, std::make_tuple(1, 2L, 3u, 4)), std::vector<std::string>{"3: 1 2 3 4"});
}

TEST(BindingTest, BoundObjectKeepsItsOwnCopiesOfTheFunctorAndValues)
{
    std::vector<std::string> log;
    Recorder functor{1, &log};
    std::tuple<int, int> values(5, 6);
    auto bound = Binding<Recorder, int, int>::MakeBindingObject(functor, values);
    // Both originals change after binding, so a bound object that referred to them would log "9:
    // 50 6" instead.
    functor.Tag = 9;
    std::get<0>(values) = 50;
    // The second call shows that the first one does not use up the stored values.
    bound();
    bound();
    EXPECT_EQ(log, (std::vector<std::string>{"1: 5 6", "1: 5 6"}));
}

TEST(BindingTest, ExecuteReturnsWhatTheFunctorReturns)
{
    std::vector<std::string> log;
    auto bound = Binding<Recorder, int>::MakeBindingObject(Recorder{4, &log}, std::make_tuple(2));
    const std::string result = Conditions<true, decltype(bound)>::Execute(bound);
    EXPECT_EQ(result, "4: 2");
    EXPECT_EQ(log.size(), 1u);
}

struct Base {
    virtual ~Base() = default;
    // Writing the digits side by side makes a swap visible: 1 and 2 give "12", swapped they would
    // give "21".
    virtual std::string Join(int a, int b) { return "base " + std::to_string(a) + std::to_string(b); }
};

struct Derived : Base {
    std::string Join(int a, int b) override { return "derived " + std::to_string(a) + std::to_string(b); }
};

TEST(MemberFunction1Test, CallsTheMemberOnItsObjectWithTheArgumentsInOrder)
{
    Derived object;
    // The pointer names Base::Join, but a call through it dispatches virtually, so the override in
    // Derived answers.
    const MemberFunction1<Base, std::string, int, int> call(&object, &Base::Join);
    EXPECT_EQ(call(1, 2), "derived 12");
    const MemberFunction1<Base, std::string, int, int> copy = call;
    EXPECT_EQ(copy(3, 4), "derived 34");
}

class CallFunctionTest : public TraceTest {};

TEST_F(CallFunctionTest, TracesTheDynamicTypeThenCallsWithArgumentsAndReturnsTheResult)
{
    Derived object;
    Base& base = object;
    const std::string result =
        CallFunction<std::string (Base::*)(int, int), Base, std::string, int, int>::Call(&Base::Join, base, 5, 6);
    EXPECT_EQ(result, "derived 56");
    // The static type of the object passed is Base, so finding Derived in the trace proves that
    // the dynamic type was used.
    EXPECT_EQ(TakeTrace(), Line("\nCalling ", typeid(Derived)));
}

}  // namespace
}  // namespace mox::GUI::Testing
