// The main function of every test program: the tests run in a persisted state
// of the program's own (see TestProgramState).
#include "platform/gtest/TestProgramState.h"
#include "platform/gtest/WineGTest.h"

#include <cstdio>
#include <exception>

namespace {

// Under Wine a program whose main thread dies of an uncaught exception or a
// fault can linger with its other threads and hold ctest until the time-out:
// such a program reports why and ends at once, every thread with it.
void EndAtOnce(const char* why) {
    std::fprintf(stderr, "\nThe test program ends: %s\n", why);
    std::fflush(stderr);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
}

void OnTerminate() {
    const char* what = "std::terminate";
    try {
        if (std::exception_ptr current = std::current_exception())
            std::rethrow_exception(current);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an exception of unknown type";
    }
    EndAtOnce(what);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info) {
    char text[96];
    std::snprintf(text, sizeof text, "exception %08lX at %p",
                  static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
                  info->ExceptionRecord->ExceptionAddress);
    EndAtOnce(text);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

int main(int argc, char** argv) {
    // Line by line into the runner's file: a program stopped at its time limit
    // or killed still shows everything it printed.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::set_terminate(OnTerminate);
    SetUnhandledExceptionFilter(OnUnhandledException);
    ::testing::InitGoogleTest(&argc, argv);
    TestProgramState state;
    if (!state.IsReady()) {
        std::fprintf(stderr, "The test program's own registry key and folders could not be made.\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
