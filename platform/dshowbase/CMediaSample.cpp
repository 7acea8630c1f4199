/*
 * Carries one media buffer with its times, flags and optional media type, and returns to its
 * allocator for reuse when its count reaches zero. The bits in m_dwFlags say which other fields
 * are meaningful: setters store a value and set its bit, and getters test the bit before
 * answering. GetProperties and SetProperties move much of the same state in bulk through
 * AM_SAMPLE2_PROPERTIES. Media times are separate from that structure and have their own bit,
 * Sample_MediaTimeValid. The methods take no lock, and only the reference count is changed
 * atomically.
 */
#include "platform/dshowbase/CMediaSample.h"

#include "platform/dshowbase/CBaseAllocator.h"
#include "platform/dshowbase/CMediaType.h"
#include "platform/dshowbase/DbgLog.h"

#include <cstddef>
#include <cstring>
#include <vfwmsgs.h>

// The whole buffer counts as data until SetActualDataLength says otherwise. A negative length is
// reported through phr, which is left alone when nothing is wrong.
CMediaSample::CMediaSample(LPCTSTR, CBaseAllocator* pAllocator, HRESULT* phr, LPBYTE pBuffer, LONG length)
    : m_dwFlags(0), m_dwTypeSpecificFlags(0), m_pBuffer(pBuffer), m_lActual(length), m_cbBuffer(length),
      m_pAllocator(pAllocator), m_pNext(NULL), m_Start(0), m_End(0), m_MediaStart(0), m_MediaEnd(0),
      m_pMediaType(NULL), m_dwStreamId(AM_STREAM_MEDIA), m_cRef(0) {
    if (length < 0 && phr != NULL)
        *phr = VFW_E_BUFFER_OVERFLOW;
}

CMediaSample::~CMediaSample() { DeleteMediaType(m_pMediaType); }

