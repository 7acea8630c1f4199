// The transforms of the test module: an inverter and an in-place marker.
#include "platform/dshowbase/tests/TestFilters.h"
#include "platform/dshowbase/tests/TestModule.h"

#include "platform/dshowbase/DShowBase.h"

#include <amvideo.h>
#include <new>
#include <uuids.h>
#include <vfwmsgs.h>

namespace {

// Turns raw test video into inverted test video by writing the complement of each input byte into
// a separate output sample. The output type is derived from the connected input type, so the input
// pin has to be connected before a type can be offered or a buffer size chosen.
class CTestInvert : public CTransformFilter, public ITestInvert {
public:
    explicit CTestInvert(LPUNKNOWN pUnk) : CTransformFilter(NAME("Test Invert"), pUnk, CLSID_TestInvert) {}

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        // Only the test interface is answered here. Anything else goes to the base class, which
        // knows the filter's standard interfaces.
        if (IsEqualIID(riid, IID_ITestInvert))
            return GetInterface(static_cast<ITestInvert*>(this), ppv);
        return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP SetDropEvery(LONG n) override {
        m_dropEvery = n;
        return S_OK;
    }

    // The length test matters beyond the type match: DecideBufferSize casts the format block to
    // VIDEOINFOHEADER and reads biSizeImage from it.
    HRESULT CheckInputType(const CMediaType* mtIn) override {
        if (!IsEqualGUID(*mtIn->Type(), MEDIATYPE_Video) ||
            !IsEqualGUID(*mtIn->Subtype(), MEDIASUBTYPE_TestRaw) ||
            !IsEqualGUID(*mtIn->FormatType(), FORMAT_VideoInfo) ||
            mtIn->FormatLength() < sizeof(VIDEOINFOHEADER))
            return VFW_E_TYPE_NOT_ACCEPTED;
        return S_OK;
    }

    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override {
        HRESULT hr = CheckInputType(mtIn);
        if (hr != S_OK)
            return hr;
        // The only output accepted is the one GetMediaType offers, since both build it with
        // OutputTypeOf.
        CMediaType expected;
        OutputTypeOf(*mtIn, &expected);
        return expected == *mtOut ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override {
        if (iPosition < 0)
            return E_INVALIDARG;
        // There is a single output type, at position 0. VFW_S_NO_MORE_ITEMS is a success code that
        // ends the enumeration.
        if (iPosition > 0)
            return VFW_S_NO_MORE_ITEMS;
        OutputTypeOf(m_pInput->CurrentMediaType(), pMediaType);
        return S_OK;
    }

    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override {
        ALLOCATOR_PROPERTIES want = *pRequest, actual;
        LONG size = (LONG)((VIDEOINFOHEADER*)m_pInput->CurrentMediaType().Format())->bmiHeader.biSizeImage;
        // The request is only raised, never lowered. With an image size of 1000, a request of 0
        // buffers of 0 bytes becomes 1 buffer of 1000, while 4 buffers of 2000 stay as they are.
        if (want.cBuffers < 1)
            want.cBuffers = 1;
        if (want.cbBuffer < size)
            want.cbBuffer = size;
        HRESULT hr = pAlloc->SetProperties(&want, &actual);
        if (FAILED(hr))
            return hr;
        // An allocator may succeed and still grant less than was asked for, so the granted values
        // are checked as well.
        return actual.cbBuffer >= size && actual.cBuffers >= want.cBuffers ? S_OK : E_FAIL;
    }

    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override {
        BYTE *src = NULL, *dst = NULL;
        pIn->GetPointer(&src);
        pOut->GetPointer(&dst);
        LONG length = pIn->GetActualDataLength();
        if (length > pOut->GetSize())
            return E_FAIL;
        LONG index;
        CopyMemory(&index, src, sizeof(index));
        // S_FALSE makes the base class drop the sample without an error. The sample's index is
        // read from its first bytes: with m_dropEvery 3, indexes 0, 3 and 6 are dropped. Zero or a
        // negative setting turns dropping off and keeps the modulo from dividing by zero.
        if (m_dropEvery > 0 && index % m_dropEvery == 0)
            return S_FALSE;
        for (LONG i = 0; i < length; ++i)
            dst[i] = (BYTE)~src[i];
        return pOut->SetActualDataLength(length);
    }

private:
    LONG m_dropEvery = 0;

    static void OutputTypeOf(const CMediaType& in, CMediaType* out) {
        *out = in;
        out->SetSubtype(&MEDIASUBTYPE_TestInverted);
    }
};

// Writes a mark into every sample where it lies.
class CTestInPlace : public CTransInPlaceFilter, public ITestInPlace {
public:
    CTestInPlace(LPUNKNOWN pUnk, HRESULT* phr)
        : CTransInPlaceFilter(NAME("Test In Place"), pUnk, CLSID_TestInPlace, phr), m_copies(0) {}

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_ITestInPlace))
            return GetInterface(static_cast<ITestInPlace*>(this), ppv);
        return CTransInPlaceFilter::NonDelegatingQueryInterface(riid, ppv);
    }

    STDMETHODIMP GetCopyCount(LONG* count) override {
        CheckPointer(count, E_POINTER);
        *count = m_copies;
        return S_OK;
    }

    HRESULT CheckInputType(const CMediaType* mtIn) override {
        return IsEqualGUID(*mtIn->Type(), MEDIATYPE_Video) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

    HRESULT Receive(IMediaSample* pSample) override {
        // With different allocators on its two sides the base class has to copy the sample before
        // Transform can change it, so each such sample counts as one copy. The count rises before
        // the base class handles the sample, whatever the result.
        if (UsingDifferentAllocators())
            InterlockedIncrement(&m_copies);
        return CTransInPlaceFilter::Receive(pSample);
    }

    HRESULT Transform(IMediaSample* pSample) override {
        BYTE* p = NULL;
        pSample->GetPointer(&p);
        LONG length = pSample->GetActualDataLength();
        // An empty sample has no last byte to mark. With 10 bytes of data the mark replaces byte
        // 9, and the length stays the same.
        if (length > 0)
            p[length - 1] = TestStream::kInPlaceMark;
        return S_OK;
    }

private:
    volatile LONG m_copies;
};

} // namespace

CUnknown* WINAPI CreateTestInvert(LPUNKNOWN pUnk, HRESULT* phr) {
    // The non-throwing new turns a lack of memory into a null pointer and an error code, so no
    // exception leaves the factory.
    CUnknown* p = new (std::nothrow) CTestInvert(pUnk);
    if (p == NULL)
        *phr = E_OUTOFMEMORY;
    return p;
}

CUnknown* WINAPI CreateTestInPlace(LPUNKNOWN pUnk, HRESULT* phr) {
    CUnknown* p = new (std::nothrow) CTestInPlace(pUnk, phr);
    if (p == NULL)
        *phr = E_OUTOFMEMORY;
    return p;
}
