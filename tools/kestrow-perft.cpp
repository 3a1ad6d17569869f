// Counts the leaf positions below a position, either with the full legal move
// list at every node or through the move sorter as the search walks the tree:
//   kestrow-perft [--divide] [--mode legal|search] <depth> [FEN]
// The start position is used when no FEN is given; its fields may be passed as
// one argument or as several.
#include <cstdint>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/notation.h"
#include "count_argument.h"
#include "platform/platform.h"
#include "frontend/startup.h"
#include "movegen/perft.h"

namespace {

constexpr const char* USAGE = "Usage: kestrow-perft [--divide] [--mode legal|search] <depth> [FEN]";
// Far beyond any depth that finishes, and well inside the board's key trail.
constexpr int MAX_DEPTH = 32;

struct PerftRequest {
    bool divide = false;
    PerftMode mode = PerftMode::Legal;
    int depth = 0;
    std::string fen = START_FEN;
};

bool parseArguments(int argc, char* argv[], PerftRequest& request) {
    int i = 1;
    for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
        const std::string_view option = argv[i];
        if (option == "--divide") {
            request.divide = true;
        } else if (option == "--mode" && i + 1 < argc) {
            const std::string_view mode = argv[++i];
            if (mode == "legal")
                request.mode = PerftMode::Legal;
            else if (mode == "search")
                request.mode = PerftMode::Search;
            else
                return false;
        } else {
            return false;
        }
    }
    if (i >= argc) return false;
    request.depth = parseCount(argv[i++], MAX_DEPTH);
    if (request.depth == 0) return false;
    if (i < argc) {
        request.fen = argv[i++];
        for (; i < argc; ++i) request.fen += std::string(" ") + argv[i];
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    PerftRequest request;
    if (!parseArguments(argc, argv, request)) {
        sendErrorLine(USAGE);
        return 2;
    }
    initEngineTables();

    Board board;
    if (!board.setFromFen(request.fen)) {
        sendErrorLine("Invalid FEN: " + request.fen);
        return 1;
    }

    const int32_t start = nowMs();
    uint64_t nodes = 0;
    if (request.divide) {
        for (const RootMoveCount& root : perftDivide(board, request.depth, request.mode)) {
            sendLine(moveToUci(root.move, /*chess960Castling=*/false) + ": " + std::to_string(root.nodes));
            nodes += root.nodes;
        }
    } else {
        nodes = perft(board, request.depth, request.mode);
    }
    const int32_t elapsed = nowMs() - start;

    const uint64_t nodesPerSecond = nodes * 1000 / static_cast<uint64_t>(elapsed > 0 ? elapsed : 1);
    sendLine(std::to_string(nodes) + " nodes " + std::to_string(elapsed) + " ms " +
             std::to_string(nodesPerSecond) + " nps");
    return 0;
}
