#pragma once

// While one of these exists the movie services are started; the last one to
// go stops them.
class StQuickTime {
public:
    StQuickTime();
    ~StQuickTime();
    StQuickTime(const StQuickTime&) = delete;
    StQuickTime& operator=(const StQuickTime&) = delete;
    bool IsReady() const { return mReady; }

private:
    bool mReady;
};
