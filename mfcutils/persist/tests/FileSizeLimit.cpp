// The Unix side of the test support: kept apart from the Win32 headers.
#include <signal.h>
#include <sys/resource.h>

namespace {
struct rlimit gSaved;
}

void LimitFileSize(unsigned long bytes) {
    getrlimit(RLIMIT_FSIZE, &gSaved);
    signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead of ending the process
    struct rlimit limit = gSaved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

void RestoreFileSize() { setrlimit(RLIMIT_FSIZE, &gSaved); }
