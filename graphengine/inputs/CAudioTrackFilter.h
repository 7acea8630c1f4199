#pragma once

#include "graphengine/chains/CMultiOutputFilter.h"

// The reader of one audio CD track: by drive (adapter, SCSI id, track) or,
// with no adapter (255), by the track's file path.
class CAudioTrackFilter : public CSourceFilter {
public:
    enum : BYTE { kNoAdapter = 255 };

    CAudioTrackFilter(CDirectShowGraph* graph, const char* name);
    ~CAudioTrackFilter() override;

    bool Create() override;
    void SetFilePath(const char* path) override { mFilePath = path ? path : ""; }
    void SetAdapterId(BYTE id) { mAdapterId = id; }
    void SetScsiId(BYTE id) { mScsiId = id; }
    void SetTrackNumber(BYTE track) { mTrackNumber = track; }

private:
    CString mFilePath;
    BYTE mAdapterId;
    BYTE mScsiId;
    BYTE mTrackNumber;
};
