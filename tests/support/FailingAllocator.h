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
// Bytes requested from the global operator new since the program started;
// malloc's own overhead, 8 to 16 bytes a block with glibc, is not in it.
std::size_t RequestedBytes();
// Bytes held now in blocks from the global operator new, as malloc sizes
// them (malloc_usable_size: the request rounded up, its header left out).
std::size_t LiveBytes();
// The most LiveBytes has been since the last ForgetPeak (or the start).
std::size_t PeakLiveBytes();
void ForgetPeak();

}  // namespace mox::GUI::Testing

#endif
