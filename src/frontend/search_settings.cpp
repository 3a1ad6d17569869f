#include "frontend/search_settings.h"

#include <string>

#include "frontend/options.h"
#include "platform/platform.h"
#include "frontend/fatal_errors.h"
#include "search/tt.h"

namespace {

constexpr uint64_t CLUSTERS_PER_MEGABYTE = (uint64_t{1} << 20) / sizeof(TransCluster);

// Owned by the command loop; moves into the session object.
SessionEvaluation commandLoopEvaluation;

// Both halves of an extension option pair, [0] non-PV nodes, [1] PV nodes.
void readExtension(Depth (&extension)[2], OptionId pvOption, OptionId nonPvOption) {
    extension[1] = optionIntClamped(pvOption);
    extension[0] = optionIntClamped(nonPvOption);
}

}  // namespace

void applyHashOption() {
    const int wanted = clampHashMegabytes(optionInt(OptionId::HASH));
    if (transTable.tryResize(wanted)) return;
    sendLine("info string Could not allocate " + std::to_string(wanted) + " MB for the hash table; keeping " +
             std::to_string(transTable.clusterCount / CLUSTERS_PER_MEGABYTE) + " MB");
}

namespace {

// "Threads", or 1 in a build that cannot start threads.
int searchThreadCount() { return threadsAvailable() ? optionIntClamped(OptionId::THREADS) : 1; }

KingDangerShape kingDangerShape(const std::string& choice) {
    if (choice == "Quadratic") return KingDangerShape::QUADRATIC;
    if (choice == "Linear") return KingDangerShape::LINEAR;
    return KingDangerShape::OTHER;
}

}  // namespace

SearchParameters searchParametersFromOptions() {
    SearchParameters p;
    p.ponderTimeBonus = optionBool(OptionId::PONDER);
    p.multiPvCount = optionIntClamped(OptionId::MULTI_PV);
    readExtension(p.checkExtension, OptionId::CHECK_EXTENSION_PV, OptionId::CHECK_EXTENSION_NON_PV);
    readExtension(p.singleReplyExtension, OptionId::SINGLE_REPLY_EXTENSION_PV,
                  OptionId::SINGLE_REPLY_EXTENSION_NON_PV);
    readExtension(p.pawnPush7thExtension, OptionId::PAWN_PUSH_7TH_EXTENSION_PV,
                  OptionId::PAWN_PUSH_7TH_EXTENSION_NON_PV);
    readExtension(p.passedPawnExtension, OptionId::PASSED_PAWN_EXTENSION_PV,
                  OptionId::PASSED_PAWN_EXTENSION_NON_PV);
    readExtension(p.pawnEndgameExtension, OptionId::PAWN_ENDGAME_EXTENSION_PV,
                  OptionId::PAWN_ENDGAME_EXTENSION_NON_PV);
    readExtension(p.mateThreatExtension, OptionId::MATE_THREAT_EXTENSION_PV,
                  OptionId::MATE_THREAT_EXTENSION_NON_PV);
    p.fullDepthMovesPV = optionIntClamped(OptionId::FULL_DEPTH_MOVES_PV) + 1;
    p.fullDepthMovesNonPV = optionIntClamped(OptionId::FULL_DEPTH_MOVES_NON_PV) + 1;
    p.threatDepth = optionIntClamped(OptionId::THREAT_DEPTH) * ONE_PLY;
    p.selectiveDepth = optionIntClamped(OptionId::SELECTIVE_PLIES) * ONE_PLY;
    p.reportCurrLine = optionBool(OptionId::UCI_SHOW_CURR_LINE);
    p.searchLogEnabled = optionBool(OptionId::USE_SEARCH_LOG);
    p.searchLogFile = optionString(OptionId::SEARCH_LOG_FILENAME);
    p.useQuiescenceFutility = optionBool(OptionId::FUTILITY_PRUNING_QUIESCENCE);
    p.useMainFutility = optionBool(OptionId::FUTILITY_PRUNING_MAIN);
    p.futilityMargin0 = valueFromCentipawns(optionIntClamped(OptionId::FUTILITY_MARGIN_0));
    p.futilityMargin1 = valueFromCentipawns(optionIntClamped(OptionId::FUTILITY_MARGIN_1));
    p.futilityMargin2 = valueFromCentipawns(optionIntClamped(OptionId::FUTILITY_MARGIN_2));
    // The option's plies plus one ply, in depth units.
    p.razorDepth = (optionIntClamped(OptionId::MAXIMUM_RAZORING_DEPTH) + 1) * ONE_PLY;
    p.razorMargin = valueFromCentipawns(optionIntClamped(OptionId::RAZORING_MARGIN));
    p.razorApproxMargin = p.razorMargin / 4;
    p.minimumSplitDepth = optionIntClamped(OptionId::MINIMUM_SPLIT_DEPTH) * ONE_PLY;
    p.maxThreadsPerSplit = optionIntClamped(OptionId::MAX_THREADS_PER_SPLIT);
    p.threadCount = searchThreadCount();
    return p;
}

