#pragma once

#include "commonfilters/writers/CAsyncIo.h"
#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CBasePin.h"

class CAsyncFileReaderFilter;

// The reader's output pin: byte ranges of the file through IAsyncReader,
// for pull-mode parsers only.
class CAsyncReader : public CBasePin, public IAsyncReader {
public:
    CAsyncReader(HRESULT* phr, CAsyncFileReaderFilter* filter, CAsyncIo* io, CCritSec* lock);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT CompleteConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    // Both IPin's and IAsyncReader's: the engine's flush.
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP Connect(IPin* pin, const AM_MEDIA_TYPE* type) override;

    // IAsyncReader
    STDMETHODIMP RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* props,
                                  IMemAllocator** actual) override;
    STDMETHODIMP Request(IMediaSample* sample, DWORD_PTR user) override;
    STDMETHODIMP WaitForNext(DWORD timeout, IMediaSample** sample, DWORD_PTR* user) override;
    STDMETHODIMP SyncReadAligned(IMediaSample* sample) override;
    STDMETHODIMP SyncRead(LONGLONG position, LONG length, BYTE* buffer) override;
    STDMETHODIMP Length(LONGLONG* total, LONGLONG* available) override;

private:
    // The sample's byte range, cut at the end of the file.
    HRESULT RangeOf(IMediaSample* sample, LONGLONG& start, LONG& length);
    HRESULT TryAllocator(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props, IMemAllocator** actual);

    CAsyncFileReaderFilter* const mReader;
    CAsyncIo* const mIo;
    bool mQueriedForAsyncReader;
};

// A file source for pull-mode parsers: the file is read whole into memory
// at Load, and its output pin serves byte ranges from there.
class CAsyncFileReaderFilter : public CBaseFilter, public IFileSourceFilter {
public:
    CAsyncFileReaderFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CAsyncFileReaderFilter();
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;

    STDMETHODIMP Load(LPCOLESTR name, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* type) override;

    // Null until a file is loaded.
    const CMediaType* LoadedType() const { return mHasType ? &mType : nullptr; }

private:
    CCritSec mLock;
    CMemStream mStream;
    CAsyncIo mIo;
    CAsyncReader mPin;
    CMediaType mType;
    bool mHasType;
    LPWSTR mFileName;
};
