#ifndef MOX_GUI_TESTS_FAILINGALLOCATOR_H
#define MOX_GUI_TESTS_FAILINGALLOCATOR_H

#include <cstddef>

namespace mox::GUI::Testing {

// Replaces the global allocation functions of the test executable that links
// FailingAllocator.cpp: while an InjectedFailure is alive, the nth allocation
// after its construction throws std::bad_alloc.
class InjectedFailure {
public:
    explicit InjectedFailure(std::size_t nth);
    ~InjectedFailure();
    InjectedFailure(const InjectedFailure&) = delete;
    InjectedFailure& operator=(const InjectedFailure&) = delete;
};

// Allocations made through the global operator new since the program started.
std::size_t AllocationCount();

}  // namespace mox::GUI::Testing

#endif
