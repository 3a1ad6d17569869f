// Measures the static evaluation: evaluations per second over a fixed set of
// middle-game positions with warm caches, and the share of that time spent in
// the material and pawn cache probes (a loop of the probes alone timed against
// the loop of full evaluations). The weights are built from the option
// defaults, as for a search, so king safety and space are counted.
//   kestrow-evalbench [rounds]
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"
#include "count_argument.h"
#include "eval/evaluate.h"
#include "eval/material.h"
#include "eval/pawns.h"
#include "eval/weights.h"
#include "platform/platform.h"
#include "frontend/search_settings.h"
#include "frontend/startup.h"

namespace {

constexpr const char* USAGE = "Usage: kestrow-evalbench [rounds]";
constexpr int DEFAULT_ROUNDS = 20000;
// Also bounds the digits parseCount accepts: eight here, so its running count stays below
// 100000000 and fits an int. A bound of ten digits would let that count overflow before it is
// compared.
constexpr int MAX_ROUNDS = 10000000;

// Each entry has the first four FEN fields, without move counters. The 20 positions make 400000
// evaluations at the default rounds; changing the set changes the checksum and makes speeds
// incomparable with earlier runs.
constexpr const char* POSITIONS[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ -",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPB2PP1/RNBQR1K1 w - -",
    "2kr3r/ppp2ppp/2n5/3q4/3P4/2P2N2/PP3PPP/R2QR1K1 b - -",
    "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - -",
    "rnbqkb1r/pp3ppp/4pn2/2pp4/3P4/2PBPN2/PP3PPP/RNBQK2R b KQkq -",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq -",
    "r2qkb1r/pp1n1ppp/2p1pn2/3p1b2/2PP4/1QN1PN2/PP3PPP/R1B1KB1R w KQkq -",
    "r1bqr1k1/pp1nbppp/2p2n2/3p2B1/3P4/2NBPN2/PPQ2PPP/R3K2R w KQ -",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB1QBPPP/2RR2K1 w - -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "rnbq1rk1/ppp1ppbp/3p1np1/8/2PPP3/2N2N2/PP2BPPP/R1BQK2R b KQ -",
    "r1bq1rk1/pp3ppp/2nbpn2/3p4/2PP4/P1N1PN2/1P3PPP/R1BQKB1R w KQ -",
    "3r1rk1/pp3ppp/2n1b3/q1pp4/8/P1PBPN2/2Q2PPP/R4RK1 w - -",
    "r1q2rk1/2p1bppp/2Pp4/p6b/Q1PNp3/4B3/PP1R1PPP/2K4R w - -",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - -",
    "r2q1rk1/1ppnbppp/p2p1nb1/3Pp3/2P1P1P1/2N2N1P/PPB1QP2/R1B2RK1 b - -",
    "r1bbk1nr/pp3p1p/2n5/1N4p1/2Np1B2/8/PPP2PPP/2KR1B1R w kq -",
    "2r3k1/1p1q1ppp/p2p4/3Pp3/1P2P3/P3QP2/6PP/2R3K1 w - -",
    "r2qkbnr/ppp1pppp/2n5/3p4/3P2b1/4PN2/PPP2PPP/RNBQKB1R w KQkq -",
};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds for the given rounds of full evaluations; the checksum keeps the
// work from being optimised away.
double timeEvaluations(const std::vector<Board>& boards, const EvalCaches& caches,
                       const EvalSettings& settings, int rounds, int64_t& checksum) {
    // One context serves the whole run and is built before the clock starts, so its construction
    // is not timed.
    EvalContext context;
    const Clock::time_point start = Clock::now();
    for (int round = 0; round < rounds; ++round)
        for (const Board& board : boards) checksum += evaluate(board, context, caches, settings);
    return secondsSince(start);
}

// Walks the boards in the same order and number of rounds as timeEvaluations, so the two times can
// be divided directly. One field of each probed entry goes into the checksum, which gives the
// probes a used result. The caches must already be allocated.
double timeCacheProbes(const std::vector<Board>& boards, const EvalCaches& caches, int rounds,
                       int64_t& checksum) {
    const Clock::time_point start = Clock::now();
    for (int round = 0; round < rounds; ++round) {
        for (const Board& board : boards) {
            checksum += probeMaterial(*caches.material, board)->imbalanceMg;
            checksum += probePawns(*caches.pawns, board)->structureMg;
        }
    }
    return secondsSince(start);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc >= 2 ? parseCount(argv[1], MAX_ROUNDS) : DEFAULT_ROUNDS;
    // parseCount answers 0 for text it rejects, so "0", "12x" and "10000001" all end here, as does
    // a second argument. Wrong usage exits with 2, failures further on with 1.
    if (argc > 2 || rounds == 0) {
        sendErrorLine(USAGE);
        return 2;
    }
    initEngineTables();
    EvalSettings settings;
    // One settings object serves all positions, so White counts as the root side even where Black
    // is to move.
    applyEvalTuning(settings, evalTuningFromOptions(EngineOptions()), WHITE);
    EvalCaches caches;
    if (CacheShortfall shortfall; !ensureEvalCaches(caches, shortfall)) {
        sendErrorLine(std::string("Failed to allocate the ") + shortfall.table + " cache");
        return 1;
    }

    // The boards are set up before any timing, which keeps FEN parsing out of the measured loops.
    std::vector<Board> boards;
    for (const char* fen : POSITIONS) {
        Board board;
        if (!board.setFromFen(fen)) {
            sendErrorLine(std::string("Invalid FEN: ") + fen);
            return 1;
        }
        boards.push_back(board);
    }

    // Runs through the warm-up and both timed loops, so it depends on the number of rounds:
    // compare checksums only between runs with equal rounds.
    int64_t checksum = 0;
    timeEvaluations(boards, caches, settings, 1, checksum);  // warms both caches
    const double evalSeconds = timeEvaluations(boards, caches, settings, rounds, checksum);
    const double probeSeconds = timeCacheProbes(boards, caches, rounds, checksum);

    // Multiplied as doubles for the division below; the cast back to an integer when printing
    // drops the decimals std::to_string would add.
    const double evaluations = static_cast<double>(rounds) * static_cast<double>(boards.size());
    const auto perSecond = static_cast<int64_t>(evaluations / evalSeconds);
    // Rounded to the nearest percent: 0.5 s of probes against 4 s of evaluations is 12.5, printed
    // as 13. The cost of looping over the boards is part of both times.
    const auto probeShare = static_cast<int>(std::lround(100.0 * probeSeconds / evalSeconds));
    sendLine(std::to_string(static_cast<int64_t>(evaluations)) + " evaluations, " +
             std::to_string(perSecond) + " evals/s, cache probes " + std::to_string(probeShare) +
             "% of evaluation time (checksum " + std::to_string(checksum) + ")");
    releaseEvalCaches(caches);
    return 0;
}
