// Laying out long texts: a text of N bytes on one line, wrapped at 300 px,
// and at a width of 0 (a line per grapheme), and a line that changes
// direction every two characters. Placing the lines must cost what they
// hold, so the wrapped text stays within twice the one line.
#include "DiscardedOutput.h"

#include <support/Fonts.h>

#include <gui/TextLayout.h>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <limits>
#include <string>

namespace mox::GUI::Bench {
namespace {

namespace Fonts = Testing::Fonts;

// Words of varied lengths, as prose has them.
std::string Prose(std::size_t bytes)
{
    const std::string words = "the quick brown fox jumps over a lazy dog and keeps on running ";
    std::string text;
    while (text.size() < bytes) {
        text += words;
    }
    text.resize(bytes);
    return text;
}

// "a א " again and again: a run of each direction every two characters.
std::string Alternating(std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes) {
        text += "a \xD7\x90 ";
    }
    return text;
}

void LayOut(benchmark::State& state, const std::string& text, float width)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    std::size_t lines = 0;
    for (auto _ : state) {
        const TextLayout layout(font, text, width);
        lines = layout.LineCount();
        benchmark::DoNotOptimize(layout.Width());
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["per_byte"] = PerItem(static_cast<double>(text.size()));
}

constexpr float Unbounded = std::numeric_limits<float>::infinity();

void LongTextOnOneLine(benchmark::State& state)
{
    LayOut(state, Prose(static_cast<std::size_t>(state.range(0))), Unbounded);
}

void LongTextWrapped(benchmark::State& state)
{
    LayOut(state, Prose(static_cast<std::size_t>(state.range(0))), 300);
}

void LongTextAtWidthZero(benchmark::State& state)
{
    LayOut(state, Prose(static_cast<std::size_t>(state.range(0))), 0);
}

void AlternatingDirectionsOnOneLine(benchmark::State& state)
{
    LayOut(state, Alternating(static_cast<std::size_t>(state.range(0))), Unbounded);
}

BENCHMARK(LongTextOnOneLine)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(LongTextWrapped)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(LongTextAtWidthZero)->Arg(32 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
// "a א " 20,000 times.
BENCHMARK(AlternatingDirectionsOnOneLine)->Arg(120000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mox::GUI::Bench
