// libFuzzer entry: a broken invariant of a widget scenario is a crash. The
// widgets draw into an offscreen context made once.
#include "WidgetsCheck.h"

#include <offscreen/OffscreenContext.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const offscreen::Context context(320, 240);
    const std::string failure = mox::GUI::Testing::CheckWidgetScenario(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "widget scenario failed at %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
