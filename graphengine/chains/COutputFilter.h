#pragma once

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CFilterPin.h"

// A renderer or a writer: the last filter of an output chain.
class COutputFilter : public CDirectShowFilter {
public:
    COutputFilter(CDirectShowGraph* graph, const char* name);
    ~COutputFilter() override;

    // The input pin, then the filter.
    void Release() override;
    // Called once the writer knows its streams and before they are connected.
    virtual bool ConfigureBeforeConnect() { return true; }
    virtual CFilterPin* GetVideoInPin() { return nullptr; }
    virtual CFilterPin* GetAudioInPin() { return nullptr; }
    virtual void SetFilePath(const char* path) { (void)path; }

    CFilterPin* GetInputPin() { return mInputPin; }

protected:
    CFilterPin* mInputPin;

private:
    COutputFilter(const COutputFilter&) = delete;
    COutputFilter& operator=(const COutputFilter&) = delete;
};
