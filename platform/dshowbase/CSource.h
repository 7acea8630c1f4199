#pragma once

#include "platform/dshowbase/CAMThread.h"
#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CBaseOutputPin.h"

class CSourceStream;

// A filter with output pins only, each a CSourceStream that pushes
// samples from its own thread. Pins add themselves when constructed.
class CSource : public CBaseFilter {
public:
    CSource(LPCTSTR pName, LPUNKNOWN lpunk, CLSID clsid, HRESULT* phr);
    CSource(LPCTSTR pName, LPUNKNOWN lpunk, CLSID clsid);
    ~CSource();

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;

    CCritSec* pStateLock() { return &m_cStateLock; }

    HRESULT AddPin(CSourceStream* pStream);
    HRESULT RemovePin(CSourceStream* pStream);
    // The index of the pin, or -1.
    int FindPinNumber(IPin* iPin);

protected:
    int m_iPins;
    CSourceStream** m_paStreams;
    CCritSec m_cStateLock;
};

// An output pin with a worker thread: while the filter is active the thread
// fills delivery buffers through FillBuffer and delivers them until
// FillBuffer returns S_FALSE (end of stream) or fails (error abort).
class CSourceStream : public CAMThread, public CBaseOutputPin {
public:
    CSourceStream(LPCTSTR pObjectName, HRESULT* phr, CSource* pms, LPCWSTR pName);
    virtual ~CSourceStream();

    // Commands of the worker thread.
    enum Command { CMD_INIT, CMD_PAUSE, CMD_RUN, CMD_STOP, CMD_EXIT };

    STDMETHODIMP QueryId(LPWSTR* Id) override;

protected:
    // Fills one sample: S_OK to deliver it, S_FALSE at the end of the stream.
    virtual HRESULT FillBuffer(IMediaSample* pSample) = 0;
    virtual HRESULT OnThreadCreate() { return S_OK; }
    virtual HRESULT OnThreadDestroy() { return S_OK; }
    virtual HRESULT OnThreadStartPlay() { return S_OK; }

    HRESULT Active() override;
    HRESULT Inactive() override;

    HRESULT Init() { return (HRESULT)CallWorker(CMD_INIT); }
    HRESULT Exit() { return (HRESULT)CallWorker(CMD_EXIT); }
    HRESULT Run() { return (HRESULT)CallWorker(CMD_RUN); }
    HRESULT Pause() { return (HRESULT)CallWorker(CMD_PAUSE); }
    HRESULT Stop() { return (HRESULT)CallWorker(CMD_STOP); }
    Command GetRequest() { return (Command)CAMThread::GetRequest(); }
    BOOL CheckRequest(Command* pCom) { return CAMThread::CheckRequest((DWORD*)pCom); }

    DWORD ThreadProc() override;
    virtual HRESULT DoBufferProcessingLoop();

    // One media type: override GetMediaType(CMediaType*) and the default
    // CheckMediaType accepts exactly it. Several: override both below.
    HRESULT CheckMediaType(const CMediaType* pMediaType) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    virtual HRESULT GetMediaType(CMediaType* pMediaType);

    CSource* m_pFilter;
};
