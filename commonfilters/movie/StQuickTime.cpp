/*
 * A count under one lock lets the first object start the movie services and the last one stop
 * them.
 */
#include "commonfilters/movie/StQuickTime.h"

#include "platform/standins/MovieToolbox.h"

#include <mutex>

namespace {
std::mutex& UsersLock() {
    static std::mutex lock;
    return lock;
}
int gUsers = 0;
bool gStarted = false;
} // namespace

StQuickTime::StQuickTime() : mReady(false) {
    std::lock_guard<std::mutex> lock(UsersLock());
    if (gUsers++ == 0)
        gStarted = InitializeQTML(0) == noErr && EnterMovies() == noErr;
    // Later objects take over the first one's outcome; a failed start is tried again only after
    // the count has returned to zero.
    mReady = gStarted;
}

StQuickTime::~StQuickTime() {
    std::lock_guard<std::mutex> lock(UsersLock());
    if (--gUsers == 0 && gStarted) {
        ExitMovies();
        TerminateQTML();
        gStarted = false;
    }
}
