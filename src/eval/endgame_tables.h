// Tables of the endgame evaluators: how strongly the weaker king is driven
// to the edge or to a mating corner, and how much the kings' closeness and
// a knight's separation from its king are worth.
#pragma once

#include "board/types.h"

// [square]: the nearer to an edge or corner, the larger.
// clang-format off
constexpr Value EDGE_PUSH[64] = {
    100, 90, 80, 70, 70, 80, 90, 100,
    90,  70, 60, 50, 50, 60, 70, 90,
    80,  60, 40, 30, 30, 40, 60, 80,
    70,  50, 30, 20, 20, 30, 50, 70,
    70,  50, 30, 20, 20, 30, 50, 70,
    80,  60, 40, 30, 30, 40, 60, 80,
    90,  70, 60, 50, 50, 60, 70, 90,
    100, 90, 80, 70, 70, 80, 90, 100};
// clang-format on

// [square]: drives the king to a1 or h8, the corners a dark-squared bishop covers.
// clang-format off
constexpr Value BN_CORNER[64] = {
    200, 190, 180, 170, 160, 150, 140, 130,
    190, 180, 170, 160, 150, 140, 130, 140,
    180, 170, 155, 140, 140, 125, 140, 150,
    170, 160, 140, 120, 110, 140, 150, 160,
    160, 150, 140, 110, 120, 140, 160, 170,
    150, 140, 125, 140, 140, 155, 170, 180,
    140, 130, 140, 150, 160, 170, 180, 190,
    130, 140, 150, 160, 170, 180, 190, 200};
// clang-format on

// [distance between the kings]
constexpr Value KING_PROXIMITY[8] = {0, 0, 100, 80, 60, 40, 20, 10};

// [distance between the weaker king and its knight]
constexpr Value KNIGHT_SEPARATION[8] = {0, 0, 4, 10, 20, 32, 48, 70};
