#pragma once

#include "basicutils/framework/CObjectController.h"

class CEntryField;

// The key-frame interval and the latency of a video track, through two
// entry fields. It sets no defaults.
class CVideoKeyFrameController : public CObjectController2 {
public:
    CVideoKeyFrameController();
    ~CVideoKeyFrameController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    const char* GetText() override;

    void SetControls(CEntryField* keyFrameField, CEntryField* latencyField);
    void ReflectKeyFrame();
    void ReflectLatency();
    void EnterKeyFrame();
    void EnterLatency();

private:
    CEntryField* mKeyFrameField;
    CEntryField* mLatencyField;
};
