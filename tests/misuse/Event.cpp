// Callbacks whose fixed values do not fit the functor. Compiled with one of
// the case macros defined, each must fail with MakeCallback's assertion alone.
#include <gui/Event.h>
#include <gui/MemberFunctions.h>

#include <functional>
#include <string>

namespace {

struct Target {
    std::string Pair(int a, int b) { return std::to_string(a + b); }
};

using PairCall = mox::GUI::MemberFunction1<Target, std::string, int, int>;

}  // namespace

int main()
{
    using namespace std::placeholders;
    Target target;
    const PairCall call(&target, &Target::Pair);
#if defined(TOO_FEW_VALUES)
    mox::GUI::Event<>::MakeCallback(call, 1);
#elif defined(WRONG_TYPE)
    mox::GUI::Event<>::MakeCallback(call, "one", 2);
#elif defined(PLACEHOLDER_BEYOND_THE_EVENT)
    mox::GUI::Event<int>::MakeCallback(call, _1, _2);
#endif
}
