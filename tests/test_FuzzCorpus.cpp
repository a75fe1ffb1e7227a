// Replays the checked-in fuzz corpora through the model check and the hostile
// scenarios on every build.
#include "fuzz/Corpus.h"
#include "fuzz/HostileCheck.h"
#include "fuzz/ModelCheck.h"
#include "support/TestBound.h"

#include <gtest/gtest.h>

namespace mox::GUI::Testing {
namespace {

TEST(FuzzCorpusTest, EveryInputMatchesTheModel)
{
    AllowSeconds(60);
    Replay(MOXGUI_FUZZ_CORPUS, CheckAgainstModel);
}

TEST(FuzzCorpusTest, EveryHostileScenarioKeepsTheInvariants)
{
    Replay(MOXGUI_HOSTILE_CORPUS, CheckHostileScenario);
}

}  // namespace
}  // namespace mox::GUI::Testing
