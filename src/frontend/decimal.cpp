/*
 * Both readers share strtol; the second keeps only the low 32 bits.
 */
#include "frontend/decimal.h"

#include <cstdlib>

long readDecimal(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

int32_t readDecimalWrapped(const std::string& text) {
    return static_cast<int32_t>(static_cast<uint32_t>(readDecimal(text)));
}
