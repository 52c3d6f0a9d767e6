#include "search/tt.h"

#include <sys/mman.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const HashTableName = "DefaultHashTable";

namespace {

constexpr uint64_t CLUSTERS_PER_MB = (1024 * 1024) / sizeof(TTCluster);
static_assert(CLUSTERS_PER_MB == 8192, "one MB holds 8192 clusters");

int64_t clampSizeMb(int64_t sizeMb) {
    if (sizeMb < HASH_MB_MIN) return HASH_MB_MIN;
    if (sizeMb > HASH_MB_MAX) return HASH_MB_MAX;
    return sizeMb;
}

// Cluster memory straight from the system: page-aligned (so no cluster straddles more cache
// lines than it must) and zeroed, with no page touched until a search writes to it. Null when
// the memory cannot be had (including sizes a 32-bit address space cannot even express).
TTCluster* allocateClusters(uint64_t count) {
    static_assert(alignof(TTCluster) <= 4096, "pages keep the clusters aligned");
    if (count > SIZE_MAX / sizeof(TTCluster)) return nullptr;
    void* memory = mmap(nullptr, static_cast<size_t>(count) * sizeof(TTCluster), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : static_cast<TTCluster*>(memory);
}

}  // namespace

uint64_t TranspositionTable::clusterCountFor(int64_t requestedMb) {
    const uint64_t sizeMb = static_cast<uint64_t>(clampSizeMb(requestedMb));
    uint64_t powerOfTwo = 1;
    while (powerOfTwo * 2 <= sizeMb) powerOfTwo *= 2;
    return powerOfTwo * CLUSTERS_PER_MB;
}

TranspositionTable::TranspositionTable(int64_t requestedMb)
    : sizeMb(static_cast<uint64_t>(clampSizeMb(requestedMb))),
      name(HashTableName),
      clusterCount(0),
      mask(0),
      clusters(nullptr),
      stores(0),
      generation(0) {
    // Without memory for the size asked for, the engine plays on with a smaller table rather
    // than with none.
    uint64_t count = clusterCountFor(requestedMb);
    clusters = allocateClusters(count);
    while (clusters == nullptr && count > CLUSTERS_PER_MB) {
        count /= 2;
        clusters = allocateClusters(count);
    }
    if (clusters == nullptr) {
        std::fputs("Out of memory for the transposition table\n", stderr);
        std::exit(1);
    }
    clusterCount = count;
    mask = count - 1;
}

TranspositionTable::~TranspositionTable() { munmap(clusters, static_cast<size_t>(clusterCount) * sizeof(TTCluster)); }

void TranspositionTable::clear() {
    generation = 0;
    TTCluster empty;
    std::memset(&empty, 0, sizeof(empty));
    for (TTEntry& entry : empty.entries) entry = TT_EMPTY_ENTRY;
    for (uint64_t i = 0; i < clusterCount; ++i) clusters[i] = empty;
}

int TranspositionTable::hashFullPermille() const {
    const double perCluster = std::log(1.0 - 1.0 / static_cast<double>(clusterCount));
    const double filled = 1000.0 * (1.0 - std::exp(static_cast<double>(stores) * perCluster));
    return static_cast<int>(filled);
}
