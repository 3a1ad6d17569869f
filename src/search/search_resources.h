// What the searches of one engine keep from one search to the next: the
// transposition table, the history of quiet moves and the thread pool. The
// front end creates one and hands it to every search it starts; tools and
// tests create their own. A search shares the table between its threads on
// purpose, through the pointer its SearchState gets from here; the history is
// the main thread's, each worker learns in one of its own.
#pragma once

#include "movegen/history.h"
#include "search/parallel/thread_pool.h"
#include "search/tt/tt.h"

struct SearchResources {
    TransTable transTable;
    HistoryTable history;
    // Last, so that its workers have ended before the tables they search with go.
    ThreadPool threads;
};
