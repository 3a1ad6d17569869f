// Transposition table: a hash table of search results that outlives a search.
// Its owner shares one table between all the threads of a search on purpose,
// and gives it to the next search, which finds the moves of the last one there.
// Each 16-byte entry holds a key, a packed word (best move in bits 0-18, score
// kind in 20-21, generation in 23-31), a value and a depth; four entries form a
// 64-byte cluster, and the low bits of the position key pick the cluster.
// Replacement: a slot from an earlier search goes first, then the smallest
// depth, then the earlier slot. Threads probe and save without a lock: an entry
// is two relaxed atomic words, the data word and the key XOR-ed with the data
// word, so an entry whose words come from two different writes fails the key
// test and reads as a miss.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "board/board.h"
#include "board/types.h"
#include "platform/large_table.h"

// What a stored value means.
using ScoreKind = int;
constexpr ScoreKind SCORE_NO_BOUND = 0;  // lines written by storePv
constexpr ScoreKind SCORE_AT_MOST = 1;   // upper bound
constexpr ScoreKind SCORE_AT_LEAST = 2;  // lower bound
constexpr ScoreKind SCORE_EXACT = 3;

constexpr int DEFAULT_HASH_MB = 32;
constexpr int MIN_HASH_MB = 4;
constexpr int MAX_HASH_MB = 4096;

// The logical content of an entry, as one consistent reading.
struct TransRecord {
    Key key = 0;
    uint32_t packed = 0;  // move | kind << 20 | generation << 23
    int16_t value = 0;
    int16_t depth = 0;

    Move move() const { return static_cast<Move>(packed & 0x7FFFF); }
    ScoreKind kind() const { return static_cast<ScoreKind>((packed >> 20) & 3); }
    int generation() const { return static_cast<int>(packed >> 23); }
};

constexpr uint32_t packTransWord(Move move, ScoreKind kind, int generation) {
    return static_cast<uint32_t>(move) | static_cast<uint32_t>(kind) << 20 |
           static_cast<uint32_t>(generation) << 23;
}

struct TransEntry {
    // packed in bits 0-31, value in 32-47, depth in 48-63
    std::atomic<uint64_t> dataWord{0};
    // the key XOR-ed with dataWord
    std::atomic<uint64_t> keyWord{0};

    TransRecord load() const;
    void store(const TransRecord& record);

    Key key() const { return load().key; }
    uint32_t packed() const { return load().packed; }
    Value value() const { return load().value; }
    Depth depth() const { return load().depth; }
};

constexpr int CLUSTER_SIZE = 4;

struct alignas(64) TransCluster {
    TransEntry entries[CLUSTER_SIZE];
};

static_assert(std::atomic<uint64_t>::is_always_lock_free);
static_assert(sizeof(TransEntry) == 16);
static_assert(sizeof(TransCluster) == 64 && alignof(TransCluster) == 64);

// What a probe found; move is NO_MOVE and the rest meaningless on a miss.
struct TransHit {
    Move move = NO_MOVE;
    ScoreKind kind = SCORE_NO_BOUND;
    Value value = 0;
    Depth depth = 0;
};

// Largest power of two of 64-byte clusters that fits in mb megabytes, and 512
// for 0 or less; formed in 64 bits so that every size is honoured.
uint64_t clusterCountForMegabytes(int64_t mb);
// The "Hash" range the table accepts: 4 to 4096 megabytes.
int clampHashMegabytes(int mb);

struct TransTable;

// One thread's fresh writes not yet added to a table's shared count: each
// thread adds its writes in batches, so that the threads do not all write one
// cache line at every save. A batch counts for one table and one search; a
// search thread keeps its batch in its record.
struct FreshWriteBatch {
    const TransTable* table = nullptr;
    int generation = 0;
    uint32_t count = 0;
};

struct TransTable {
    uint32_t clusterCount = 0;
    LargeTablePtr<TransCluster> table;
    // counter of searches, wrapping from 255 to 0
    std::atomic<uint8_t> generation{0};
    // save calls since startNewSearch that wrote into a slot not holding the
    // same position. Each thread adds its writes in batches (FreshWriteBatch),
    // on a line apart from the fields every probe reads.
    alignas(64) std::atomic<uint32_t> freshWrites{0};

    // Sizes the table to mb megabytes (clamped to 4..4096); keeps the entries
    // when the cluster count does not change, otherwise gives a zeroed table.
    // On allocation failure the previous table stays and the result is false.
    bool tryResize(int mb);
    void clear();
    void startNewSearch();

    // `writes` is the calling thread's batch.
    void save(Key key, Value value, Depth depth, Move move, ScoreKind kind, FreshWriteBatch& writes);
    bool probe(Key key, TransHit& hit) const;
    void save(const Board& board, Value value, Depth depth, Move move, ScoreKind kind,
              FreshWriteBatch& writes) {
        save(board.positionKey, value, depth, move, kind, writes);
    }
    bool probe(const Board& board, TransHit& hit) const { return probe(board.positionKey, hit); }

    // Writes a line of moves ended by NO_MOVE, from the board's position on,
    // as no-bound entries so that the next iteration finds its moves first.
    void storePv(const Board& board, const Move* line, FreshWriteBatch& writes);

    // Expected share, in thousandths, of the entries touched by freshWrites
    // random writes, the calling thread's batch `own` included.
    int fullnessPermille(const FreshWriteBatch& own) const;

    TransCluster& clusterOf(Key key) const { return table[key & (clusterCount - 1)]; }
    // Starts loading the cluster of a position that is about to be probed, so
    // that the work before the probe overlaps the wait for memory.
    void prefetch(Key key) const { __builtin_prefetch(&clusterOf(key)); }
};
