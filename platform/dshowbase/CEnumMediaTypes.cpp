/*
 * Walks a pin's media types by index, asking the pin for one type at a time and taking the first
 * answer other than S_OK as the end. No list is stored, just a position and the pin's type
 * version; Next, Skip and Clone compare that version with the pin's before they go on. The pin
 * stays referenced for the enumerator's whole life, and the enumerator deletes itself when its own
 * count reaches zero.
 */
#include "platform/dshowbase/CEnumMediaTypes.h"

#include "platform/dshowbase/CBasePin.h"
#include "platform/dshowbase/DbgLog.h"

#include <new>
#include <vfwmsgs.h>

// A clone takes over the source's position and version, not the pin's current version. The count
// starts at zero, so the creator must AddRef.
CEnumMediaTypes::CEnumMediaTypes(CBasePin* pPin, const CEnumMediaTypes* pEnumMediaTypes)
    : m_Position(pEnumMediaTypes != NULL ? pEnumMediaTypes->m_Position : 0), m_pPin(pPin),
      m_Version(pEnumMediaTypes != NULL ? pEnumMediaTypes->m_Version : pPin->GetMediaTypeVersion()),
      m_cRef(0) {
    m_pPin->AddRef();
}

CEnumMediaTypes::~CEnumMediaTypes() { m_pPin->Release(); }

BOOL CEnumMediaTypes::AreWeOutOfSync() const { return m_pPin->GetMediaTypeVersion() != m_Version; }

STDMETHODIMP CEnumMediaTypes::QueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_IEnumMediaTypes) || IsEqualIID(riid, IID_IUnknown)) {
        *ppv = static_cast<IEnumMediaTypes*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEnumMediaTypes::AddRef() { return (ULONG)InterlockedIncrement(&m_cRef); }

STDMETHODIMP_(ULONG) CEnumMediaTypes::Release() {
    LONG ref = InterlockedDecrement(&m_cRef);
    if (ref == 0)
        delete this;
    return (ULONG)ref;
}

STDMETHODIMP CEnumMediaTypes::Next(ULONG cMediaTypes, AM_MEDIA_TYPE** ppMediaTypes, ULONG* pcFetched) {
    CheckPointer(ppMediaTypes, E_POINTER);
    // Without pcFetched the caller could not tell how many of several entries were filled.
    if (pcFetched == NULL && cMediaTypes > 1)
        return E_INVALIDARG;
    if (pcFetched != NULL)
        *pcFetched = 0;
    if (AreWeOutOfSync())
        return VFW_E_ENUM_OUT_OF_SYNC;
    ULONG fetched = 0;
    while (fetched < cMediaTypes) {
        CMediaType mt;
        if (m_pPin->GetMediaType(m_Position, &mt) != S_OK)
            break;
        ++m_Position;
        // The caller receives an allocated copy and has to free it, since mt lasts for one turn of
        // the loop.
        AM_MEDIA_TYPE* pmt = CreateMediaType(&mt);
        if (pmt == NULL)
            break;
        ppMediaTypes[fetched++] = pmt;
    }
    if (pcFetched != NULL)
        *pcFetched = fetched;
    // With 3 types and the position at 2, asking for 2 stores one and returns S_FALSE.
    return fetched == cMediaTypes ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumMediaTypes::Skip(ULONG cMediaTypes) {
    if (AreWeOutOfSync())
        return VFW_E_ENUM_OUT_OF_SYNC;
    while (cMediaTypes > 0) {
        CMediaType mt;
        // The pin gives no count, so each type is fetched just to learn whether it exists.
        if (m_pPin->GetMediaType(m_Position, &mt) != S_OK)
            return S_FALSE;
        ++m_Position;
        --cMediaTypes;
    }
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Reset() {
    m_Position = 0;
    m_Version = m_pPin->GetMediaTypeVersion();
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Clone(IEnumMediaTypes** ppEnum) {
    CheckPointer(ppEnum, E_POINTER);
    if (AreWeOutOfSync()) {
        *ppEnum = NULL;
        return VFW_E_ENUM_OUT_OF_SYNC;
    }
    CEnumMediaTypes* pClone = new (std::nothrow) CEnumMediaTypes(m_pPin, this);
    *ppEnum = pClone;
    if (pClone == NULL)
        return E_OUTOFMEMORY;
    pClone->AddRef();
    return S_OK;
}
