// A source of numbered video frames and audio blocks, seekable on each pin.
#include "platform/dshowbase/tests/TestFilters.h"
#include "platform/dshowbase/tests/TestModule.h"

#include "platform/dshowbase/DShowBase.h"

#include <amvideo.h>
#include <mmreg.h>
#include <new>
#include <uuids.h>
#include <vfwmsgs.h>

namespace {

class CTestSource;

// One output pin that produces numbered samples on its own thread. m_start and m_next hold the
// position as sample indexes; seeking calls convert to and from 100 ns units with m_period.
// FillBuffer advances m_next on the streaming thread while seeks and queries come from others, so
// the position fields are guarded by m_positionLock.
class CTestStream : public CSourceStream, public IMediaSeeking {
public:
    CTestStream(CTestSource* pSource, HRESULT* phr, LPCWSTR name, bool video);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IMediaSeeking))
            return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
        return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
    }

    // IMediaSeeking, in media time only.
    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override {
        CheckPointer(pCapabilities, E_POINTER);
        *pCapabilities = kCaps;
        return S_OK;
    }
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override {
        CheckPointer(pCapabilities, E_POINTER);
        // Any bit outside kCaps fails the whole request.
        return (*pCapabilities & ~kCaps) == 0 ? S_OK : E_FAIL;
    }
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override {
        CheckPointer(pFormat, E_POINTER);
        return IsEqualGUID(*pFormat, TIME_FORMAT_MEDIA_TIME) ? S_OK : S_FALSE;
    }
    STDMETHODIMP QueryPreferredFormat(GUID* pFormat) override { return GetTimeFormat(pFormat); }
    STDMETHODIMP GetTimeFormat(GUID* pFormat) override {
        CheckPointer(pFormat, E_POINTER);
        *pFormat = TIME_FORMAT_MEDIA_TIME;
        return S_OK;
    }
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override { return IsFormatSupported(pFormat); }
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override {
        // IsFormatSupported answers S_FALSE for other formats, a success code, so the result is
        // compared with S_OK and turned into an error here.
        return IsFormatSupported(pFormat) == S_OK ? S_OK : E_INVALIDARG;
    }
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override {
        CheckPointer(pDuration, E_POINTER);
        *pDuration = m_count * m_period;
        return S_OK;
    }
    // The stop position is fixed at the end of the stream; SetPositions leaves its stop arguments
    // unread.
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override { return GetDuration(pStop); }
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override {
        CheckPointer(pCurrent, E_POINTER);
        CAutoLock lock(&m_positionLock);
        *pCurrent = m_next * m_period;
        return S_OK;
    }
    STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override {
        return E_NOTIMPL;
    }
    // Moves the stream for an absolute current position. With no positioning requested, pCurrent
    // is not looked at and may be null.
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG*, DWORD) override {
        if ((dwCurrentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_AbsolutePositioning)
            return S_OK;
        CheckPointer(pCurrent, E_POINTER);
        return Seek(*pCurrent);
    }
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override {
        if (pCurrent != NULL)
            GetCurrentPosition(pCurrent);
        if (pStop != NULL)
            GetStopPosition(pStop);
        return S_OK;
    }
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override {
        if (pEarliest != NULL)
            *pEarliest = 0;
        if (pLatest != NULL)
            GetDuration(pLatest);
        return S_OK;
    }
    STDMETHODIMP SetRate(double dRate) override { return dRate == 1.0 ? S_OK : E_INVALIDARG; }
    STDMETHODIMP GetRate(double* pdRate) override {
        CheckPointer(pdRate, E_POINTER);
        *pdRate = 1.0;
        return S_OK;
    }
    STDMETHODIMP GetPreroll(LONGLONG* pllPreroll) override {
        CheckPointer(pllPreroll, E_POINTER);
        *pllPreroll = 0;
        return S_OK;
    }

protected:
    static const DWORD kCaps = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                               AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetCurrentPos |
                               AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;

    HRESULT GetMediaType(CMediaType* pmt) override { return GetMediaType(0, pmt); }
    // The video comes in two shapes of one size.
    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override;
    // Accepts exactly the types GetMediaType offers. The end of the list is VFW_S_NO_MORE_ITEMS, a
    // success code, so the loop tests for S_OK; a FAILED test would never stop it.
    HRESULT CheckMediaType(const CMediaType* pmt) override {
        for (int i = 0;; ++i) {
            CMediaType offered;
            if (GetMediaType(i, &offered) != S_OK)
                return VFW_E_TYPE_NOT_ACCEPTED;
            if (offered == *pmt)
                return S_OK;
        }
    }
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;
    HRESULT DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc) override {
        HRESULT hr = CSourceStream::DecideAllocator(pPin, ppAlloc);
        // The base class has already agreed on an allocator and told the input pin that buffers
        // are writable. A second notification with the same allocator changes just the read-only
        // flag, and the input pin may still refuse it.
        if (SUCCEEDED(hr) && m_readOnly)
            hr = pPin->NotifyAllocator(*ppAlloc, TRUE);
        return hr;
    }

