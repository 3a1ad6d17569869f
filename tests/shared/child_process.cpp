/*
 * Starts a program on pipes with posix_spawn and talks to it through raw descriptors. A descriptor
 * of -1 means closed and a pid of -1 means no child, and the methods test these values instead of
 * separate flags. A caller either alternates send and readLine and ends with wait, or makes one
 * runToEnd call that polls the pipes together. Bytes readLine has buffered in unread_ do not
 * appear in the result of runToEnd.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace {

using Clock = ChildProcess::Clock;

// Resetting to -1 makes a second call harmless, so a reused descriptor number is not closed by
// mistake.
void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

// Rounded down and never negative, since a negative timeout would make poll wait without limit.
int msUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

int exitStatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Reads what is there into the sink; closes the descriptor at the end of the stream.
void readChunk(int& descriptor, std::string& sink) {
    char chunk[4096];
    const ssize_t n = read(descriptor, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) return;
    if (n > 0)
        sink.append(chunk, static_cast<size_t>(n));
    else
        closeIfOpen(descriptor);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::string& directory,
                           ErrorStream errors) {
    // A child that has gone away must not end the test through SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    // Close-on-exec, so that no other child keeps this one's pipes open.
    int toChild[2], fromChild[2], errorsFromChild[2] = {-1, -1};
    const bool apart = errors == ErrorStream::Apart;
    if (pipe2(toChild, O_CLOEXEC) != 0) return;
    if (pipe2(fromChild, O_CLOEXEC) != 0 || (apart && pipe2(errorsFromChild, O_CLOEXEC) != 0)) {
        for (int descriptor : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            if (descriptor >= 0) close(descriptor);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The dup2 copies lack close-on-exec, so they survive in the child while the original pipe
    // ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, apart ? errorsFromChild[1] : fromChild[1], STDERR_FILENO);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends: while it held a write end, reading would never reach the
    // end of the stream.
    close(toChild[0]);
    close(fromChild[1]);
    if (apart) close(errorsFromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
    errors_ = errorsFromChild[0];
    if (spawned) {
        pid_ = child;
    } else {
        closeIfOpen(input_);
        closeIfOpen(output_);
        closeIfOpen(errors_);
    }
}

ChildProcess::~ChildProcess() {
    closeInput();
    // A deadline of now leaves one check for a child that has already ended; otherwise it is
    // killed and reaped.
    if (running()) wait(Clock::now());
    closeIfOpen(output_);
    closeIfOpen(errors_);
}

bool ChildProcess::send(const std::string& text) {
    size_t written = 0;
    while (input_ >= 0 && written < text.size()) {
        const ssize_t n = write(input_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return written == text.size();
}

void ChildProcess::closeInput() { closeIfOpen(input_); }

std::optional<std::string> ChildProcess::readLine(Clock::time_point deadline) {
    for (;;) {
        const size_t end = unread_.find('\n');
        if (end != std::string::npos) {
            std::string line = unread_.substr(0, end);
            unread_.erase(0, end + 1);
            return line;
        }
        // An unfinished last line stays in unread_ and is not returned.
        if (output_ < 0) return std::nullopt;
        pollfd watched = {output_, POLLIN, 0};
        // After the deadline poll runs with a zero timeout, so data that has already arrived is
        // still read. A line may come in pieces, hence the new search after each chunk.
        const int ready = poll(&watched, 1, msUntil(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        readChunk(output_, unread_);
    }
}

int ChildProcess::wait(Clock::time_point deadline) {
    if (!running()) return -1;
    const bool bounded = deadline != Clock::time_point::max();
    int status = 0;
    pid_t ended = 0;
    for (;;) {
        // With WNOHANG, waitpid returns 0 while the child runs, hence the sleep between checks; a
        // deadline of max blocks instead.
        ended = waitpid(pid_, &status, bounded ? WNOHANG : 0);
        if (ended < 0 && errno == EINTR) continue;
        if (ended != 0 || Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended == 0) {
        kill(pid_, SIGKILL);
        // A killed child must still be reaped, or it would stay behind as a zombie.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return -1;
    }
    pid_ = -1;
    return ended > 0 ? exitStatusOf(status) : -1;
}

std::string ChildProcess::remainingErrors() {
    std::string text;
    while (errors_ >= 0) readChunk(errors_, text);
    return text;
}

ChildRun ChildProcess::runToEnd(const std::string& input) {
    ChildRun run;
    if (!running()) return run;
    size_t written = 0;
    if (input.empty()) closeInput();
    while (output_ >= 0 || errors_ >= 0) {
        // poll ignores entries with negative descriptors, so closed pipes need no special case.
        pollfd watched[3] = {{input_, POLLOUT, 0}, {output_, POLLIN, 0}, {errors_, POLLIN, 0}};
        if (poll(watched, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (input_ >= 0 && (watched[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(input_, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            if (n < 0 || written == input.size()) closeInput();
        }
        // A hang-up also leads to a read, because it is the read at the end of the stream that
        // closes the descriptor and lets the loop finish.
        if (output_ >= 0 && (watched[1].revents & (POLLIN | POLLHUP | POLLERR))) readChunk(output_, run.out);
        if (errors_ >= 0 && (watched[2].revents & (POLLIN | POLLHUP | POLLERR))) readChunk(errors_, run.err);
    }
    closeInput();
    run.exitStatus = wait(Clock::time_point::max());
    return run;
}
