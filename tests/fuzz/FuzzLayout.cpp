// libFuzzer entry: a broken invariant of a layout scenario is a crash.
#include "LayoutCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = mox::GUI::Testing::CheckLayoutScenario(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "layout scenario failed at %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
