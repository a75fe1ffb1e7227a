// The bound of each test: a listener of GoogleTest that sets a deadline when
// a test starts and lifts it when the test ends, and one thread, for the
// whole program, that aborts once a deadline passes.
#include "TestBound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace mox::GUI::Testing {

namespace {

using Clock = std::chrono::steady_clock;

// Builds that check every iterator or every access run the same test several
// times slower: libstdc++'s debug mode checks a sorted range in full at each
// binary search of it.
#if defined(_GLIBCXX_DEBUG) || defined(__SANITIZE_ADDRESS__)
constexpr int Slowness = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int Slowness = 3;
#else
constexpr int Slowness = 1;
#endif
#else
constexpr int Slowness = 1;
#endif

constexpr int DefaultSeconds = 10 * Slowness;

class Bound : public ::testing::EmptyTestEventListener {
public:
    // The thread starts with the first bound: a death test's child runs
    // its statement without the program's start.
    void Allow(int seconds)
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string running = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "";
        const std::lock_guard<std::mutex> lock(Guard);
        Running = std::move(running);
        Deadline = Clock::now() + std::chrono::seconds(seconds);
        Seconds = seconds;
        if (!Watcher.joinable()) {
            Watcher = std::thread([this] { Watch(); });
        }
        Changed.notify_one();
    }

private:
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        {
            const std::lock_guard<std::mutex> lock(Guard);
            Done = true;
            Changed.notify_one();
        }
        if (Watcher.joinable()) {
            Watcher.join();
        }
    }

    void OnTestStart(const ::testing::TestInfo&) override { Allow(DefaultSeconds); }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::lock_guard<std::mutex> lock(Guard);
        Deadline.reset();
    }

    void Watch()
    {
        std::unique_lock<std::mutex> lock(Guard);
        while (!Done) {
            if (!Deadline) {
                Changed.wait(lock);
            } else if (Changed.wait_until(lock, *Deadline) == std::cv_status::timeout && Deadline &&
                       Clock::now() >= *Deadline) {
                std::fprintf(stderr, "\n%s ran past its bound of %d s: a walk that never ends?\n", Running.c_str(),
                             Seconds);
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::mutex Guard;
    std::condition_variable Changed;
    std::optional<Clock::time_point> Deadline;
    int Seconds = DefaultSeconds;
    std::string Running;
    bool Done = false;
    std::thread Watcher;
};

// Owned by GoogleTest's list of listeners once appended, before main runs.
Bound* const TheBound = [] {
    auto* bound = new Bound;
    ::testing::UnitTest::GetInstance()->listeners().Append(bound);
    return bound;
}();

}  // namespace

void AllowSeconds(int seconds)
{
    TheBound->Allow(seconds);
}

}  // namespace mox::GUI::Testing
