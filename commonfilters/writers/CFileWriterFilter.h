#pragma once

#include "commonfilters/writers/CUntimedRendererFilter.h"

// The untimed renderer with a file: the bytes of every sample are appended
// to one file, created anew by the first sample after a stop.
class CFileWriterFilter : public CUntimedRendererFilter, public IFileSinkFilter {
public:
    CFileWriterFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CFileWriterFilter();

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IFileSinkFilter
    STDMETHODIMP SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* type) override;

    STDMETHODIMP Stop() override;
    HRESULT Receive(IMediaSample* sample) override;

private:
    void CloseFile();

    CCritSec mFileLock;
    char mFileName[MAX_PATH];
    HANDLE mFile;
};
