/*
 * Translates option values into the structures that the search and the evaluation work from, and
 * sizes the memory they use. Numbers are brought into range as they are read, then stored as they
 * stand or converted: ply counts are multiplied into depth units and centipawn margins become
 * internal values. The functions ending in FromOptions only build and return a value, whereas the
 * apply functions change the settings or resources passed in. The search's thread count and the
 * size of the thread caches come from one helper, so they agree as long as the options do.
 */
#include "frontend/search_settings.h"

#include <string>

#include "frontend/options.h"
#include "platform/platform.h"
#include "frontend/fatal_errors.h"
#include "search/tt/tt.h"

namespace {

// Converts a table's cluster count back to whole megabytes for the refusal message; being based on
// sizeof, it follows a change to TransCluster.
constexpr uint64_t CLUSTERS_PER_MEGABYTE = (uint64_t{1} << 20) / sizeof(TransCluster);

// Both halves of an extension option pair, [0] non-PV nodes, [1] PV nodes.
void readExtension(const EngineOptions& options, Depth (&extension)[2], OptionId pvOption,
                   OptionId nonPvOption) {
    // The parameters name the PV option first while the array holds non-PV first, so exchanging a
    // caller's two arguments would compile and silently swap the node types. The values are stored
    // without multiplying by ONE_PLY.
    extension[1] = options.clampedInteger(pvOption);
    extension[0] = options.clampedInteger(nonPvOption);
}

}  // namespace

void applyHashOption(const EngineOptions& options, TransTable& transTable) {
    // The clamped figure is both the size requested and the size the message names, which can
    // differ from the number typed by the user.
    const int wanted = clampHashMegabytes(options.integer(OptionId::HASH));
    if (transTable.tryResize(wanted)) return;
    // The size kept is worked out from the table still in place, because the option already holds
    // the refused one.
    sendLine("info string Could not allocate " + std::to_string(wanted) + " MB for the hash table; keeping " +
             std::to_string(transTable.clusterCount / CLUSTERS_PER_MEGABYTE) + " MB");
}

namespace {

// "Threads", or 1 in a build that cannot start threads.
int searchThreadCount(const EngineOptions& options) {
    return threadsAvailable() ? options.clampedInteger(OptionId::THREADS) : 1;
}

// Compares the whole text, case included, so "linear" does not match "Linear" and ends up as OTHER
// like every unlisted choice.
KingDangerShape kingDangerShape(const std::string& choice) {
    if (choice == "Quadratic") return KingDangerShape::QUADRATIC;
    if (choice == "Linear") return KingDangerShape::LINEAR;
    return KingDangerShape::OTHER;
}

}  // namespace

SearchParameters searchParametersFromOptions(const EngineOptions& options) {
    SearchParameters p;
    p.ponderTimeBonus = options.flag(OptionId::PONDER);
    p.multiPvCount = options.clampedInteger(OptionId::MULTI_PV);
    readExtension(options, p.checkExtension, OptionId::CHECK_EXTENSION_PV, OptionId::CHECK_EXTENSION_NON_PV);
    readExtension(options, p.singleReplyExtension, OptionId::SINGLE_REPLY_EXTENSION_PV,
                  OptionId::SINGLE_REPLY_EXTENSION_NON_PV);
    readExtension(options, p.pawnPush7thExtension, OptionId::PAWN_PUSH_7TH_EXTENSION_PV,
                  OptionId::PAWN_PUSH_7TH_EXTENSION_NON_PV);
    readExtension(options, p.passedPawnExtension, OptionId::PASSED_PAWN_EXTENSION_PV,
                  OptionId::PASSED_PAWN_EXTENSION_NON_PV);
    readExtension(options, p.pawnEndgameExtension, OptionId::PAWN_ENDGAME_EXTENSION_PV,
                  OptionId::PAWN_ENDGAME_EXTENSION_NON_PV);
    readExtension(options, p.mateThreatExtension, OptionId::MATE_THREAT_EXTENSION_PV,
                  OptionId::MATE_THREAT_EXTENSION_NON_PV);
    // Stored one above the option, so a setting of 14 becomes 15; the non-PV count below is
    // treated the same way.
    p.fullDepthMovesPV = options.clampedInteger(OptionId::FULL_DEPTH_MOVES_PV) + 1;
    p.fullDepthMovesNonPV = options.clampedInteger(OptionId::FULL_DEPTH_MOVES_NON_PV) + 1;
    // Whole plies become depth units: a setting of 5 is stored as 5 * ONE_PLY, unlike the
    // extensions above, which are taken over unscaled.
    p.threatDepth = options.clampedInteger(OptionId::THREAT_DEPTH) * ONE_PLY;
    p.selectiveDepth = options.clampedInteger(OptionId::SELECTIVE_PLIES) * ONE_PLY;
    p.reportCurrLine = options.flag(OptionId::UCI_SHOW_CURR_LINE);
    p.searchLogEnabled = options.flag(OptionId::USE_SEARCH_LOG);
    p.searchLogFile = options.text(OptionId::SEARCH_LOG_FILENAME);
    p.useQuiescenceFutility = options.flag(OptionId::FUTILITY_PRUNING_QUIESCENCE);
    p.useMainFutility = options.flag(OptionId::FUTILITY_PRUNING_MAIN);
    // Margins are set in centipawns and need converting to the units that scores are kept in.
    p.futilityMargin0 = valueFromCentipawns(options.clampedInteger(OptionId::FUTILITY_MARGIN_0));
    p.futilityMargin1 = valueFromCentipawns(options.clampedInteger(OptionId::FUTILITY_MARGIN_1));
    p.futilityMargin2 = valueFromCentipawns(options.clampedInteger(OptionId::FUTILITY_MARGIN_2));
    // The option's plies plus one ply, in depth units.
    p.razorDepth = (options.clampedInteger(OptionId::MAXIMUM_RAZORING_DEPTH) + 1) * ONE_PLY;
    p.razorMargin = valueFromCentipawns(options.clampedInteger(OptionId::RAZORING_MARGIN));
    // A quarter of the margin converted just above, so it must follow that assignment and needs no
    // conversion of its own.
    p.razorApproxMargin = p.razorMargin / 4;
    p.minimumSplitDepth = options.clampedInteger(OptionId::MINIMUM_SPLIT_DEPTH) * ONE_PLY;
    p.maxThreadsPerSplit = options.clampedInteger(OptionId::MAX_THREADS_PER_SPLIT);
    // Goes through the helper instead of reading the option directly, so a build without threads
    // gets 1 even when "Threads" says 4.
    p.threadCount = searchThreadCount(options);
    return p;
}

