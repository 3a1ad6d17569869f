#include "search/book_move.h"

#include <string>

#include "board/notation.h"
#include "book/book.h"
#include "frontend/options.h"
#include "frontend/platform.h"

// The book is asked only for a search that ends by itself. A changed
// "Book File" reopens the book first; a book move is played without a search.
Move playBookMove(const Board& board, const SearchLimits& limits) {
    if (limits.infinite || limits.ponder || !optionBool(OptionId::OWN_BOOK)) return NO_MOVE;
    const std::string bookFile = optionString(OptionId::BOOK_FILE);
    if (openBookName() != bookFile) {
        closeBook();
        openBook(bookFile);
    }
    const Move move = probeBook(board);
    if (move != NO_MOVE) sendLine("bestmove " + moveToUci(move));
    return move;
}
