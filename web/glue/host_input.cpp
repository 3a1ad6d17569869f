// The engine's standard input as its JavaScript host hands it over: text
// with its newlines, a line or part of one at a time, and the end of input,
// which the engine takes as the end of a pipe.
#include <emscripten/emscripten.h>

#include "platform/external_input.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void kestrow_push_input(const char* text) { pushInputBytes(text); }

EMSCRIPTEN_KEEPALIVE void kestrow_end_input() { endInput(); }

}  // extern "C"