EvalTuning evalTuningFromOptions() {
    return {
        .mobilityMg = optionIntClamped(OptionId::MOBILITY_MG),
        .mobilityEg = optionIntClamped(OptionId::MOBILITY_EG),
        .pawnStructureMg = optionIntClamped(OptionId::PAWN_STRUCTURE_MG),
        .pawnStructureEg = optionIntClamped(OptionId::PAWN_STRUCTURE_EG),
        .passedPawnsMg = optionIntClamped(OptionId::PASSED_PAWNS_MG),
        .passedPawnsEg = optionIntClamped(OptionId::PASSED_PAWNS_EG),
        .space = optionIntClamped(OptionId::SPACE),
        .aggressiveness = optionIntClamped(OptionId::AGGRESSIVENESS),
        .cowardice = optionIntClamped(OptionId::COWARDICE),
        .curveShape = kingDangerShape(optionString(OptionId::KING_SAFETY_CURVE)),
        .curveCoefficient = optionIntClamped(OptionId::KING_SAFETY_COEFFICIENT),
        .curveXIntercept = optionIntClamped(OptionId::KING_SAFETY_X_INTERCEPT),
        .curveMaxSlope = optionIntClamped(OptionId::KING_SAFETY_MAX_SLOPE),
        .curveMaxValue = optionIntClamped(OptionId::KING_SAFETY_MAX_VALUE),
        .queenContactCheck = optionIntClamped(OptionId::QUEEN_CONTACT_CHECK_BONUS),
        .queenCheck = optionIntClamped(OptionId::QUEEN_CHECK_BONUS),
        .rookCheck = optionIntClamped(OptionId::ROOK_CHECK_BONUS),
        .bishopCheck = optionIntClamped(OptionId::BISHOP_CHECK_BONUS),
        .knightCheck = optionIntClamped(OptionId::KNIGHT_CHECK_BONUS),
        .discoveredCheck = optionIntClamped(OptionId::DISCOVERED_CHECK_BONUS),
        .mateThreat = optionIntClamped(OptionId::MATE_THREAT_BONUS),
        .chess960 = optionBool(OptionId::UCI_CHESS960),
    };
}

SessionEvaluation& sessionEvaluation() { return commandLoopEvaluation; }

const EvalSettings& applyEvalOptions(const Board& root) {
    EvalSettings& settings = commandLoopEvaluation.evalSettings;
    applyEvalTuning(settings, evalTuningFromOptions(), root.toMove);
    return settings;
}

void renewPieceSquareTables() {
    initPieceSquareTables(commandLoopEvaluation.pieceSquareTables, optionIntClamped(OptionId::RANDOMNESS));
}

void applyTableOptions() {
    applyHashOption();
    sizeThreadCachesOrExit(searchThreadCount());
}
