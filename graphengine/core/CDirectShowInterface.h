#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "mfcutils/app/CTimer.h"

class CDirectShowGraph;

// The base of playback controls: follows one graph's broadcasts and runs a
// fast timer while the graph has a seeker, so a control can show the position.
class CDirectShowInterface : public CListener {
public:
    enum : DWORD { kSeekerPeriod = 10 };

    CDirectShowInterface();
    // A copy follows no graph.
    CDirectShowInterface(const CDirectShowInterface& other);
    CDirectShowInterface& operator=(const CDirectShowInterface& other);
    ~CDirectShowInterface() override;

    void SetGraph(CDirectShowGraph* graph);
    CDirectShowGraph* GetGraph() const { return mGraph; }
    bool IsSeekerEnabled() const { return mTimer.IsActive(); }

    bool ListenToMessage(LONG message, void* p, void* q) override;
    virtual void EnableSeeker(bool enable);
    virtual void ReflectState();
    virtual void ReflectSeeker();

protected:
    CDirectShowGraph* mGraph;
    CTimer mTimer;
};
