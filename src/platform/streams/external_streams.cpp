// Standard streams for builds whose input comes from a host (the browser
// build): input is what the host pushes (platform/external_input.h), output
// goes to the host's writer (platform/external_output.h) or, without one, to
// the C library's standard streams.
#include <atomic>
#include <cstdio>

#include "platform/byte_source.h"
#include "platform/external_input.h"
#include "platform/external_output.h"
#include "platform/pushed_input.h"

namespace {

PushedInput hostInput;
std::atomic<InputWait> hostWait{nullptr};
std::atomic<InputCheck> hostCheck{nullptr};
std::atomic<OutputWriter> hostWriter{nullptr};

}  // namespace

void pushInputBytes(std::string_view bytes) { hostInput.push(bytes); }

void endInput() { hostInput.end(); }

void setInputWait(InputWait wait) { hostWait.store(wait); }

void setInputCheck(InputCheck check) { hostCheck.store(check); }

void setOutputWriter(OutputWriter writer) { hostWriter.store(writer); }

bool fetchInputBytes(std::string& into, bool wait) {
    if (wait) {
        const InputWait hostsWait = hostWait.load();
        if (hostsWait == nullptr)
            hostInput.waitUntilArrived();
        else
            while (!hostInput.arrived()) hostsWait();
    } else if (const InputCheck hostsCheck = hostCheck.load(); hostsCheck != nullptr) {
        hostsCheck();
    }
    return hostInput.take(into);
}

void writeOutputBytes(OutputStream stream, std::string_view text) {
    if (const OutputWriter writer = hostWriter.load(); writer != nullptr) {
        writer(stream, text);
        return;
    }
    std::FILE* file = stream == OutputStream::STANDARD_OUTPUT ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}
