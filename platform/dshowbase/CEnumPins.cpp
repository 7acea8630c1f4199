/*
 * Walks a filter's pins by index and hands each one out with a reference that the caller must
 * release. The position and the pin version taken at the start are the whole state; Next, Skip and
 * Clone check the version first, and Reset takes the current one and starts again at zero. The
 * filter stays referenced until the enumerator is destroyed.
 */
#include "platform/dshowbase/CEnumPins.h"

#include "platform/dshowbase/CBasePin.h"
#include "platform/dshowbase/DbgLog.h"

#include <new>
#include <vfwmsgs.h>

CEnumPins::CEnumPins(CBaseFilter* pFilter, const CEnumPins* pEnumPins)
    : m_Position(pEnumPins != NULL ? pEnumPins->m_Position : 0), m_pFilter(pFilter),
      m_Version(pEnumPins != NULL ? pEnumPins->m_Version : pFilter->GetPinVersion()), m_cRef(0) {
    m_pFilter->AddRef();
}

CEnumPins::~CEnumPins() { m_pFilter->Release(); }

STDMETHODIMP CEnumPins::QueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_IEnumPins) || IsEqualIID(riid, IID_IUnknown))
        return GetInterface(static_cast<IEnumPins*>(this), ppv);
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEnumPins::AddRef() { return (ULONG)InterlockedIncrement(&m_cRef); }

STDMETHODIMP_(ULONG) CEnumPins::Release() {
    LONG ref = InterlockedDecrement(&m_cRef);
    if (ref == 0)
        delete this;
    return (ULONG)ref;
}

STDMETHODIMP CEnumPins::Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched) {
    CheckPointer(ppPins, E_POINTER);
    if (pcFetched == NULL && cPins > 1)
        return E_INVALIDARG;
    if (pcFetched != NULL)
        *pcFetched = 0;
    if (AreWeOutOfSync())
        return VFW_E_ENUM_OUT_OF_SYNC;
    ULONG fetched = 0;
    int count = m_pFilter->GetPinCount();
    while (fetched < cPins && m_Position < count) {
        CBasePin* pPin = m_pFilter->GetPin(m_Position++);
        // A NULL pin uses up an index but no output slot: with pins A, NULL, B, Next(2) returns A
        // and B.
        if (pPin == NULL)
            continue;
        ppPins[fetched] = pPin;
        pPin->AddRef();
        ++fetched;
    }
    if (pcFetched != NULL)
        *pcFetched = fetched;
    return fetched == cPins ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumPins::Skip(ULONG cPins) {
    if (AreWeOutOfSync())
        return VFW_E_ENUM_OUT_OF_SYNC;
    int left = m_pFilter->GetPinCount() - m_Position;
    // A negative remainder is raised to zero before the cast, which would otherwise turn it into a
    // huge count. With 3 pins and position 1, Skip(5) moves to 3 and returns S_FALSE, while
    // Skip(2) also reaches 3 but returns S_OK.
    if (cPins > (ULONG)(left < 0 ? 0 : left)) {
        m_Position += left < 0 ? 0 : left;
        return S_FALSE;
    }
    m_Position += cPins;
    return S_OK;
}

STDMETHODIMP CEnumPins::Reset() {
    m_Version = m_pFilter->GetPinVersion();
    m_Position = 0;
    return S_OK;
}

STDMETHODIMP CEnumPins::Clone(IEnumPins** ppEnum) {
    CheckPointer(ppEnum, E_POINTER);
    if (AreWeOutOfSync()) {
        *ppEnum = NULL;
        return VFW_E_ENUM_OUT_OF_SYNC;
    }
    CEnumPins* pClone = new (std::nothrow) CEnumPins(m_pFilter, this);
    *ppEnum = pClone;
    if (pClone == NULL)
        return E_OUTOFMEMORY;
    // A new enumerator starts with a count of zero; this reference is the caller's.
    pClone->AddRef();
    return S_OK;
}
