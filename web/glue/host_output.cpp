// The engine's output handed to its JavaScript host as bytes, one line at a
// time with its newline: Module.kestrowOutput(stream, bytes) gets 1 for
// standard output or 2 for standard error and a copy of the line's bytes,
// on the thread that loaded the module whichever thread wrote the line, so
// that a NUL or a byte that is not UTF-8 reaches the host unchanged.
#include <emscripten/emscripten.h>

#include <string_view>

#include "platform/external_output.h"

namespace {

void writeToHost(OutputStream stream, std::string_view bytes) {
    MAIN_THREAD_EM_ASM({ Module['kestrowOutput']($0, HEAPU8.slice($1, $1 + $2)); },
                       stream == OutputStream::STANDARD_ERROR ? 2 : 1, bytes.data(), bytes.size());
}

const bool installed = [] {
    setOutputWriter(writeToHost);
    return true;
}();

}  // namespace