EvalTuning evalTuningFromOptions(const EngineOptions& options) {
    // Designated initializers must follow the order in which EvalTuning declares its members, so a
    // new entry belongs at its declared place; a member left out here would take its default
    // without an error.
    return {
        .mobilityMg = options.clampedInteger(OptionId::MOBILITY_MG),
        .mobilityEg = options.clampedInteger(OptionId::MOBILITY_EG),
        .pawnStructureMg = options.clampedInteger(OptionId::PAWN_STRUCTURE_MG),
        .pawnStructureEg = options.clampedInteger(OptionId::PAWN_STRUCTURE_EG),
        .passedPawnsMg = options.clampedInteger(OptionId::PASSED_PAWNS_MG),
        .passedPawnsEg = options.clampedInteger(OptionId::PASSED_PAWNS_EG),
        .space = options.clampedInteger(OptionId::SPACE),
        .aggressiveness = options.clampedInteger(OptionId::AGGRESSIVENESS),
        .cowardice = options.clampedInteger(OptionId::COWARDICE),
        .curveShape = kingDangerShape(options.text(OptionId::KING_SAFETY_CURVE)),
        .curveCoefficient = options.clampedInteger(OptionId::KING_SAFETY_COEFFICIENT),
        .curveXIntercept = options.clampedInteger(OptionId::KING_SAFETY_X_INTERCEPT),
        .curveMaxSlope = options.clampedInteger(OptionId::KING_SAFETY_MAX_SLOPE),
        .curveMaxValue = options.clampedInteger(OptionId::KING_SAFETY_MAX_VALUE),
        .queenContactCheck = options.clampedInteger(OptionId::QUEEN_CONTACT_CHECK_BONUS),
        .queenCheck = options.clampedInteger(OptionId::QUEEN_CHECK_BONUS),
        .rookCheck = options.clampedInteger(OptionId::ROOK_CHECK_BONUS),
        .bishopCheck = options.clampedInteger(OptionId::BISHOP_CHECK_BONUS),
        .knightCheck = options.clampedInteger(OptionId::KNIGHT_CHECK_BONUS),
        .discoveredCheck = options.clampedInteger(OptionId::DISCOVERED_CHECK_BONUS),
        .mateThreat = options.clampedInteger(OptionId::MATE_THREAT_BONUS),
        .chess960 = options.flag(OptionId::UCI_CHESS960),
    };
}

void applyEvalOptions(const EngineOptions& options, const Board& root, EvalSettings& settings) {
    // The side to move is all that is taken from the root position.
    applyEvalTuning(settings, evalTuningFromOptions(options), root.toMove);
}

void applyTableOptions(const EngineOptions& options, SearchResources& resources) {
    // A refused table does not end the function: the caches below are still sized.
    applyHashOption(options, resources.transTable);
    sizeThreadCachesOrExit(resources.threads, searchThreadCount(options));
}
