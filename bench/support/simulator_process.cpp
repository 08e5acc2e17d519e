/*
 * Starts the simulator as a child process with its stdout on a pipe, takes the pseudo-terminal
 * path from its first line, and ends it with SIGTERM and a wait. The constructor throws if
 * spawning fails, or if no line comes within five seconds; in that case it kills the child first,
 * because a throwing constructor runs no destructor. terminate sets pid to -1, so the child is
 * reaped only once.
 */
#include "simulator_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPathWait = std::chrono::seconds(5);

std::runtime_error systemFailure(const std::string& what, int error) {
    return std::runtime_error(what + ": " + std::strerror(error));
}

// Closes the descriptor when it goes out of scope.
class FdCloser {
public:
    explicit FdCloser(int fd) : fd(fd) {}
    ~FdCloser() { ::close(fd); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int fd;
};

// The first line the simulator prints, without its line end; empty if none comes in time.
std::string readFirstLine(int fd) {
    // One deadline covers the whole line, so bytes that trickle in slowly cannot stretch the wait
    // past five seconds.
    const auto deadline = Clock::now() + kPathWait;
    std::string line;
    char c = 0;
    while (Clock::now() < deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd input{fd, POLLIN, 0};
        const int ready = ::poll(&input, 1, static_cast<int>(left.count()));
        // A signal that interrupts poll only retries, with the time that is left.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0 || c == '\n')
            break;
        line.push_back(c);
    }
    // A line cut short by the timeout, end of file or a read error gives an empty string, and the
    // constructor treats that as failure. So does an empty first line.
    return c == '\n' ? line : std::string();
}

} // namespace

SimulatorProcess::SimulatorProcess(const std::string& program) {
    int output[2];
    // O_CLOEXEC keeps both ends out of the child. The dup2 copy on stdout does not inherit the
    // flag, so only that copy survives the exec.
    if (::pipe2(output, O_CLOEXEC) != 0)
        throw systemFailure("pipe", errno);
    const FdCloser readEnd(output[0]);
    {
        // The parent closes its write end right after the spawn. Once the child exits, reads then
        // see end of file instead of waiting out the deadline.
        const FdCloser writeEnd(output[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
        const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            throw systemFailure("cannot start " + program, error);
    }
    slavePath = readFirstLine(output[0]);
    if (slavePath.empty()) {
        terminate();
        throw std::runtime_error(program + " printed no pseudo-terminal path");
    }
}

SimulatorProcess::~SimulatorProcess() {
    terminate();
}

void SimulatorProcess::terminate() {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    // waitpid is retried when a signal interrupts it, so the child is always reaped before pid is
    // cleared.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
}
