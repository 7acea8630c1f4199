// The Unix side of the memory limit of the tests: kept apart from the Win32 headers.
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>

namespace {
struct rlimit gSaved;
bool gLimited = false;

// The process's data segment and private writable mappings now, in bytes.
unsigned long long DataInUse() {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    unsigned long long kb = 0;
    while (fgets(line, sizeof line, status))
        if (strncmp(line, "VmData:", 7) == 0)
            sscanf(line + 7, "%llu", &kb);
    fclose(status);
    return kb * 1024;
}
} // namespace

// Lets the process allocate about room bytes more, as on a machine that runs
// out of memory; false when the limit cannot be set.
bool LimitMemory(unsigned long long room) {
    unsigned long long used = DataInUse();
    if (used == 0 || getrlimit(RLIMIT_DATA, &gSaved) != 0)
        return false;
    struct rlimit limit = gSaved;
    limit.rlim_cur = used + room;
    gLimited = setrlimit(RLIMIT_DATA, &limit) == 0;
    return gLimited;
}

void RestoreMemory() {
    if (gLimited)
        setrlimit(RLIMIT_DATA, &gSaved);
    gLimited = false;
}
