// One evaluation cache per search thread, kept in a fixed array of pointers
// [thread]: the material and the pawn caches are made, kept and deleted alike.
#pragma once

#include <cstdlib>
#include <new>
#include <string>

#include "frontend/platform.h"

// Makes the caches of threads 0..wanted-1 that are missing and deletes those of
// the other threads; a kept cache keeps its contents. A new cache starts as zero
// bytes. Without the memory for one, the process reports what it could not
// allocate ("... bytes for <tableName> hash table.") and ends.
template <typename Cache, int ThreadLimit>
void keepCachesForThreads(Cache* (&caches)[ThreadLimit], int wanted, const char* tableName) {
    for (int thread = 0; thread < ThreadLimit; ++thread) {
        if (thread >= wanted) {
            delete caches[thread];
            caches[thread] = nullptr;
        } else if (!caches[thread]) {
            caches[thread] = new (std::nothrow) Cache();  // value-initialised: all zero
            if (!caches[thread]) {
                sendErrorLine("Failed to allocate " + std::to_string(sizeof(Cache::entries)) +
                              " bytes for " + tableName + " hash table.");
                std::exit(1);
            }
        }
    }
}
