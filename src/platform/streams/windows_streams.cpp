// Standard streams on Windows. Standard input may be a pipe (how interfaces
// start engines) or a console (a person typing), and neither can be polled
// the same way, so a reader thread blocks in ReadFile, which serves both, and
// pushes what it reads into a buffer the engine drains without blocking.
// Output is written unchanged with WriteFile: lines end in "\n", as on every
// other system, which every interface reads.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <mutex>
#include <thread>

#include "platform/byte_source.h"
#include "platform/pushed_input.h"

namespace {

PushedInput arrivedInput;
std::once_flag readerStarted;

void readStandardInput() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char chunk[4096];
    DWORD got = 0;
    // A broken pipe, a closed handle, or an empty read (Ctrl+Z in a console) ends input.
    while (input != INVALID_HANDLE_VALUE && input != nullptr &&
           ReadFile(input, chunk, sizeof chunk, &got, nullptr) && got > 0)
        arrivedInput.push(std::string_view(chunk, got));
    arrivedInput.end();
}

}  // namespace

bool fetchInputBytes(std::string& into, bool wait) {
    // The reader starts with the first read, so that a program that never
    // reads standard input (a tool, a conversation held in memory) has none.
    std::call_once(readerStarted, [] { std::thread(readStandardInput).detach(); });
    if (wait) arrivedInput.waitUntilArrived();
    return arrivedInput.take(into);
}

void writeOutputBytes(OutputStream stream, std::string_view text) {
    const HANDLE output =
        GetStdHandle(stream == OutputStream::STANDARD_OUTPUT ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written == 0)
            return;
        text.remove_prefix(written);
    }
}
