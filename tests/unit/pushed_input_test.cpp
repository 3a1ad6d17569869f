/*
 * Checks that pushed bytes are handed over in order, appended to the caller's string, and that
 * take() returns false once the end is marked while still delivering the last bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/pushed_input.h"

namespace {

TEST(PushedInput, TakesWhatArrivedThenTheEnd) {
    PushedInput input;
    std::string taken;
    EXPECT_FALSE(input.arrived());
    // True with nothing taken means that the input is still open.
    EXPECT_TRUE(input.take(taken));
    input.push("go");
    input.push(" depth 1\n");
    EXPECT_TRUE(input.arrived());
    EXPECT_TRUE(input.take(taken));
    EXPECT_EQ(taken, "go depth 1\n");
    EXPECT_FALSE(input.arrived());
    input.push("quit");
    input.end();
    EXPECT_FALSE(input.take(taken));
    EXPECT_EQ(taken, "go depth 1\nquit");
    // Once the end is marked, arrived() holds even with nothing left to take.
    EXPECT_TRUE(input.arrived());
}

TEST(PushedInput, AWaitingReaderWakesForBytesFromAnotherThread) {
    PushedInput input;
    std::thread pusher([&input] { input.push("stop\n"); });
    // The push may come before or during this wait; the reader must get the bytes either way.
    input.waitUntilArrived();
    std::string taken;
    EXPECT_TRUE(input.take(taken));
    pusher.join();
    EXPECT_EQ(taken, "stop\n");
}

}  // namespace