public:
    // Read while connecting, so a change does not affect a connection that already exists.
    BOOL m_readOnly = FALSE;

protected:
    HRESULT FillBuffer(IMediaSample* pSample) override;
    // Each new streaming thread starts again from the last seek target, not from where the
    // previous thread stopped, and marks its first sample as a discontinuity.
    HRESULT OnThreadCreate() override {
        CAutoLock lock(&m_positionLock);
        m_next = m_start;
        m_discontinuity = TRUE;
        return S_OK;
    }

    // A new position while streaming: flush downstream, park the thread,
    // move, and start again.
    HRESULT Seek(LONGLONG position) {
        // Rounds down to a whole sample: video position 1000000 / 333333 gives index 3, which
        // starts at 999999.
        LONG index = (LONG)(position / m_period);
        if (index < 0)
            index = 0;
        // An index equal to m_count is allowed and means the end: FillBuffer then delivers nothing
        // and ends the stream.
        if (index > m_count)
            index = m_count;
        bool streaming = ThreadExists();
        if (streaming) {
            // The flush comes first because the thread may be blocked downstream in a delivery or
            // waiting for a buffer; Stop waits for the thread's answer and could otherwise hang.
            DeliverBeginFlush();
            Stop();
        }
        {
            CAutoLock lock(&m_positionLock);
            // Both change together under the lock, so the next sample is the first of its segment
            // and gets stream time 0.
            m_start = m_next = index;
            m_discontinuity = TRUE;
        }
        if (streaming) {
            // Downstream accepts samples again from here, and the new segment must be announced
            // before the thread sends the first of them.
            DeliverEndFlush();
            DeliverNewSegment(index * m_period, m_count * m_period, 1.0);
            // The parked thread resumes producing; for a source stream, pause and run both start
            // the delivery loop.
            Pause();
        }
        return S_OK;
    }

    const bool m_video;
    const LONG m_count;
    const LONG m_bytes;
    const REFERENCE_TIME m_period;
    CCritSec m_positionLock;
    // First index of the current segment, from which stream times are counted.
    LONG m_start;
    // Index of the next sample to be filled, between 0 and m_count.
    LONG m_next;
    // Set by a new thread or a seek and cleared by the first sample that carries it.
    BOOL m_discontinuity;
};

// Filter with one video and one audio pin. Each stream adds itself to the base class's pin list
// when constructed, and the base class deletes it, so the two members here are plain pointers for
// reaching the streams' own fields.
class CTestSource : public CSource, public ITestSource {
public:
    CTestSource(LPUNKNOWN pUnk, HRESULT* phr) : CSource(NAME("Test Source"), pUnk, CLSID_TestSource, phr) {
        m_pVideo = new (std::nothrow) CTestStream(this, phr, L"Video", true);
        m_pAudio = new (std::nothrow) CTestStream(this, phr, L"Audio", false);
        if ((m_pVideo == NULL || m_pAudio == NULL) && phr != NULL)
            *phr = E_OUTOFMEMORY;
    }

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_ITestSource))
            return GetInterface(static_cast<ITestSource*>(this), ppv);
        return CSource::NonDelegatingQueryInterface(riid, ppv);
    }

    STDMETHODIMP SetReadOnly(BOOL readOnly) override {
        m_pVideo->m_readOnly = readOnly;
        m_pAudio->m_readOnly = readOnly;
        return S_OK;
    }

    STDMETHODIMP GetThreadCount(LONG* count) override {
        CheckPointer(count, E_POINTER);
        *count = 0;
        // Walks the base class's pin list. A thread exists from pausing until stopping, so the
        // result is 0 when stopped and at most 2.
        for (int i = 0; i < m_iPins; ++i)
            if (m_paStreams[i]->ThreadExists())
                ++*count;
        return S_OK;
    }

private:
    CTestStream* m_pVideo;
    CTestStream* m_pAudio;
};

CTestStream::CTestStream(CTestSource* pSource, HRESULT* phr, LPCWSTR name, bool video)
    : CSourceStream(NAME("Test stream"), phr, pSource, name), m_video(video),
      m_count(video ? TestStream::kVideoFrames : TestStream::kAudioBlocks),
      m_bytes(video ? TestStream::kVideoFrameBytes : TestStream::kAudioBlockBytes),
      m_period(video ? TestStream::kVideoPeriod : TestStream::kAudioPeriod), m_start(0), m_next(0),
      m_discontinuity(TRUE) {}

