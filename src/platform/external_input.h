// Standard input fed from outside the program, for builds that have no
// standard input of their own (the browser build, configured with
// -DKESTROW_STREAMS=external). The host (a WebAssembly glue) hands the engine
// the bytes a user or an interface sends; readInputLine and pollInputLine
// then see them exactly as they would see bytes read from a pipe: lines end
// with "\n" or "\r\n", a line may arrive in pieces, and several lines may
// arrive at once. Output goes out one write per line
// (platform/external_output.h).
#pragma once

#include <string_view>

// Appends bytes to the engine's standard input. Any thread may call it.
void pushInputBytes(std::string_view bytes);

// Ends standard input: once the pushed lines are read, readInputLine returns
// false and pollInputLine ENDED, as at the end of a pipe. Nothing may be
// pushed after it.
void endInput();

// How readInputLine waits when no complete line has arrived. The default
// blocks the calling thread on a condition variable until another thread
// pushes bytes or ends input. A build whose engine runs on the page's only
// thread cannot block: it sets a wait that yields to the event loop (for
// example emscripten_sleep(0) under Asyncify), during which the glue calls
// pushInputBytes or endInput. The wait is called again until bytes or the
// end have arrived. Passing nullptr restores the default.
using InputWait = void (*)();
void setInputWait(InputWait wait);

// Called at every look for input that must not block (the polls of a running
// search), before the pushed bytes are taken. A build whose engine runs on
// the page's only thread sets one that now and then yields to the event loop,
// so that a "stop" sent during a search reaches it. None by default; nullptr
// removes it.
using InputCheck = void (*)();
void setInputCheck(InputCheck check);
