#pragma once

#include "commonfilters/video/tests/TestGraph.h"

#include <objidl.h>

#include <string>

// A file sink as the muxes expect one: each sample is written at the byte
// offset its start time gives, and the input pin's IStream takes headers.
// The file stays open until the writer is destroyed, so a header written
// when the graph stops (after its renderers) still lands in it.
class CTestFileWriter : public CBaseFilter, public IAMFilterMiscFlags {
public:
    explicit CTestFileWriter(const std::string& path);
    ~CTestFileWriter();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    void Close();

private:
    class CPin;
    CCritSec mLock;
    CPin* mPin;
};
