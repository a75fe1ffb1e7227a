#ifndef MOX_GUI_TESTS_REPLAY_H
#define MOX_GUI_TESTS_REPLAY_H

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mox::GUI::Testing {

inline std::vector<std::uint8_t> ReadFuzzInput(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs check, which describes a broken invariant or is empty, on every input
// of the corpus, which must hold some.
template <class Check>
void ReplayCorpus(const char* corpus, Check check)
{
    std::size_t inputs = 0;
    for (const auto& file : std::filesystem::directory_iterator(corpus)) {
        const std::vector<std::uint8_t> input = ReadFuzzInput(file.path());
        EXPECT_EQ(check(input.data(), input.size()), std::string()) << file.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0u) << corpus;
}

}  // namespace mox::GUI::Testing

#endif
