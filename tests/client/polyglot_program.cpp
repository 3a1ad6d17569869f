/*
 * Tries the PATH folders in order, then /usr/games, and returns the first executable polyglot;
 * empty entries are skipped, and an unset PATH leaves only /usr/games.
 */
#include "polyglot_program.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

std::string polyglotPath() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(std::string(path ? path : "") + ":/usr/games");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) continue;
        std::string candidate = folder + "/polyglot";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}
