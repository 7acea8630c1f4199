/*
 * Builds COM objects through a template's creation function and keeps the server lock count. That
 * count is static, so a lock taken through one factory counts for the whole module and outlives
 * the factory.
 */
#include "platform/dshowbase/CFactoryTemplate.h"

#include "platform/dshowbase/DbgLog.h"

volatile LONG CClassFactory::m_cLocked = 0;

CClassFactory::CClassFactory(const CFactoryTemplate* pTemplate)
    : CBaseObject(NAME("Class Factory")), m_pTemplate(pTemplate), m_cRef(0) {}

STDMETHODIMP CClassFactory::QueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CClassFactory::AddRef() { return (ULONG)InterlockedIncrement(&m_cRef); }

STDMETHODIMP_(ULONG) CClassFactory::Release() {
    LONG ref = InterlockedDecrement(&m_cRef);
    if (ref == 0)
        delete this;
    return (ULONG)ref;
}

STDMETHODIMP CClassFactory::CreateInstance(LPUNKNOWN pUnkOuter, REFIID riid, void** pv) {
    CheckPointer(pv, E_POINTER);
    *pv = NULL;
    // An aggregated object can only be asked for its inner unknown.
    if (pUnkOuter != NULL && !IsEqualIID(riid, IID_IUnknown))
        return CLASS_E_NOAGGREGATION;
    HRESULT hr = S_OK;
    CUnknown* pObj = m_pTemplate->CreateInstance(pUnkOuter, &hr);
    if (pObj == NULL)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    // The creation function can return an object and still report failure through hr. No reference
    // has been taken yet, so the object is deleted directly.
    if (FAILED(hr)) {
        delete pObj;
        return hr;
    }
    // This reference keeps the object alive during the query. After a success the caller's
    // reference remains; after a failure the release drops the last one and frees the object.
    pObj->NonDelegatingAddRef();
    hr = pObj->NonDelegatingQueryInterface(riid, pv);
    pObj->NonDelegatingRelease();
    return hr;
}

STDMETHODIMP CClassFactory::LockServer(BOOL fLock) {
    if (fLock)
        InterlockedIncrement(&m_cLocked);
    else
        InterlockedDecrement(&m_cLocked);
    return S_OK;
}
