// The engine's standard input as its JavaScript host hands it over: bytes
// with their length (web/glue/host_input.js copies them into the module's
// memory), a line or part of one at a time, NUL and every other byte
// included, and the end of input, which the engine takes as the end of a pipe.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string_view>

#include "platform/external_input.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void kestrow_push_input(const char* bytes, size_t length) {
    pushInputBytes(std::string_view(bytes, length));
}

EMSCRIPTEN_KEEPALIVE void kestrow_end_input() { endInput(); }

}  // extern "C"
