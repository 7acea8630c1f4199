#pragma once

#include "commonfilters/bases/CSmartRenderedFilter.h"
#include "contracts/FilterInterfaces.h"
#include "devicefilters/CEncoderQueue.h"
#include "platform/dshowbase/DShowBase.h"

#include <atomic>

class CMediaExportFilter;

// An input of the export filter: every sample goes to the filter's writer
// from the pin's encoding thread, and the pin remembers the stream time it has
// reached. What the pin accepted is written before the end of the stream, a
// flush or a stop goes on. The first write that fails aborts the graph with
// the writer's code; the samples after it are refused.
class CffExportInputPin : public CSmartRenderedPin, public IPassTime, private CEncoderQueue::CWriter {
public:
    CffExportInputPin(LPCTSTR objectName, CMediaExportFilter* filter, CCritSec* lock, HRESULT* result,
                      LPCWSTR name);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT SetMediaType(const CMediaType* type) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Waits until every accepted sample is written; false when one failed.
    bool Drain();
    // Ends the encoding thread, dropping what it still holds.
    void StopEncoding() { mQueue.Stop(); }

    // Read by the engine's progress monitor on its own thread.
    STDMETHODIMP GetPassTime(double* seconds) override;

    virtual void ApplyFormat(const CMediaType& type) = 0;
    virtual bool WriteSample(const BYTE* data, DWORD size, double start, double duration) = 0;

protected:
    CMediaExportFilter* const mFilter;
    std::atomic<double> mPassTime;

private:
    bool WriteQueued(const BYTE* data, DWORD size, double start, double duration) override;

    CEncoderQueue mQueue;
};

// "Video In": I420 or IYUV pictures of the size and rate the writer encodes.
class CffExportVideoPin : public CffExportInputPin {
public:
    CffExportVideoPin(CMediaExportFilter* filter, CCritSec* lock, HRESULT* result);

    HRESULT CheckMediaType(const CMediaType* type) override;
    void ApplyFormat(const CMediaType& type) override;
    bool WriteSample(const BYTE* data, DWORD size, double start, double duration) override;
};

// "Audio In": 16-bit PCM at one of the writer's rates.
class CffExportAudioPin : public CffExportInputPin {
public:
    CffExportAudioPin(CMediaExportFilter* filter, CCritSec* lock, HRESULT* result);

    HRESULT CheckMediaType(const CMediaType* type) override;
    void ApplyFormat(const CMediaType& type) override;
    bool WriteSample(const BYTE* data, DWORD size, double start, double duration) override;
};
