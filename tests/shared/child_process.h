// A program run as a child process for the tests that talk to one (the built
// engine, polyglot): its standard input is written from here and its output
// read here line by line, each read waiting until a deadline, so a program
// that falls silent fails a test instead of hanging it. Standard error is
// read apart, or as part of standard output when the caller asks.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Everything a child wrote when run to its end.
struct ChildRun {
    std::string out;
    std::string err;
    int exitStatus = -1;  // the status passed to exit, or -1 when ended by a signal
};

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    enum class ErrorStream { Apart, WithOutput };

    // Starts arguments[0] (a path) with the arguments, in the directory (the
    // test's own when empty); running() is false when it could not be started.
    explicit ChildProcess(const std::vector<std::string>& arguments, const std::string& directory = "",
                          ErrorStream errors = ErrorStream::Apart);
    // Closes standard input and kills the child if it is still running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return pid_ > 0; }
    // Writes the text as it is, retrying short and interrupted writes; false
    // when the child's input is closed or gone.
    bool send(const std::string& text);
    void closeInput();
    // The next line of standard output without its newline; none when the
    // output has ended or no whole line came before the deadline.
    std::optional<std::string> readLine(Clock::time_point deadline);
    bool outputEnded() const { return output_ < 0; }
    // Waits for the child to end, killing it at the deadline: the status it
    // passed to exit, or -1 when it was killed or ended by a signal.
    int wait(Clock::time_point deadline);
    // Closes standard input, then waits as wait does for at most the time.
    int finish(std::chrono::milliseconds timeout) {
        closeInput();
        return wait(Clock::now() + timeout);
    }
    // Standard error up to its end (empty when it goes with standard output);
    // call once the child has ended.
    std::string remainingErrors();
    // Writes the input (then closes standard input) while reading both
    // outputs, so that no pipe fills up, until the child ends.
    ChildRun runToEnd(const std::string& input);

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
    std::string unread_;
};
