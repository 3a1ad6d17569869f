// The output of the browser build's streams backend: each line goes to the
// host's writer in one call, its bytes as the engine wrote them, and to the
// C library's standard output again once the writer is taken away.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/external_output.h"
#include "platform/platform.h"

namespace {

using namespace std::string_literals;

std::vector<std::pair<OutputStream, std::string>> written;

void recordWrite(OutputStream stream, std::string_view bytes) { written.emplace_back(stream, bytes); }

TEST(ExternalOutput, EachLineReachesTheHostsWriterWithItsBytesUnchanged) {
    const std::string oddBytes = "No such option: Foo\0bar \xfa\xff"s;
    setOutputWriter(recordWrite);
    sendLine(oddBytes);
    sendErrorLine("Could not open \xe9.bin");
    setOutputWriter(nullptr);
    const std::vector<std::pair<OutputStream, std::string>> expected = {
        {OutputStream::STANDARD_OUTPUT, oddBytes + "\n"},
        {OutputStream::STANDARD_ERROR, "Could not open \xe9.bin\n"}};
    EXPECT_EQ(written, expected);

    testing::internal::CaptureStdout();
    sendLine("readyok");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "readyok\n");
    EXPECT_EQ(written.size(), 2U);
}

}  // namespace
