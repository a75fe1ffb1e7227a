/*
 * Runs a program with its standard output on a pipe and gathers that output, the exit status and
 * whether the time limit was reached. RunProgram spawns the child, ReadUntil drains the pipe, and
 * then the child is waited for; a single deadline, fixed before the spawn, bounds both waits. A
 * child that overruns it is killed with its process group and then reaped.
 */
#include "ChildProcess.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace mox::GUI::Testing {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for output until the deadline: the milliseconds to give poll().
int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A negative timeout would make poll() wait without limit, so a passed deadline gives 0.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads the child's output into result until it closes its end or the
// deadline passes; returns false at the deadline.
bool ReadUntil(int output, Clock::time_point deadline, RunResult& result)
{
    char buffer[4096];
    for (;;) {
        pollfd ready{output, POLLIN, 0};
        const int polled = poll(&ready, 1, MillisecondsUntil(deadline));
        if (polled == 0) {
            return false;
        }
        // The next round works out the time left afresh, so signals do not extend the deadline.
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        // A failed poll() counts as a failed read: unless interrupted, it ends the loop just as
        // end of output does.
        const ssize_t got = polled < 0 ? -1 : read(output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return true;
        }
        result.Output.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

RunResult RunProgram(const char* program, std::vector<std::string> arguments, char** environment,
                     std::chrono::seconds limit)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    // The program becomes argv[0]. argv points into these strings, so arguments must not change
    // between here and the spawn.
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    // In a process group of its own, which a deadline kills whole.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    const Clock::time_point deadline = Clock::now() + limit;
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, its reads could not see end of output.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("posix_spawn failed");
    }

    RunResult result{{}, -1, false};
    result.TimedOut = !ReadUntil(pipeEnds[0], deadline, result);
    close(pipeEnds[0]);
    // The output may close before the program ends: the deadline holds for both.
    int status = 0;
    // TimedOut is tested first, so at the deadline the child is still unreaped and the process id
    // given to kill() is still its own.
    while (!result.TimedOut && waitpid(child, &status, WNOHANG) == 0) {
        result.TimedOut = Clock::now() >= deadline;
        usleep(1000);
    }
    if (result.TimedOut) {
        kill(-child, SIGKILL);
        waitpid(child, &status, 0);
        return result;
    }
    result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace mox::GUI::Testing
