// Replays the checked-in fuzz corpus through the model check on every build.
#include "fuzz/ModelCheck.h"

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

TEST(FuzzCorpusTest, EveryInputMatchesTheModel)
{
    std::size_t inputs = 0;
    for (const auto& file : std::filesystem::directory_iterator(MOXGUI_FUZZ_CORPUS)) {
        const std::vector<std::uint8_t> input = ReadFile(file.path());
        EXPECT_EQ(CheckAgainstModel(input.data(), input.size()), "") << file.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0u);
}

}  // namespace
}  // namespace mox::GUI::Testing
