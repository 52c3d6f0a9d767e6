/*
 * Runs a program as a child with its standard input and output on pipes, and lets a test talk to
 * it line by line under a time limit. fillBuffer waits for output and appends it to pending_,
 * readLine cuts lines from there, and expectLine and readAllLines call readLine under one deadline
 * for the whole call. When the start fails, the constructor returns before storing process or
 * pipes. waitForExit collects the exit status once and remembers it, and the destructor kills a
 * child not yet collected.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// Deadlines use the steady clock, so a change of the system time neither shortens nor extends a
// wait.
long long steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Death by a signal is reported as shells do it: SIGKILL, number 9, gives 137.
int statusCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::string& binary) {
    // A child that stops reading must give a failed write, not kill the test process.
    signal(SIGPIPE, SIG_IGN);

    int input[2];
    int output[2];
    // Close-on-exec keeps the original pipe ends out of the child. If it inherited the write end
    // of its own input, it would never see end of file there.
    if (pipe2(input, O_CLOEXEC) != 0) return;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates on descriptors 0 and 1 do not carry the close-on-exec flag, so just these
    // survive in the child.
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);

    std::vector<char*> argv;
    // The array borrows the strings' memory, which must stay unchanged until the spawn call
    // returns.
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends even when the spawn failed. While it held the output's
    // write end, reading would never reach end of file.
    close(input[0]);
    close(output[1]);
    if (rc != 0) {
        close(input[1]);
        close(output[0]);
        return;
    }
    pid_ = pid;
    toChild_ = input[1];
    fromChild_ = output[0];
}

ChildProcess::~ChildProcess() {
    closeInput();
    // A negative exitStatus_ means the child was not collected yet. After collection its number
    // may belong to another process, so it must not be signalled.
    if (pid_ > 0 && exitStatus_ < 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    closeOutput();
}

bool ChildProcess::writeRaw(const std::string& bytes) {
    if (toChild_ < 0) return false;
    size_t done = 0;
    // A pipe may accept only part of the data, so the loop goes on from where the last write
    // stopped.
    while (done < bytes.size()) {
        const ssize_t n = write(toChild_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ChildProcess::writeLine(const std::string& text) { return writeRaw(text + "\n"); }

void ChildProcess::closeInput() {
    if (toChild_ >= 0) {
        close(toChild_);
        toChild_ = -1;
    }
}

void ChildProcess::closeOutput() {
    if (fromChild_ >= 0) {
        close(fromChild_);
        fromChild_ = -1;
    }
}

// True means that new bytes were added. False means timeout or end of output, and outputEnded_
// tells the caller which.
bool ChildProcess::fillBuffer(long long deadlineMs) {
    if (fromChild_ < 0 || outputEnded_) return false;
    for (;;) {
        const long long left = deadlineMs - steadyMs();
        if (left <= 0) return false;
        pollfd fd = {fromChild_, POLLIN, 0};
        // The cap keeps the wait within an int; a longer one simply takes another turn of the
        // loop.
        const int ready = poll(&fd, 1, static_cast<int>(left > 1000000 ? 1000000 : left));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (ready == 0) continue;
        char chunk[65536];
        const ssize_t n = read(fromChild_, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            outputEnded_ = true;
            return false;
        }
        if (n == 0) {
            outputEnded_ = true;
            return false;
        }
        pending_.append(chunk, static_cast<size_t>(n));
        return true;
    }
}

bool ChildProcess::readLine(std::string& line, int timeoutMs) {
    const long long deadline = steadyMs() + timeoutMs;
    for (;;) {
        const size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        if (!fillBuffer(deadline)) {
            // Once the output has ended, a last line without a newline is still delivered. After a
            // mere timeout the unfinished text stays in pending_ for the next call.
            if (outputEnded_ && !pending_.empty()) {
                line = pending_;
                pending_.clear();
                return true;
            }
            return false;
        }
    }
}

bool ChildProcess::expectLine(const std::function<bool(const std::string&)>& test, std::vector<std::string>* seen,
                              int timeoutMs) {
    const long long deadline = steadyMs() + timeoutMs;
    std::string line;
    for (;;) {
        const long long left = deadline - steadyMs();
        if (left <= 0 || !readLine(line, static_cast<int>(left))) return false;
        // Lines are recorded before the test, so the list includes the matching line and is also
        // filled when the call fails.
        if (seen) seen->push_back(line);
        if (test(line)) return true;
    }
}

bool ChildProcess::expectLineMatching(const std::string& pattern, std::vector<std::string>* seen, int timeoutMs) {
    const std::regex expression(pattern);
    // The pattern must match the whole line, not just a part of it.
    return expectLine([&](const std::string& line) { return std::regex_match(line, expression); }, seen, timeoutMs);
}

std::vector<std::string> ChildProcess::readAllLines(int timeoutMs) {
    const long long deadline = steadyMs() + timeoutMs;
    std::vector<std::string> lines;
    std::string line;
    for (;;) {
        const long long left = deadline - steadyMs();
        if (left <= 0 || !readLine(line, static_cast<int>(left))) break;
        lines.push_back(line);
    }
    return lines;
}

int ChildProcess::waitForExit(int timeoutMs) {
    if (pid_ <= 0) return -1;
    if (exitStatus_ >= 0) return exitStatus_;
    const long long deadline = steadyMs() + timeoutMs;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exitStatus_ = statusCode(status);
            return exitStatus_;
        }
        if (done < 0 && errno != EINTR) return -1;
        if (steadyMs() >= deadline) {
            kill(pid_, SIGKILL);
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            // The caller gets -1 for the timeout, but 137 is remembered: later calls return it,
            // and the destructor leaves the process number alone.
            exitStatus_ = 128 + SIGKILL;
            return -1;
        }
        usleep(2000);
    }
}

ChildRun runEngine(const std::vector<std::string>& arguments, const std::string& input, int timeoutMs) {
    ChildProcess child(arguments);
    ChildRun run;
    if (!child.started()) return run;
    // Written beside the reading, so a reply larger than the pipe never blocks both sides.
    std::thread writer([&child, &input] {
        child.writeRaw(input);
        child.closeInput();
    });
    run.lines = child.readAllLines(timeoutMs);
    // Reaping first also ends a writer still blocked on a child that hung.
    run.exitStatus = child.waitForExit(timeoutMs);
    // The thread uses child and input by reference, so it must finish before either goes away.
    writer.join();
    return run;
}
