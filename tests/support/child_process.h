// Runs the built engine as a child process with pipes on its standard input and output, so
// protocol tests talk to it exactly as a chess GUI does. Its standard error is the test's own,
// so sanitizer reports from the child show in the test log. Timeouts are safety nets against a
// hung engine, never measurements.
#pragma once

#include <sys/types.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/test_scale.h"

// Generous: a hung child fails the test instead of the whole run, sanitizers included.
constexpr int kChildTimeoutMs = scaled(60000, 180000);

class ChildProcess {
public:
    // Starts the binary (the built engine by default) with the given arguments.
    explicit ChildProcess(const std::vector<std::string>& arguments = {},
                          const std::string& binary = CORVANTH_BINARY);
    // A child still running is killed and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }

    // Writes the text and an end of line; false once the child no longer reads.
    bool writeLine(const std::string& text);
    // Writes bytes as they are, without an end of line.
    bool writeRaw(const std::string& bytes);
    // Closes the child's standard input: the engine sees the end of input.
    void closeInput();

    // Next output line without its end of line; false on end of output or timeout.
    // A last line without an end of line is returned at end of output.
    bool readLine(std::string& line, int timeoutMs = kChildTimeoutMs);
    // Reads lines until one satisfies the test; every line read (the match included) is
    // appended to seen when given. False on end of output or timeout.
    bool expectLine(const std::function<bool(const std::string&)>& test, std::vector<std::string>* seen = nullptr,
                    int timeoutMs = kChildTimeoutMs);
    bool expectLineMatching(const std::string& pattern, std::vector<std::string>* seen = nullptr,
                            int timeoutMs = kChildTimeoutMs);
    // Everything until the child closes its output.
    std::vector<std::string> readAllLines(int timeoutMs = kChildTimeoutMs);

    // Waits for the child to end: its exit status, 128 + signal number when a signal ended it,
    // or -1 when it was still running at the timeout (it is then killed).
    int waitForExit(int timeoutMs = kChildTimeoutMs);

private:
    bool fillBuffer(long long deadlineMs);
    void closeOutput();

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    bool outputEnded_ = false;
    int exitStatus_ = -1;
    std::string pending_;
};

// Runs the engine with the given arguments and standard input text, closes its input and
// collects all output lines and the exit status.
struct ChildRun {
    std::vector<std::string> lines;
    int exitStatus = -1;
};
ChildRun runEngine(const std::vector<std::string>& arguments, const std::string& input,
                   int timeoutMs = kChildTimeoutMs);
