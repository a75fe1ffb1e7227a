// Linked with FailingAllocator.cpp into a build of the demo for its tests:
// the nth allocation after static initialisation fails, where n is the value
// of MOXGUI_FAIL_ALLOCATION.
#include "FailingAllocator.h"

#include <cstdlib>
#include <optional>

namespace {

std::optional<mox::GUI::Testing::InjectedFailure> Armed;

struct ArmFromEnvironment {
    ArmFromEnvironment()
    {
        if (const char* nth = std::getenv("MOXGUI_FAIL_ALLOCATION")) {
            Armed.emplace(std::strtoul(nth, nullptr, 10));
        }
    }
} const Arming;

}  // namespace
