// Standard streams on POSIX systems: input read from descriptor 0, with a
// zero-timeout poll before a read that must not block; output written to
// descriptors 1 and 2.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/byte_source.h"

namespace {

bool inputReadable() {
    pollfd request{STDIN_FILENO, POLLIN, 0};
    return poll(&request, 1, 0) > 0;
}

}  // namespace

bool fetchInputBytes(std::string& into, bool wait) {
    // A poll that finds the end of input reports it readable too.
    if (!wait && !inputReadable()) return true;
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got > 0) {
            into.append(chunk, static_cast<size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        return false;
    }
}

void writeOutputBytes(OutputStream stream, std::string_view text) {
    const int descriptor = stream == OutputStream::STANDARD_OUTPUT ? STDOUT_FILENO : STDERR_FILENO;
    while (!text.empty()) {
        const ssize_t written = write(descriptor, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
}
