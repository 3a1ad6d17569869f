/*
 * Runs a program as a child, with its input on one pipe and its output and error streams together
 * on another, and talks to it line by line. Received bytes gather in unread_ until readLine can
 * cut a whole line from them. finish closes the input, waits for the exit and reaps the child; -1
 * marks a closed descriptor or an ended child.
 */
#include "child_process.h"

#include "engine_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::string& directory) {
    // A child that has gone away must not end the test through SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDERR_FILENO);
    // The child must not keep the parent's ends: holding the write end of its own input, it would
    // never read end-of-file there.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    // argv points into words, so this copy must stay unchanged until the spawn. The first argument
    // has to be a path, as posix_spawn does not search PATH.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const bool spawned =
        posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // If the parent kept the write end of the output pipe, its read would never report
    // end-of-file.
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
    if (spawned) {
        pid_ = child;
    } else {
        closeIfOpen(input_);
        closeIfOpen(output_);
    }
}

ChildProcess::~ChildProcess() {
    if (running()) finish(std::chrono::seconds(5));
    closeIfOpen(output_);
}

void ChildProcess::send(const std::string& line) { writeAll(input_, line + "\n"); }

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // Buffered lines are served before the descriptor and the clock are looked at, so they
        // still come out after the output has closed or with a zero timeout.
        const size_t end = unread_.find('\n');
        if (end != std::string::npos) {
            std::string line = unread_.substr(0, end);
            unread_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        if (output_ < 0) return std::nullopt;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd watched = {output_, POLLIN, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = read(output_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End-of-file or a read error: the next round finds output_ at -1 and returns nothing.
            closeIfOpen(output_);
            continue;
        }
        unread_.append(chunk, static_cast<size_t>(n));
    }
}

int ChildProcess::finish(std::chrono::milliseconds timeout) {
    closeIfOpen(input_);
    if (!running()) return -1;
    const Clock::time_point deadline = Clock::now() + timeout;
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Still running at the deadline. SIGKILL cannot be ignored, so the blocking waitpid then reaps
    // the child and leaves no zombie.
    if (ended == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
    }
    pid_ = -1;
    // An exit with status 3 gives 3; a death by signal or a failed waitpid gives -1.
    return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
