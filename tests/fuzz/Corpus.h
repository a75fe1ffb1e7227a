#ifndef MOX_GUI_TESTS_CORPUS_H
#define MOX_GUI_TESTS_CORPUS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace mox::GUI::Testing {

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs check on every input of the corpus, which must hold some: each must
// give no fault.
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

}  // namespace mox::GUI::Testing

#endif
