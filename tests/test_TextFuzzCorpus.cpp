// Replays the checked-in corpora of the text fuzzers on every build.
#include "fuzz/Corpus.h"
#include "fuzz/TextEditCheck.h"
#include "fuzz/TextEditingCheck.h"
#include "fuzz/TextLayoutCheck.h"

#include <gtest/gtest.h>

namespace mox::GUI::Testing {
namespace {

TEST(TextFuzzCorpusTest, EveryLayoutKeepsItsInvariants)
{
    Replay(MOXGUI_TEXT_LAYOUT_CORPUS, CheckTextLayout);
}

TEST(TextFuzzCorpusTest, EveryEditingSessionKeepsItsInvariants)
{
    Replay(MOXGUI_TEXT_EDITING_CORPUS, CheckTextEditing);
}

TEST(TextFuzzCorpusTest, EveryTextEditSessionKeepsItsInvariants)
{
    Replay(MOXGUI_TEXT_EDIT_CORPUS, CheckTextEdit);
}

}  // namespace
}  // namespace mox::GUI::Testing
