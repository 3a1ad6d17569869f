// Sizing the transposition table from the "Hash" option at a search request.
#pragma once

// Resizes the table to the option's size (clamped to its declared range). When
// the machine cannot give that much memory the previous table stays in use and
// one "info string" line says so: a GUI setting never ends the process.
void applyHashOption();
