#pragma once

#include "platform/dshowbase/CSource.h"

// The output of a filter whose inputs feed it: FillBuffer's S_FALSE means
// nothing is there yet, and the stream ends only once HasEnded says the
// inputs have ended. The worker answers every command until a stop.
class CFedSourceStream : public CSourceStream {
public:
    CFedSourceStream(LPCTSTR objectName, HRESULT* phr, CSource* filter, LPCWSTR pinName)
        : CSourceStream(objectName, phr, filter, pinName) {}

protected:
    virtual bool HasEnded() = 0;
    // After the worker's stop.
    virtual void OnStopped() {}

    HRESULT DoBufferProcessingLoop() override;
};
