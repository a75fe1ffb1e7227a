#ifndef MOX_GUI_TESTS_FIXEDTRACE_H
#define MOX_GUI_TESTS_FIXEDTRACE_H

#include <array>
#include <iostream>
#include <streambuf>
#include <string>

namespace mox::GUI::Testing {

// Sends std::cout into a fixed buffer for its lifetime: writing never
// allocates, so allocation counts and injected failures see only the toolkit.
class FixedTrace : private std::streambuf {
public:
    FixedTrace() : Saved(std::cout.rdbuf(this)) { Reset(); }
    ~FixedTrace() override { std::cout.rdbuf(Saved); }
    FixedTrace(const FixedTrace&) = delete;
    FixedTrace& operator=(const FixedTrace&) = delete;

    std::string Text() const { return {pbase(), pptr()}; }
    void Reset() { setp(Buffer.data(), Buffer.data() + Buffer.size()); }

private:
    std::array<char, 1 << 16> Buffer;
    std::streambuf* Saved;
};

}  // namespace mox::GUI::Testing

#endif
