// Numbers typed by a user or sent by an interface, read the way the C library
// reads them: leading blanks, an optional sign, digits up to the first
// non-digit; no digits give 0.
#pragma once

#include <cstdint>
#include <string>

// Saturated at the range of long.
long readDecimal(const std::string& text);

// Wrapped to 32 bits, as the protocol's numbers and the options' values are.
int32_t readDecimalWrapped(const std::string& text);
