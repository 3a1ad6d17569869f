/*
 * Defines the search's global objects, constructed in this order and destroyed in reverse.
 */
#include "search/search_state.h"

#include "search/search_params.h"

SearchParameters searchParams;
SearchState searchState;
// Every record starts with id 0, the constructor's default.
WorkerThread workerThreads[MAX_THREADS];
std::mutex ioMutex;
std::ofstream searchLog;
