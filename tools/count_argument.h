// Reading a count from a tool's command line.
#pragma once

#include <cstddef>
#include <string_view>

// A decimal count 1..most, written in at most as many digits as `most` has,
// or 0 when the text is not one.
inline int parseCount(std::string_view text, int most) {
    std::size_t digitsAllowed = 1;
    for (int rest = most; rest >= 10; rest /= 10) ++digitsAllowed;
    if (text.empty() || text.size() > digitsAllowed) return 0;
    int count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        count = count * 10 + (c - '0');
    }
    return count <= most ? count : 0;
}
