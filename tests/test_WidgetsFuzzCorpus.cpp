// Replays the checked-in fuzz corpora of the layouts and the widgets on
// every build.
#include "fuzz/Corpus.h"
#include "fuzz/LayoutCheck.h"

#include <gtest/gtest.h>

namespace mox::GUI::Testing {
namespace {

TEST(WidgetsFuzzCorpusTest, EveryLayoutScenarioKeepsTheInvariants)
{
    Replay(MOXGUI_LAYOUT_CORPUS, CheckLayoutScenario);
}

}  // namespace
}  // namespace mox::GUI::Testing