STDMETHODIMP CMediaSample::QueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    // One pointer answers all three, since IMediaSample2 derives from IMediaSample.
    if (IsEqualIID(riid, IID_IMediaSample) || IsEqualIID(riid, IID_IMediaSample2) ||
        IsEqualIID(riid, IID_IUnknown)) {
        *ppv = static_cast<IMediaSample2*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CMediaSample::AddRef() { return (ULONG)InterlockedIncrement(&m_cRef); }

// Reaching zero recycles the sample instead of deleting it.
STDMETHODIMP_(ULONG) CMediaSample::Release() {
    LONG ref = InterlockedDecrement(&m_cRef);
    if (ref == 0) {
        // Nothing of this use may leak into the next one.
        if (m_dwFlags & AM_SAMPLE_TYPECHANGED) {
            DeleteMediaType(m_pMediaType);
            m_pMediaType = NULL;
        }
        m_dwFlags = 0;
        m_dwTypeSpecificFlags = 0;
        m_dwStreamId = AM_STREAM_MEDIA;
        // This comes last, because the allocator may hand the sample to another thread at once.
        // From here on no member may be touched, which is why the result comes from the local ref.
        m_pAllocator->ReleaseBuffer(this);
    }
    return (ULONG)ref;
}

// Points the sample at other memory without freeing the old buffer. The data length is reset to
// the full new size.
HRESULT CMediaSample::SetPointer(BYTE* pBuffer, LONG cBytes) {
    if (cBytes < 0)
        return VFW_E_BUFFER_OVERFLOW;
    m_pBuffer = pBuffer;
    m_cbBuffer = cBytes;
    m_lActual = cBytes;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetPointer(BYTE** ppBuffer) {
    CheckPointer(ppBuffer, E_POINTER);
    *ppBuffer = m_pBuffer;
    return S_OK;
}

STDMETHODIMP_(LONG) CMediaSample::GetSize() { return m_cbBuffer; }

STDMETHODIMP CMediaSample::GetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) {
    CheckPointer(pTimeStart, E_POINTER);
    CheckPointer(pTimeEnd, E_POINTER);
    // A start without a stop is a success with its own code, and the end is made up as one unit
    // later: a start of 1000 gives 1000 and 1001.
    if (!(m_dwFlags & AM_SAMPLE_STOPVALID)) {
        if (!(m_dwFlags & AM_SAMPLE_TIMEVALID))
            return VFW_E_SAMPLE_TIME_NOT_SET;
        *pTimeStart = m_Start;
        *pTimeEnd = m_Start + 1;
        return VFW_S_NO_STOP_TIME;
    }
    *pTimeStart = m_Start;
    *pTimeEnd = m_End;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) {
    // A NULL start removes both times, whatever pTimeEnd holds.
    if (pTimeStart == NULL) {
        m_dwFlags &= ~(AM_SAMPLE_TIMEVALID | AM_SAMPLE_STOPVALID);
        return S_OK;
    }
    m_Start = *pTimeStart;
    m_dwFlags |= AM_SAMPLE_TIMEVALID;
    if (pTimeEnd != NULL) {
        m_End = *pTimeEnd;
        m_dwFlags |= AM_SAMPLE_STOPVALID;
    } else {
        // Without this, a stop time from an earlier call would still pass as valid beside the new
        // start.
        m_dwFlags &= ~AM_SAMPLE_STOPVALID;
    }
    return S_OK;
}

// S_FALSE is a success code, so callers must compare with S_OK; SUCCEEDED is true for both
// answers. IsPreroll and IsDiscontinuity work the same way.
STDMETHODIMP CMediaSample::IsSyncPoint() { return (m_dwFlags & AM_SAMPLE_SPLICEPOINT) ? S_OK : S_FALSE; }

STDMETHODIMP CMediaSample::SetSyncPoint(BOOL bIsSyncPoint) {
    if (bIsSyncPoint)
        m_dwFlags |= AM_SAMPLE_SPLICEPOINT;
    else
        m_dwFlags &= ~AM_SAMPLE_SPLICEPOINT;
    return S_OK;
}

STDMETHODIMP CMediaSample::IsPreroll() { return (m_dwFlags & AM_SAMPLE_PREROLL) ? S_OK : S_FALSE; }

STDMETHODIMP CMediaSample::SetPreroll(BOOL bIsPreroll) {
    if (bIsPreroll)
        m_dwFlags |= AM_SAMPLE_PREROLL;
    else
        m_dwFlags &= ~AM_SAMPLE_PREROLL;
    return S_OK;
}

STDMETHODIMP_(LONG) CMediaSample::GetActualDataLength() { return m_lActual; }

STDMETHODIMP CMediaSample::SetActualDataLength(LONG lActual) {
    // Zero is allowed, and so is the full buffer size.
    if (lActual < 0 || lActual > m_cbBuffer)
        return VFW_E_BUFFER_OVERFLOW;
    m_lActual = lActual;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetMediaType(AM_MEDIA_TYPE** ppMediaType) {
    CheckPointer(ppMediaType, E_POINTER);
    // S_FALSE with a NULL type means that this sample carries no type change. Otherwise the caller
    // gets its own copy and must free it.
    if (!(m_dwFlags & AM_SAMPLE_TYPECHANGED) || m_pMediaType == NULL) {
        *ppMediaType = NULL;
        return S_FALSE;
    }
    *ppMediaType = CreateMediaType(m_pMediaType);
    return *ppMediaType != NULL ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CMediaSample::SetMediaType(AM_MEDIA_TYPE* pMediaType) {
    DeleteMediaType(m_pMediaType);
    m_pMediaType = NULL;
    if (pMediaType == NULL) {
        m_dwFlags &= ~AM_SAMPLE_TYPECHANGED;
        return S_OK;
    }
    // The sample keeps a copy, so the caller still owns pMediaType.
    m_pMediaType = CreateMediaType(pMediaType);
    if (m_pMediaType == NULL) {
        // The flag has to agree with the pointer, which is NULL after a failed copy.
        m_dwFlags &= ~AM_SAMPLE_TYPECHANGED;
        return E_OUTOFMEMORY;
    }
    m_dwFlags |= AM_SAMPLE_TYPECHANGED;
    return S_OK;
}

STDMETHODIMP CMediaSample::IsDiscontinuity() {
    return (m_dwFlags & AM_SAMPLE_DATADISCONTINUITY) ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetDiscontinuity(BOOL bDiscontinuity) {
    if (bDiscontinuity)
        m_dwFlags |= AM_SAMPLE_DATADISCONTINUITY;
    else
        m_dwFlags &= ~AM_SAMPLE_DATADISCONTINUITY;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) {
    CheckPointer(pTimeStart, E_POINTER);
    CheckPointer(pTimeEnd, E_POINTER);
    if (!(m_dwFlags & Sample_MediaTimeValid))
        return VFW_E_MEDIA_TIME_NOT_SET;
    *pTimeStart = m_MediaStart;
    *pTimeEnd = m_MediaStart + m_MediaEnd;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) {
    if (pTimeStart == NULL) {
        m_dwFlags &= ~Sample_MediaTimeValid;
        return S_OK;
    }
    // Unlike in SetTime, the end is required once a start is given. The check precedes the writes,
    // so a failure keeps the old times.
    CheckPointer(pTimeEnd, E_POINTER);
    m_MediaStart = *pTimeStart;
    // m_MediaEnd holds a length, not an end: 5000 to 5040 is stored as 5000 and 40, and
    // GetMediaTime adds them up again. The difference must fit in a LONG.
    m_MediaEnd = (LONG)(*pTimeEnd - *pTimeStart);
    m_dwFlags |= Sample_MediaTimeValid;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetProperties(DWORD cbProperties, BYTE* pbProperties) {
    if (cbProperties == 0)
        return S_OK;
    CheckPointer(pbProperties, E_POINTER);
    AM_SAMPLE2_PROPERTIES props;
    // A short caller gets the leading part of the structure, and cbData tells how much was filled:
    // 8 bytes hold just cbData and dwTypeSpecificFlags. Bytes beyond the full structure are left
    // untouched.
    props.cbData = cbProperties < sizeof(props) ? cbProperties : (DWORD)sizeof(props);
    props.dwTypeSpecificFlags = m_dwTypeSpecificFlags;
    // The structure has no field for media times, so their bit is not shown to the caller.
    props.dwSampleFlags = m_dwFlags & ~Sample_MediaTimeValid;
    props.lActual = m_lActual;
    props.tStart = m_Start;
    props.tStop = m_End;
    props.dwStreamId = m_dwStreamId;
    // This and pbBuffer are the sample's own pointers, unlike the copy from GetMediaType; the
    // caller must not free them.
    props.pMediaType = (m_dwFlags & AM_SAMPLE_TYPECHANGED) ? m_pMediaType : NULL;
    props.pbBuffer = m_pBuffer;
    props.cbBuffer = m_cbBuffer;
    memcpy(pbProperties, &props, props.cbData);
    return S_OK;
}

STDMETHODIMP CMediaSample::SetProperties(DWORD cbProperties, const BYTE* pbProperties) {
    if (cbProperties == 0)
        return S_OK;
    CheckPointer(pbProperties, E_POINTER);
    AM_SAMPLE2_PROPERTIES props;
    if (cbProperties > sizeof(props))
        return E_INVALIDARG;
    memcpy(&props, pbProperties, cbProperties);
    if (props.cbData != cbProperties)
        return E_INVALIDARG;
    // Each field is taken only when the caller's structure reaches it.
    auto reaches = [cbProperties](size_t end) { return cbProperties >= end; };
    // The type goes first because copying it can fail, and the other fields are then still as they
    // were.
    if (reaches(offsetof(AM_SAMPLE2_PROPERTIES, pMediaType) + sizeof(props.pMediaType)) &&
        (props.dwSampleFlags & AM_SAMPLE_TYPECHANGED)) {
        HRESULT hr = SetMediaType(props.pMediaType);
        if (FAILED(hr))
            return hr;
    }
    // Checked ahead of the assignments below, so a bad length changes neither the length nor the
    // times or stream id.
    if (reaches(offsetof(AM_SAMPLE2_PROPERTIES, lActual) + sizeof(props.lActual)) &&
        (props.lActual < 0 || props.lActual > m_cbBuffer))
        return VFW_E_BUFFER_OVERFLOW;
    if (reaches(offsetof(AM_SAMPLE2_PROPERTIES, dwTypeSpecificFlags) + sizeof(DWORD)))
        m_dwTypeSpecificFlags = props.dwTypeSpecificFlags;
    // The caller's flags replace the old ones, so a bit left out is cleared. The media time bit is
    // the exception: it keeps the sample's value and the caller's is ignored.
    if (reaches(offsetof(AM_SAMPLE2_PROPERTIES, dwSampleFlags) + sizeof(DWORD)))
        m_dwFlags = (m_dwFlags & Sample_MediaTimeValid) | (props.dwSampleFlags & ~Sample_MediaTimeValid);
    if (reaches(offsetof(AM_SAMPLE2_PROPERTIES, lActual) + sizeof(LONG)))
        m_lActual = props.lActual;
    // Both times are taken together or not at all: tStop ends at byte 32, so a 24-byte structure
    // that includes tStart changes neither. Whether they count as valid depends on the flags taken
    // above.
    if (reaches(offsetof(AM_SAMPLE2_PROPERTIES, tStop) + sizeof(REFERENCE_TIME))) {
        m_Start = props.tStart;
        m_End = props.tStop;
    }
    if (reaches(offsetof(AM_SAMPLE2_PROPERTIES, dwStreamId) + sizeof(DWORD)))
        m_dwStreamId = props.dwStreamId;
    // The structure's pbBuffer and cbBuffer are ignored; SetPointer is the way to change the
    // buffer.
    return S_OK;
}
