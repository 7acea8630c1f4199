// A test program that misbehaves on request, for the test of the test runner
// (scripts/run-test.sh): QV_RUNNER_PROBE names how it ends. Without it every
// case is skipped.
#include "platform/gtest/WineGTest.h"

#include <csignal>
#include <cstdio>
#include <string>

namespace {

std::string Mode() {
    char mode[32] = "";
    GetEnvironmentVariableA("QV_RUNNER_PROBE", mode, sizeof mode);
    return mode;
}

} // namespace

TEST(RunnerProbe, EndsBeforeTheOneThatMisbehaves) {
    if (Mode().empty())
        GTEST_SKIP();
    std::printf("the first case ran\n");
}

TEST(RunnerProbe, MisbehavesAfterPrinting) {
    const std::string mode = Mode();
    if (mode.empty())
        GTEST_SKIP();
    std::printf("printed before the end\n");
    if (mode == "hang")
        Sleep(INFINITE);
    else if (mode == "exit")
        ExitProcess(7);
    else if (mode == "signal")
        std::raise(SIGKILL);
}
