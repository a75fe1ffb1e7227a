// libFuzzer entry: a fault the check finds is a crash.
#include "TextEditCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string fault = mox::GUI::Testing::CheckTextEdit(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "check failed: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
