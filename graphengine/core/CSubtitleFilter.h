#pragma once

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CFilterPin.h"

// An outside subtitle renderer: pictures on "Video" (or "XForm In"), the
// subtitle stream on "Input" (or "Subtitle"), the painted pictures out.
class CSubtitleFilter : public CDirectShowFilter {
public:
    CSubtitleFilter(CDirectShowGraph* graph, const char* name);
    ~CSubtitleFilter() override;

    bool Create() override;
    void Release() override;
    CFilterPin* GetVideoPin() const { return mVideoPin; }
    CFilterPin* GetInputPin() const { return mInputPin; }
    CFilterPin* GetOutputPin() const { return mOutputPin; }

private:
    CSubtitleFilter(const CSubtitleFilter&) = delete;
    CSubtitleFilter& operator=(const CSubtitleFilter&) = delete;

    CFilterPin* mVideoPin;
    CFilterPin* mInputPin;
    CFilterPin* mOutputPin;
};
