// A renderer that records every sample it is given.
#include "platform/dshowbase/tests/TestFilters.h"
#include "platform/dshowbase/tests/TestModule.h"

#include "platform/dshowbase/DShowBase.h"

#include <amvideo.h>
#include <dvdmedia.h>
#include <new>
#include <uuids.h>
#include <vector>
#include <vfwmsgs.h>

namespace {

// Not among the runtime's named subtypes.
const GUID kSubtypeI420 = {0x30323449, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

class CTestSink;

// Asks for three buffers, and can insist on its own allocator.
class CTestSinkPin : public CRendererInputPin {
public:
    // Starts without an own allocator; GetAllocator notes it when it is first asked for.
    CTestSinkPin(CBaseRenderer* pRenderer, HRESULT* phr)
        : CRendererInputPin(pRenderer, phr, L"In"), m_refuse(FALSE) {}

    // Refusing makes the upstream pin try another allocator or give up the connection. While
    // m_pOwn is still null, any real allocator is refused, so the upstream pin has to call
    // GetAllocator first.
    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override {
        if (m_refuse && pAllocator != m_pOwn)
            return E_FAIL;
        return CRendererInputPin::NotifyAllocator(pAllocator, bReadOnly);
    }
    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override {
        CAutoLock lock(m_pLock);
        HRESULT hr = CRendererInputPin::GetAllocator(ppAllocator);
        // The first allocator handed out is the one NotifyAllocator later compares with; later
        // calls leave it unchanged.
        if (SUCCEEDED(hr) && m_pOwn == NULL)
            m_pOwn = *ppAllocator;
        return hr;
    }
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps) override {
        CheckPointer(pProps, E_POINTER);
        ZeroMemory(pProps, sizeof(*pProps));
        // The buffer size stays 0, leaving it to the upstream pin. The test source raises sizes
        // and counts that are too small, so connected directly it keeps these three buffers.
        pProps->cBuffers = 3;
        pProps->cbAlign = 1;
        return S_OK;
    }

    BOOL m_refuse;
    IMemAllocator* m_pOwn = NULL; // identity only, no reference
};

// Renderer whose accepted types are set by the test and whose samples are kept as records. Samples
// arrive on a streaming thread while the test reads from its own, so m_records is touched under
// m_recordLock.
class CTestSink : public CBaseRenderer, public ITestSink {
public:
    CTestSink(LPUNKNOWN pUnk, HRESULT* phr)
        : CBaseRenderer(CLSID_TestSink, NAME("Test Sink"), pUnk, phr), m_major(MEDIATYPE_Video),
          m_subtype(MEDIASUBTYPE_TestInverted), m_anyPicture(false), m_refuse(FALSE), m_flushes(0) {}

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_ITestSink))
            return GetInterface(static_cast<ITestSink*>(this), ppv);
        return CBaseRenderer::NonDelegatingQueryInterface(riid, ppv);
    }

    // Creates the pin on first use, so that it is a CTestSinkPin and not the base renderer's own
    // kind. SetRefuseForeignAllocator relies on that for its cast. The refusal flag is copied here
    // because it may have been set before the pin existed.
    CBasePin* GetPin(int n) override {
        CAutoLock lock(&m_InterfaceLock);
        if (n != 0)
            return NULL;
        if (m_pInputPin == NULL) {
            HRESULT hr = S_OK;
            CTestSinkPin* pPin = new (std::nothrow) CTestSinkPin(this, &hr);
            if (pPin != NULL)
                pPin->m_refuse = m_refuse;
            m_pInputPin = pPin;
        }
        return m_pInputPin;
    }

    STDMETHODIMP SetAccept(const GUID* majortype, const GUID* subtype) override {
        CheckPointer(majortype, E_POINTER);
        m_major = *majortype;
        // A null subtype switches to the picture list in CheckMediaType and leaves m_subtype as it
        // was. The new choice counts for later type checks; an existing connection is not touched.
        m_anyPicture = subtype == NULL;
        if (subtype != NULL)
            m_subtype = *subtype;
        return S_OK;
    }
    STDMETHODIMP SetRefuseForeignAllocator(BOOL refuse) override {
        m_refuse = refuse;
        if (m_pInputPin != NULL)
            static_cast<CTestSinkPin*>(m_pInputPin)->m_refuse = refuse;
        return S_OK;
    }
    STDMETHODIMP GetSampleCount(LONG* count) override {
        CheckPointer(count, E_POINTER);
        CAutoLock lock(&m_recordLock);
        *count = (LONG)m_records.size();
        return S_OK;
    }
    STDMETHODIMP GetSample(LONG index, TestSampleRecord* record) override {
        CheckPointer(record, E_POINTER);
        CAutoLock lock(&m_recordLock);
        if (index < 0 || index >= (LONG)m_records.size())
            return E_INVALIDARG;
        *record = m_records[index];
        return S_OK;
    }
    STDMETHODIMP GetFlushCount(LONG* count) override {
        CheckPointer(count, E_POINTER);
        *count = m_flushes;
        return S_OK;
    }
    STDMETHODIMP SetAcceptWidth(LONG width) override {
        m_width = width;
        return S_OK;
    }
    STDMETHODIMP Reset() override {
        CAutoLock lock(&m_recordLock);
        m_records.clear();
        m_flushes = 0;
        return S_OK;
    }

    HRESULT CheckMediaType(const CMediaType* pmt) override {
        if (!IsEqualGUID(*pmt->Type(), m_major))
            return VFW_E_TYPE_NOT_ACCEPTED;
        // The format type and length are tested before the cast, so the header is read only when
        // it is really there. With width 32, the test source's first shape (16x8) is refused and
        // its second (32x4) passes.
        if (m_width != 0 && (!IsEqualGUID(*pmt->FormatType(), FORMAT_VideoInfo) ||
                             pmt->FormatLength() < sizeof(VIDEOINFOHEADER) ||
                             ((VIDEOINFOHEADER*)pmt->Format())->bmiHeader.biWidth != m_width))
            return VFW_E_TYPE_NOT_ACCEPTED;
        if (!m_anyPicture)
            return IsEqualGUID(*pmt->Subtype(), m_subtype) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
        static const GUID* const pictures[] = {&MEDIASUBTYPE_YV12, &kSubtypeI420,      &MEDIASUBTYPE_IYUV,
                                               &MEDIASUBTYPE_NV12, &MEDIASUBTYPE_YUY2, &MEDIASUBTYPE_RGB24,
                                               &MEDIASUBTYPE_RGB32};
        bool picture = false;
        for (const GUID* p : pictures)
            picture = picture || IsEqualGUID(*pmt->Subtype(), *p);
        // The subtype alone is not enough: the format block must also be long enough for the
        // header its type promises.
        bool format = (IsEqualGUID(*pmt->FormatType(), FORMAT_VideoInfo) &&
                       pmt->FormatLength() >= sizeof(VIDEOINFOHEADER)) ||
                      (IsEqualGUID(*pmt->FormatType(), FORMAT_VideoInfo2) &&
                       pmt->FormatLength() >= sizeof(VIDEOINFOHEADER2));
        return picture && format ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

    HRESULT DoRenderSample(IMediaSample* pSample) override {
        TestSampleRecord r;
        // Zeroing gives defined values where the sample supplies none: unset times, and the end of
        // head when the payload is shorter than 8 bytes.
        ZeroMemory(&r, sizeof(r));
        // The result is stored as well, so a test can tell a sample without times from one that
        // starts at 0.
        r.timeResult = pSample->GetTime(&r.start, &r.stop);
        r.length = pSample->GetActualDataLength();
        BYTE* p = NULL;
        pSample->GetPointer(&p);
        // Straight from the test source, sample 5 gives head 05 00 00 00 09 0A 0B 0C: the index,
        // then the pattern from offset 4.
        CopyMemory(r.head, p, r.length < 8 ? r.length : 8);
        r.last = r.length > 0 ? p[r.length - 1] : 0;
        // IsDiscontinuity answers S_FALSE for no, which is also a success code, so it is compared
        // with S_OK.
        r.discontinuity = pSample->IsDiscontinuity() == S_OK;
        CAutoLock lock(&m_recordLock);
        m_records.push_back(r);
        return S_OK;
    }

    HRESULT EndFlush() override {
        // Counts completed flushes, such as the one a seek in the test source causes; interlocked
        // because the flush can come from a different thread than the reader.
        InterlockedIncrement(&m_flushes);
        return CBaseRenderer::EndFlush();
    }

private:
    GUID m_major;
    GUID m_subtype;
    bool m_anyPicture;
    BOOL m_refuse;
    volatile LONG m_flushes;
    LONG m_width = 0;
    CCritSec m_recordLock;
    std::vector<TestSampleRecord> m_records;
};

} // namespace

CUnknown* WINAPI CreateTestSink(LPUNKNOWN pUnk, HRESULT* phr) {
    // The new object goes back to the class factory, which takes the first reference; construction
    // errors travel through phr.
    CUnknown* p = new (std::nothrow) CTestSink(pUnk, phr);
    if (p == NULL)
        *phr = E_OUTOFMEMORY;
    return p;
}
