/*
 * Replaces the global operator new and delete with malloc-backed ones that keep shared counters.
 * InjectedFailure only sets FailAt; operator new compares it with its running call number.
 */
#include "FailingAllocator.h"

#include <cstdlib>
#include <malloc.h>
#include <new>

namespace mox::GUI::Testing {

namespace {

std::size_t Allocations = 0;
std::size_t Requested = 0;
std::size_t Live = 0;
std::size_t Peak = 0;
std::size_t FailAt = 0;  // 0: no failure armed

}  // namespace

InjectedFailure::InjectedFailure(std::size_t nth)
{
    // After 10 allocations, an nth of 3 gives 13, so the third call from here throws.
    FailAt = Allocations + nth;
}

InjectedFailure::~InjectedFailure()
{
    FailAt = 0;
}

std::size_t AllocationCount()
{
    return Allocations;
}

std::size_t RequestedBytes()
{
    return Requested;
}

std::size_t LiveBytes()
{
    return Live;
}

std::size_t PeakLiveBytes()
{
    return Peak;
}

void ForgetPeak()
{
    Peak = Live;
}

namespace {

void Release(void* memory) noexcept
{
    if (memory != nullptr) {
        // The size must be read before free, and matches what operator new added to Live.
        Live -= malloc_usable_size(memory);
        std::free(memory);
    }
}

}  // namespace

}  // namespace mox::GUI::Testing

void* operator new(std::size_t size)
{
    using namespace mox::GUI::Testing;
    ++Allocations;
    Requested += size;
    // The call is counted before this test, so a failed one uses up its number and a retry gets
    // past it.
    if (Allocations == FailAt) {
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhausted memory.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        Live += malloc_usable_size(memory);
        Peak = Live > Peak ? Live : Peak;
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

void operator delete(void* memory) noexcept
{
    mox::GUI::Testing::Release(memory);
}

void operator delete[](void* memory) noexcept
{
    mox::GUI::Testing::Release(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    mox::GUI::Testing::Release(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    mox::GUI::Testing::Release(memory);
}
