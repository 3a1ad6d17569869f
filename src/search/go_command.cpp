/*
 * Parses the limits against rootBoard, then starts thinking on that same board.
 */
#include "frontend/command_loop.h"
#include "search/think.h"

void goCommand(TokenReader& reader) {
    const SearchLimits limits = parseGoCommand(reader, rootBoard);
    startThinking(rootBoard, limits);
}
