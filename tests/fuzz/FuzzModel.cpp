// libFuzzer entry: any difference between the toolkit and its model is a crash.
#include "ModelCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string difference = mox::GUI::Testing::CheckAgainstModel(data, size);
    if (!difference.empty()) {
        std::fprintf(stderr, "model check failed at %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
