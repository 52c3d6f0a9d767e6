// Transposition table: clusters of five 16-byte entries in 128 bytes, addressed by the upper
// half of the position key, which also serves as the entry's lock.
#pragma once

#include <cstdint>
#include <string>

#include "board/types.h"

enum : int { TT_LOWER = 1, TT_UPPER = 2, TT_EXACT = 4, TT_NULL_MOVE = 8, TT_EVAL = 16 };

struct TTEntry {
    uint32_t lock;
    int16_t value;
    int16_t eval;
    int16_t depth;
    uint8_t flags;
    uint8_t from;
    uint8_t to;
    uint8_t promotion;
    uint16_t generation;
};
static_assert(sizeof(TTEntry) == 16, "a table entry is 16 bytes");

constexpr int TT_CLUSTER_SIZE = 5;

struct alignas(128) TTCluster {
    TTEntry entries[TT_CLUSTER_SIZE];
};
static_assert(sizeof(TTCluster) == 128, "a cluster is 128 bytes");

// The empty entry's fields; also what a probe that misses hands back.
constexpr int TT_EMPTY_VALUE = -MATE_SCORE;
constexpr int TT_EMPTY_DEPTH = -80;
constexpr TTEntry TT_EMPTY_ENTRY = {0, TT_EMPTY_VALUE, TT_EMPTY_VALUE, TT_EMPTY_DEPTH, 0, NO_SQUARE, NO_SQUARE, NO_PIECE, 0};

// A table is built on memory the system hands over zeroed, without a clearing pass, so a slot
// not written since holds zero bytes and stands for the empty entry. Only two readers can meet
// one: a key whose lock is 0, which matches it, and a store taking it as a free slot, which reads
// its move. No written slot has both squares 0, since no move goes from a1 to a1.
inline bool ttUnwritten(const TTEntry& entry) { return (entry.from | entry.to) == 0; }

extern const char* const HashTableName;  // "DefaultHashTable"

constexpr int64_t HASH_MB_MIN = 1;
constexpr int64_t HASH_MB_MAX = 4096;

// Mate scores are stored relative to the node and read back relative to the root; the same
// adjustment is applied in both directions.
inline int ttAdjustValue(int value, int ply) {
    if (value > MATE_BOUND) return value - ply;
    if (value < -MATE_BOUND) return value + ply;
    return value;
}

class TranspositionTable {
public:
    uint64_t sizeMb;
    std::string name;
    uint64_t clusterCount;
    uint64_t mask;
    TTCluster* clusters;
    uint64_t stores;
    uint16_t generation;

    // Sizes the table for sizeMb (clamped into 1..4096) on fresh zeroed memory, which reads as
    // a cleared table; falls back to smaller sizes, down to 1 MB, when the memory cannot be
    // obtained.
    explicit TranspositionTable(int64_t sizeMb);

    // Clusters of a table asked for with sizeMb MB: the largest power of two of MB not above
    // the clamped size, 8192 clusters per MB.
    static uint64_t clusterCountFor(int64_t sizeMb);
    virtual ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    void clear();

    TTCluster& clusterOf(Key key) { return clusters[(key >> 32) & mask]; }

    // The entry whose lock matches the key, or null. The value is as stored, relative to the node.
    const TTEntry* find(Key key) const;
    // Copies the key's entry with its value made relative to the root; a miss hands back the
    // empty entry's fields and false.
    bool probe(Key key, TTEntry& out, int ply);
    // A move without squares keeps the slot's stored move and receives it back.
    void store(Key key, int value, int eval, int depth, int ply, int flags, Move& move);
    int hashFullPermille() const;
};

// Find, probe and store run at every search node: kept here so that they inline.

inline const TTEntry* TranspositionTable::find(Key key) const {
    const uint32_t lock = static_cast<uint32_t>(key >> 32);
    const TTEntry* entries = clusters[(key >> 32) & mask].entries;
    for (int i = 0; i < TT_CLUSTER_SIZE; ++i) {
        if (entries[i].lock == lock) return lock == 0 && ttUnwritten(entries[i]) ? &TT_EMPTY_ENTRY : &entries[i];
    }
    return nullptr;
}

inline bool TranspositionTable::probe(Key key, TTEntry& out, int ply) {
    if (const TTEntry* entry = find(key)) {
        out = *entry;
        out.value = static_cast<int16_t>(ttAdjustValue(out.value, ply));
        return true;
    }
    out.value = TT_EMPTY_VALUE;
    out.eval = TT_EMPTY_VALUE;
    out.depth = TT_EMPTY_DEPTH;
    out.flags = 0;
    out.from = NO_SQUARE;
    out.to = NO_SQUARE;
    out.promotion = NO_PIECE;
    out.generation = 0;
    return false;
}

inline void TranspositionTable::store(Key key, int value, int eval, int depth, int ply, int flags, Move& move) {
    const uint32_t lock = static_cast<uint32_t>(key >> 32);
    TTEntry* entries = clusterOf(key).entries;
    TTEntry* slot = nullptr;
    for (int i = 0; i < TT_CLUSTER_SIZE; ++i) {
        if (entries[i].lock == 0 || entries[i].lock == lock) {
            slot = &entries[i];
            if (!hasSquares(move)) {
                const TTEntry& kept = ttUnwritten(*slot) ? TT_EMPTY_ENTRY : *slot;
                move.from = kept.from;
                move.to = kept.to;
                move.promotion = kept.promotion;
                move.score = 0;
                move.moveClass = MC_HASH_MOVE;
            }
            break;
        }
    }
    if (slot == nullptr) {
        // Prefer an entry of an earlier search, then the shallowest, then the earliest slot.
        slot = &entries[0];
        for (int i = 1; i < TT_CLUSTER_SIZE; ++i) {
            TTEntry* candidate = &entries[i];
            const bool candidateCurrent = candidate->generation == generation;
            const bool victimCurrent = slot->generation == generation;
            if (candidateCurrent != victimCurrent) {
                if (victimCurrent) slot = candidate;
            } else if (slot->depth > candidate->depth) {
                slot = candidate;
            }
        }
    }
    slot->lock = lock;
    slot->value = static_cast<int16_t>(ttAdjustValue(value, ply));
    slot->eval = static_cast<int16_t>(eval);
    slot->depth = static_cast<int16_t>(depth);
    slot->generation = generation;
    slot->flags = static_cast<uint8_t>(flags);
    slot->from = static_cast<uint8_t>(move.from);
    slot->to = static_cast<uint8_t>(move.to);
    slot->promotion = static_cast<uint8_t>(move.promotion);
    ++stores;
}
