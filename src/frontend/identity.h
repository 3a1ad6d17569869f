// The engine's name and version as shown in the banner and in "id name".
#pragma once

#include <string>
#include <string_view>

constexpr const char* ENGINE_VERSION = "2.2.1";
constexpr const char* ENGINE_AUTHOR = "Valdrun";

// "Talvik <version>", or "Talvik YYMMDD" from a compiler build date such as
// "Mar  5 2010" when the version is empty.
std::string identityFor(std::string_view version, std::string_view buildDate);
std::string identityString();
