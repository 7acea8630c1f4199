// The main function of every test program: the tests run in a persisted state
// of the program's own (see TestProgramState).
#include "platform/gtest/TestProgramState.h"
#include "platform/gtest/WineGTest.h"

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TestProgramState state;
    if (!state.IsReady()) {
        std::fprintf(stderr, "The test program's own registry key and folders could not be made.\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
