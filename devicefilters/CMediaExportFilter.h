#pragma once

#include "commonfilters/bases/CSmartRenderedFilter.h"
#include "contracts/FilterInterfaces.h"
#include "devicefilters/CMediaMuxer.h"
#include "platform/dshowbase/DShowBase.h"

#include <atomic>

class CffExportInputPin;

// The renderer at the end of an export graph: a video and an audio input
// whose samples go to one writer, and the output file through
// IFileSinkFilter. The writer opens when the filter leaves the stopped
// state (sources deliver as soon as the graph pauses) and closes at Stop;
// Run fails when it cannot open. The encoders' bit rates are the writer's
// own unless the engine sets them through IExportBitRates.
class CMediaExportFilter : public CSmartRenderedFilter, public IFileSinkFilter, public IExportBitRates {
public:
    enum { kMaxFileName = 260 };

    CMediaExportFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* result);
    ~CMediaExportFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;

    // IFileSinkFilter. A name that does not fit the 260-byte field is refused,
    // not cut to the name of another file.
    STDMETHODIMP SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* type) override;

    // IExportBitRates. A negative rate is refused; 0 keeps the writer's own.
    STDMETHODIMP SetBitRates(LONG videoBitRate, LONG audioBitRate) override;
    STDMETHODIMP GetBitRates(LONG* videoBitRate, LONG* audioBitRate) override;

    // The writer, made on the first call; null when it cannot be made.
    CMediaMuxer* CreateWriter();
    // Aborts the graph, once a run, with the writer's code: a file that
    // cannot be created or written ends the job at once, not when a stall is
    // noticed.
    void ReportWriterFailure();
    const char* GetFileName() const { return mFileName; }

protected:
    virtual CMediaMuxer* NewWriter() = 0;
    // Finishes and deletes the writer; subclasses call it while what the
    // writer needs still exists.
    void DeleteWriter();

private:
    bool OpenWriter();
    CffExportInputPin* ConnectedOrAudio() const;

    CCritSec mLock;
    CCritSec mWriterLock;
    // Guards the position's making only: the platform's graph asks for the
    // position while it holds its event lock, so the question must not wait
    // for the filter's lock, which a stream's end may hold.
    CCritSec mPassThroughLock;
    CPosPassThru* mPassThrough;
    char mFileName[kMaxFileName];
    LONG mVideoBitRate;
    LONG mAudioBitRate;
    CMediaMuxer* mWriter;
    CffExportInputPin* mVideoPin;
    CffExportInputPin* mAudioPin;
    std::atomic<bool> mFailureReported;
};
