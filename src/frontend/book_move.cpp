#include "frontend/book_move.h"

#include <string>

#include "book/book.h"
#include "frontend/options.h"
#include "frontend/fatal_errors.h"
#include "platform/platform.h"

// The book is asked for a search that ends by itself ("movetime" included),
// never for one that waits for "stop" or ponders. A changed "Book File"
// reopens the book first. A book move, which must be one of the search moves,
// is played without a search; a book that can no longer be read is closed with
// one "info string" line, and the search goes on without it; so does a "Book
// File" that names a directory.
Move bookMoveFor(const Board& board, const SearchLimits& limits) {
    if (limits.untilStop || limits.ponder || !optionBool(OptionId::OWN_BOOK)) return NO_MOVE;
    const std::string bookFile = optionString(OptionId::BOOK_FILE);
    if (openBookName() != bookFile) {
        if (!closeBook()) exitWithError("Failed to close book file");
        if (!openBook(bookFile)) exitWithError("Failed to open book file " + bookFile);
        // Said once for each such setting, not at every search that tries it again.
        static std::string reportedNotAFile;
        if (openingBook.notAFile && reportedNotAFile != bookFile)
            sendLine("info string Book File " + bookFile + " is not a file; no book is used");
        reportedNotAFile = openingBook.notAFile ? bookFile : "";
    }
    const BookProbe probe = probeBook(board, limits.searchMoves);
    if (probe.readFailed) sendLine("info string Could not read the book file " + bookFile + "; book closed");
    return probe.move;
}
