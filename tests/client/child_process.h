// A program run as a child for a conversation line by line: its standard
// input is written from here, its standard output and standard error are read
// here as one stream, and every read waits at most a given time, so a client
// that falls silent fails a test instead of hanging it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
public:
    // Starts arguments[0] (a path) with the arguments, in the directory.
    ChildProcess(const std::vector<std::string>& arguments, const std::string& directory);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return pid_ > 0; }
    // Writes the line and its newline.
    void send(const std::string& line);
    // The next line without its line end; none when the output has ended or
    // no whole line came within the timeout.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Closes standard input and waits for the child to end; after the timeout
    // the child is killed. The exit status, or -1 when it did not exit by itself.
    int finish(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string unread_;
};
