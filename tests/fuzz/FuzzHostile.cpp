// libFuzzer entry: a broken invariant of a hostile scenario is a crash.
#include "HostileCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = mox::GUI::Testing::CheckHostileScenario(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "hostile scenario failed at %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
