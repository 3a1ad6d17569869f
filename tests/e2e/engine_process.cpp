/*
 * Starts the engine with posix_spawn and joins its standard streams to three pipes. runEngine
 * covers a whole run: spawnEngine creates the process, pumpPipes feeds and drains it, and
 * waitForExit then reaps it. A caller that talks to the engine step by step uses spawnEngine,
 * writeAll and waitForExit directly, and then has the three descriptors to close and the process
 * to reap.
 */
#include "engine_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

void closeDescriptor(int& descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

// Moves data between the child's three pipes until both outputs are closed.
void pumpPipes(int inputPipe, int outputPipe, int errorPipe, const std::string& input,
               EngineRun& run) {
    size_t written = 0;
    if (input.empty()) closeDescriptor(inputPipe);
    while (outputPipe >= 0 || errorPipe >= 0) {
        // All three pipes are watched together, so neither side can block on a full pipe while the
        // other waits. poll skips an entry whose descriptor is -1, so closed pipes can stay in the
        // array.
        pollfd watched[3] = {{inputPipe, POLLOUT, 0}, {outputPipe, POLLIN, 0}, {errorPipe, POLLIN, 0}};
        if (poll(watched, 3, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (inputPipe >= 0 && (watched[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(inputPipe, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            // Closing the pipe after the last byte is what gives the engine its end of input.
            if (n < 0 || written == input.size()) closeDescriptor(inputPipe);
        }
        char chunk[4096];
        int* readers[2] = {&outputPipe, &errorPipe};
        std::string* sinks[2] = {&run.out, &run.err};
        for (int i = 0; i < 2; ++i) {
            // A hang-up can arrive with data still in the pipe, so reading goes on until read
            // returns 0.
            if (*readers[i] < 0 || !(watched[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(*readers[i], chunk, sizeof chunk);
            if (n > 0)
                sinks[i]->append(chunk, static_cast<size_t>(n));
            else
                closeDescriptor(*readers[i]);
        }
    }
    closeDescriptor(inputPipe);
}

}  // namespace

bool writeAll(int descriptor, const std::string& text) {
    size_t written = 0;
    while (descriptor >= 0 && written < text.size()) {
        const ssize_t n = write(descriptor, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return written == text.size();
}

SpawnedEngine spawnEngine(const std::vector<std::string>& arguments) {
    // Writing to an engine that has exited then fails with an error instead of killing the test
    // process.
    signal(SIGPIPE, SIG_IGN);
    int toChild[2], fromChild[2], errFromChild[2];
    SpawnedEngine engine;
    if (pipe(toChild) != 0 || pipe(fromChild) != 0 || pipe(errFromChild) != 0) return engine;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFromChild[1], STDERR_FILENO);
    // These run in the child after the dup2 calls. If it kept toChild[1], it would hold its own
    // input open and never see the end of it.
    for (int descriptor : {toChild[0], toChild[1], fromChild[0], fromChild[1], errFromChild[0],
                           errFromChild[1]})
        posix_spawn_file_actions_addclose(&actions, descriptor);

    std::vector<std::string> words = {KESTROW_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must be complete before this loop and
    // outlive the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = -1;
    const int spawned = posix_spawn(&child, KESTROW_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends; while it held a write end, reading the outputs would
    // never reach their end.
    close(toChild[0]);
    close(fromChild[1]);
    close(errFromChild[1]);
    if (spawned != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        close(errFromChild[0]);
        return engine;
    }
    return {child, toChild[1], fromChild[0], errFromChild[0]};
}

int waitForExit(int pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

EngineRun runEngine(const std::string& input, const std::vector<std::string>& arguments) {
    EngineRun run;
    const SpawnedEngine engine = spawnEngine(arguments);
    if (engine.pid < 0) return run;
    // Draining comes before waiting, because an engine blocked on a full output pipe would never
    // exit.
    pumpPipes(engine.input, engine.output, engine.errors, input, run);
    run.exitStatus = waitForExit(engine.pid);
    return run;
}

std::string bannerLine() { return "Talvik 2.2.1.  by the Talvik developers\n"; }