HRESULT CTestStream::GetMediaType(int iPosition, CMediaType* pmt) {
    if (iPosition < 0)
        return E_INVALIDARG;
    // Video has positions 0 and 1, audio has 0; beyond that the answer is the success code that
    // ends an enumeration.
    if (iPosition >= (m_video ? 2 : 1))
        return VFW_S_NO_MORE_ITEMS;
    if (m_video) {
        pmt->SetType(&MEDIATYPE_Video);
        pmt->SetSubtype(&MEDIASUBTYPE_TestRaw);
        pmt->SetFormatType(&FORMAT_VideoInfo);
        VIDEOINFOHEADER* vih = (VIDEOINFOHEADER*)pmt->AllocFormatBuffer(sizeof(VIDEOINFOHEADER));
        if (vih == NULL)
            return E_OUTOFMEMORY;
        ZeroMemory(vih, sizeof(*vih));
        vih->AvgTimePerFrame = m_period;
        vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        vih->bmiHeader.biWidth = iPosition == 0 ? TestStream::kVideoWidth : TestStream::kVideoWideWidth;
        vih->bmiHeader.biHeight = iPosition == 0 ? TestStream::kVideoHeight : TestStream::kVideoWideHeight;
        vih->bmiHeader.biPlanes = 1;
        vih->bmiHeader.biBitCount = 32;
        // Both shapes fill the same buffer: 16 x 8 x 4 and 32 x 4 x 4 are each 512 bytes.
        vih->bmiHeader.biSizeImage = m_bytes;
    } else {
        pmt->SetType(&MEDIATYPE_Audio);
        pmt->SetSubtype(&MEDIASUBTYPE_TestAudio);
        pmt->SetFormatType(&FORMAT_WaveFormatEx);
        WAVEFORMATEX* wfx = (WAVEFORMATEX*)pmt->AllocFormatBuffer(sizeof(WAVEFORMATEX));
        if (wfx == NULL)
            return E_OUTOFMEMORY;
        ZeroMemory(wfx, sizeof(*wfx));
        wfx->wFormatTag = WAVE_FORMAT_PCM;
        wfx->nChannels = 1;
        wfx->nSamplesPerSec = 8000;
        wfx->wBitsPerSample = 16;
        wfx->nBlockAlign = 2;
        // 8000 samples of 2 bytes each second; a 50 ms block is therefore 800 bytes, matching
        // m_bytes for audio.
        wfx->nAvgBytesPerSec = 16000;
    }
    pmt->SetSampleSize(m_bytes);
    return S_OK;
}

// Treats the downstream pin's wishes as a minimum: at least two buffers, each large enough for one
// payload. Larger requests are kept.
HRESULT CTestStream::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) {
    ALLOCATOR_PROPERTIES want = *pRequest, actual;
    if (want.cBuffers < 2)
        want.cBuffers = 2;
    if (want.cbBuffer < m_bytes)
        want.cbBuffer = m_bytes;
    HRESULT hr = pAlloc->SetProperties(&want, &actual);
    if (FAILED(hr))
        return hr;
    // An allocator may succeed and still grant less than asked, so the granted size is checked;
    // FillBuffer writes m_bytes without checking again.
    return actual.cbBuffer >= m_bytes ? S_OK : E_FAIL;
}

// Takes the next index under the lock and then fills the sample without it, so position queries do
// not wait for the copying.
HRESULT CTestStream::FillBuffer(IMediaSample* pSample) {
    LONG index, segmentStart;
    BOOL discontinuity;
    {
        CAutoLock lock(&m_positionLock);
        // S_FALSE tells the base class's loop to send end of stream and stop delivering.
        if (m_next >= m_count)
            return S_FALSE;
        // Taken together with the index, so a sample's number and its segment start always belong
        // to the same seek.
        segmentStart = m_start;
        index = m_next++;
        discontinuity = m_discontinuity;
        m_discontinuity = FALSE;
    }
    BYTE* p = NULL;
    pSample->GetPointer(&p);
    CopyMemory(p, &index, sizeof(index));
    // The pattern goes on after the 4 index bytes. For index 260, byte 4 is 264 & 0xFF = 8 and the
    // last video byte, at 511, is 771 & 0xFF = 3.
    for (LONG i = sizeof(index); i < m_bytes; ++i)
        p[i] = (BYTE)(index + i);
    pSample->SetActualDataLength(m_bytes);
    // Stream times count from the start of the segment, media times from the stream's start.
    REFERENCE_TIME start = (index - segmentStart) * m_period, stop = start + m_period;
    pSample->SetTime(&start, &stop);
    // Media times are sample numbers, not 100 ns units. After a seek to frame 100, that frame has
    // stream time 0 to 333333 and media time 100 to 101.
    LONGLONG mediaStart = index, mediaStop = index + 1;
    pSample->SetMediaTime(&mediaStart, &mediaStop);
    pSample->SetSyncPoint(TRUE);
    pSample->SetDiscontinuity(discontinuity);
    return S_OK;
}

} // namespace

CUnknown* WINAPI CreateTestSource(LPUNKNOWN pUnk, HRESULT* phr) {
    CUnknown* p = new (std::nothrow) CTestSource(pUnk, phr);
    if (p == NULL)
        *phr = E_OUTOFMEMORY;
    return p;
}
