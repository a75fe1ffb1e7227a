#ifndef MOX_GUI_BENCH_DISCARDEDOUTPUT_H
#define MOX_GUI_BENCH_DISCARDEDOUTPUT_H

#include <benchmark/benchmark.h>

#include <iostream>
#include <streambuf>

namespace mox::GUI::Bench {

// Points std::cout at a buffer that drops its bytes, for its lifetime: the
// trace is still formatted and written, but reaches no terminal or file.
class DiscardedOutput : private std::streambuf {
public:
    DiscardedOutput() : Saved(std::cout.rdbuf(this)) {}
    ~DiscardedOutput() override { std::cout.rdbuf(Saved); }
    DiscardedOutput(const DiscardedOutput&) = delete;
    DiscardedOutput& operator=(const DiscardedOutput&) = delete;

private:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }

    std::streambuf* Saved;
};

// Reports the time per item of a benchmark that handles items per iteration.
inline benchmark::Counter PerItem(double items)
{
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace mox::GUI::Bench

#endif
