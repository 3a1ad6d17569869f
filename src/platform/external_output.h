// Standard output and error handed to a host, for builds whose host takes
// the engine's output itself (the browser build, configured with
// -DKESTROW_STREAMS=external): each line reaches the host in one call, as
// the bytes the engine wrote, newline included. Without a writer, output
// goes to the C library's standard streams, which the host's runtime forwards.
#pragma once

#include <string_view>

#include "platform/byte_source.h"

// Called from any thread that writes, one call at a time.
using OutputWriter = void (*)(OutputStream stream, std::string_view bytes);
// Passing nullptr restores the C library's streams.
void setOutputWriter(OutputWriter writer);
