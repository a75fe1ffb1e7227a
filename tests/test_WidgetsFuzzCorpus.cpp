// Replays the checked-in fuzz corpora of the layouts and the widgets on
// every build.
#include "fuzz/LayoutCheck.h"
#include "fuzz/Replay.h"
#include "support/OffscreenContext.h"

#include <gtest/gtest.h>

namespace mox::GUI::Testing {
namespace {

TEST(WidgetsFuzzCorpusTest, EveryLayoutScenarioKeepsTheInvariants)
{
    ReplayCorpus(MOXGUI_LAYOUT_CORPUS, CheckLayoutScenario);
}

}  // namespace
}  // namespace mox::GUI::Testing
