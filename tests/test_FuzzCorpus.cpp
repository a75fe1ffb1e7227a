// Replays the checked-in fuzz corpora through the model check and the hostile
// scenarios on every build.
#include "fuzz/HostileCheck.h"
#include "fuzz/ModelCheck.h"
#include "fuzz/Replay.h"
#include "support/TestBound.h"

#include <gtest/gtest.h>

namespace mox::GUI::Testing {
namespace {

TEST(FuzzCorpusTest, EveryInputMatchesTheModel)
{
    AllowSeconds(60);
    ReplayCorpus(MOXGUI_FUZZ_CORPUS, CheckAgainstModel);
}

TEST(FuzzCorpusTest, EveryHostileScenarioKeepsTheInvariants)
{
    ReplayCorpus(MOXGUI_HOSTILE_CORPUS, CheckHostileScenario);
}

}  // namespace
}  // namespace mox::GUI::Testing
