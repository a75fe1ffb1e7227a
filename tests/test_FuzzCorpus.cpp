// Replays the checked-in fuzz corpora through the model check and the hostile
// scenarios on every build.
#include "fuzz/HostileCheck.h"
#include "fuzz/ModelCheck.h"
#include "support/TestBound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace mox::GUI::Testing {
namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs check on every input of the corpus, which must hold some.
template <class Check>
void Replay(const char* corpus, Check check)
{
    std::size_t inputs = 0;
    for (const auto& file : std::filesystem::directory_iterator(corpus)) {
        const std::vector<std::uint8_t> input = ReadFile(file.path());
        EXPECT_EQ(check(input.data(), input.size()), "") << file.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0u);
}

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
