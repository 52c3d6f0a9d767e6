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
constexpr int TT_EMPTY_VALUE = -15000;
constexpr int TT_EMPTY_DEPTH = -80;

extern const char* const HashTableName;  // "DefaultHashTable"

constexpr int64_t HASH_MB_MIN = 1;
constexpr int64_t HASH_MB_MAX = 4096;

// Mate scores are stored relative to the node and read back relative to the root; the same
// adjustment is applied in both directions.
inline int ttAdjustValue(int value, int ply) {
    if (value > 14899) return value - ply;
    if (value < -14899) return value + ply;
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

    // Sizes the table for sizeMb (clamped into 1..4096) and clears it; falls back to smaller
    // sizes, down to 1 MB, when the memory cannot be obtained.
    explicit TranspositionTable(int64_t sizeMb);
    virtual ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    void clear();

    TTCluster& clusterOf(Key key) { return clusters[(key >> 32) & mask]; }

    bool probe(Key key, TTEntry& out, int ply);
    // A move without squares keeps the slot's stored move and receives it back.
    void store(Key key, int value, int eval, int depth, int ply, int flags, Move& move);
    int hashFullPermille() const;
};

class EngineThread;

void createTranspositionTable(EngineThread& engine);
bool ttProbe(EngineThread& engine, Key key, TTEntry& entry, int ply);
void ttStore(EngineThread& engine, Key key, int value, int eval, int depth, int ply, int flags, Move& move);
int hashFullPermille(EngineThread& engine);
