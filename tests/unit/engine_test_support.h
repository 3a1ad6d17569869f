// The one start-up of the engine's tables for the tests. Every fixture that
// needs tables builds on EngineTablesTest, whose suite set-up runs
// initEngineTables: the tables are built once per process, in the engine's
// order, so the Zobrist keys are those drawn right after the fixed seeding.
#pragma once

#include <gtest/gtest.h>

#include "frontend/startup.h"

class EngineTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initEngineTables(); }
};
