#include "frontend/book_move.h"

#include <string>

#include "frontend/fatal_errors.h"
#include "platform/platform.h"

// The book is asked for a search that ends by itself ("movetime" included),
// never for one that waits for "stop" or ponders. A changed "Book File"
// reopens the book first. A book move, which must be one of the search moves,
// is played without a search; a book that can no longer be read is closed with
// one "info string" line, and the search goes on without it; so does a "Book
// File" that names a directory.
Move bookMoveFor(EngineSession& session, const Board& board, const SearchLimits& limits) {
    if (limits.untilStop || limits.ponder || !session.options.flag(OptionId::OWN_BOOK)) return NO_MOVE;
    OpeningBook& book = session.book;
    const std::string bookFile = session.options.text(OptionId::BOOK_FILE);
    if (book.openName() != bookFile) {
        if (!book.close()) exitWithError("Failed to close book file");
        if (!book.open(bookFile)) exitWithError("Failed to open book file " + bookFile);
        // Said once for each such setting, not at every search that tries it again.
        std::string& reported = session.bookReportedNotAFile;
        if (book.nameIsNotAFile() && reported != bookFile)
            sendLine("info string Book File " + bookFile + " is not a file; no book is used");
        reported = book.nameIsNotAFile() ? bookFile : "";
    }
    const BookProbe probe = book.probe(board, limits.searchMoves);
    if (probe.readFailed) sendLine("info string Could not read the book file " + bookFile + "; book closed");
    return probe.move;
}
