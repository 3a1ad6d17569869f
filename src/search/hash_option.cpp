/*
 * Fits the transposition table to the clamped option and reports a refused size.
 */
#include "search/hash_option.h"

#include <string>

#include "frontend/options.h"
#include "frontend/platform.h"
#include "search/tt.h"

namespace {

constexpr uint64_t CLUSTERS_PER_MEGABYTE = (uint64_t{1} << 20) / sizeof(TransCluster);

}  // namespace

void applyHashOption() {
    const int wanted = clampHashMegabytes(optionInt("Hash"));
    if (transTable.tryResize(wanted)) return;
    // The kept size is worked out from the table's cluster count, since the option already holds
    // the refused one.
    sendLine("info string Could not allocate " + std::to_string(wanted) +
             " MB for the hash table; keeping " +
             std::to_string(transTable.clusterCount / CLUSTERS_PER_MEGABYTE) + " MB");
}
