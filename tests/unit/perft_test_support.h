// Perft tests run every case in both modes: the instance name joins the
// case's name and the mode, as in "Position3Legal", and reports print the mode by name.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "movegen/perft.h"

inline void PrintTo(PerftMode mode, std::ostream* out) {
    *out << (mode == PerftMode::Legal ? "Legal" : "Search");
}

inline auto bothPerftModes() { return testing::Values(PerftMode::Legal, PerftMode::Search); }

struct PerftCaseAndModeName {
    template <class Param>
    std::string operator()(const testing::TestParamInfo<Param>& info) const {
        const bool legal = std::get<1>(info.param) == PerftMode::Legal;
        return std::string(std::get<0>(info.param).name) + (legal ? "Legal" : "Search");
    }
};
