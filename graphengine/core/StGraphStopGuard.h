#pragma once

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <strmif.h>

#include <vector>

// Watches one stop of a graph for the platform's parsers (the GStreamer-based
// splitter, AVI splitter, MPEG-1 splitter and WAVE parser). A parser's stream
// thread goes to sleep after it has handed on the end of its stream; a stop
// that lands between that thread's last look at its state and its sleep wakes
// nobody, and the parser's stop then waits for the thread for ever. While the
// stop has not returned after kWakeUpWait and the filters the parser feeds have
// stopped, the guard seeks the parser: a seek wakes its stream threads under
// their lock, so they see the stop and end. Made before the stop, ended after.
class StGraphStopGuard {
public:
    enum : DWORD { kWakeUpWait = 1000 };

    explicit StGraphStopGuard(IFilterGraph* graph);
    ~StGraphStopGuard();

    StGraphStopGuard(const StGraphStopGuard&) = delete;
    StGraphStopGuard& operator=(const StGraphStopGuard&) = delete;

    // The platform's parsers the guard watches in its graph.
    int GetParserCount() const { return static_cast<int>(mParsers.size()); }
    // The wake-ups given in this process so far.
    static LONG GetWakeUps() { return sWakeUps; }
    static bool IsPlatformParser(IBaseFilter* filter);

private:
    struct SParser {
        IMediaSeeking* seeker = nullptr;
        std::vector<IBaseFilter*> downstream;
    };

    static DWORD WINAPI Watch(LPVOID guard);
    void WakeUpStoppedParsers();
    void AddParser(IBaseFilter* filter);

    std::vector<SParser> mParsers;
    HANDLE mDone;
    HANDLE mThread;
    static LONG sWakeUps;
};
