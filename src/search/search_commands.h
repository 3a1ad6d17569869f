// The commands that reach a running search. The front end reads and parses
// the input; the search only asks what has arrived.
#pragma once

enum class SearchCommand { NONE, STOP, PONDERHIT, QUIT };

class SearchCommandSource {
public:
    // The next command that has arrived, or NONE at once when there is none.
    virtual SearchCommand poll() = 0;
    // Waits for the next command; the end of input gives QUIT.
    virtual SearchCommand wait() = 0;

protected:
    ~SearchCommandSource() = default;
};
