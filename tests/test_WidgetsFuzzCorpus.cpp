// Replays the checked-in fuzz corpora of the layouts and the widgets on
// every build.
#include "fuzz/Corpus.h"
#include "fuzz/LayoutCheck.h"
#include "fuzz/WidgetsCheck.h"
#include "support/OffscreenContext.h"
#include "support/TestBound.h"

#include <gtest/gtest.h>

namespace mox::GUI::Testing {
namespace {

TEST(WidgetsFuzzCorpusTest, EveryLayoutScenarioKeepsTheInvariants)
{
    Replay(MOXGUI_LAYOUT_CORPUS, CheckLayoutScenario);
}

TEST(WidgetsFuzzCorpusTest, EveryWidgetScenarioKeepsTheInvariants)
{
    AllowSeconds(60);
    const OffscreenContext gl(320, 240);
    Replay(MOXGUI_WIDGETS_CORPUS, CheckWidgetScenario);
}

}  // namespace
}  // namespace mox::GUI::Testing
