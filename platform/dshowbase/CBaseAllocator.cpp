/*
 * Hands out media samples from a free list and takes them back, with CMemAllocator carving their
 * buffers from one heap block. SetProperties records the layout, Commit builds the samples through
 * the virtual Alloc, and GetBuffer and ReleaseBuffer then move them off and onto m_lFree. These
 * calls share their state under m_cs, while blocked callers sleep on m_hSem outside that lock.
 * Comparing m_lAllocated with the free count tells whether a sample is still out, which decides if
 * Decommit frees the memory itself or leaves that to the last ReleaseBuffer.
 */
#include "platform/dshowbase/CBaseAllocator.h"

#include "platform/dshowbase/DbgLog.h"

#include <new>
#include <vfwmsgs.h>

// The list is last in, first out, so the buffer that came back most recently is reused first.
void CBaseAllocator::CSampleList::Add(CMediaSample* pSample) {
    pSample->m_pNext = m_List;
    m_List = pSample;
    ++m_nOnList;
}

CMediaSample* CBaseAllocator::CSampleList::RemoveHead() {
    CMediaSample* pSample = m_List;
    if (pSample != NULL) {
        m_List = pSample->m_pNext;
        pSample->m_pNext = NULL;
        --m_nOnList;
    }
    return pSample;
}

CBaseAllocator::CBaseAllocator(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr, BOOL)
    : CUnknown(pName, pUnk), m_hSem(CreateSemaphoreA(NULL, 0, 0x7FFFFFFF, NULL)), m_lWaiting(0), m_lCount(0),
      m_lAllocated(0), m_lSize(0), m_lAlignment(0), m_lPrefix(0), m_bChanged(FALSE), m_bCommitted(FALSE),
      m_bDecommitInProgress(FALSE) {
    if (m_hSem == NULL && phr != NULL)
        *phr = E_OUTOFMEMORY;
}

CBaseAllocator::~CBaseAllocator() {
    if (m_hSem != NULL)
        CloseHandle(m_hSem);
}

STDMETHODIMP CBaseAllocator::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IMemAllocator))
        return GetInterface(static_cast<IMemAllocator*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

LONG CBaseAllocator::GetOutstanding() {
    CAutoLock lock(&m_cs);
    return m_lAllocated - m_lFree.GetCount();
}

STDMETHODIMP CBaseAllocator::SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) {
    CheckPointer(pRequest, E_POINTER);
    CheckPointer(pActual, E_POINTER);
    CAutoLock lock(&m_cs);
    if (m_bCommitted)
        return VFW_E_ALREADY_COMMITTED;
    // Samples still out after a Decommit use the old layout, so it must not change under them.
    if (m_lAllocated != m_lFree.GetCount())
        return VFW_E_BUFFERS_OUTSTANDING;
    // A power of two shares no bit with the number below it: 16 & 15 is 0, while 12 & 11 is 8 and
    // is refused.
    if (pRequest->cbAlign <= 0 || (pRequest->cbAlign & (pRequest->cbAlign - 1)) != 0)
        return VFW_E_BADALIGN;
    if (pRequest->cBuffers < 0 || pRequest->cbBuffer < 0 || pRequest->cbPrefix < 0)
        return E_INVALIDARG;
    m_lCount = pRequest->cBuffers;
    m_lSize = pRequest->cbBuffer;
    m_lAlignment = pRequest->cbAlign;
    m_lPrefix = pRequest->cbPrefix;
    m_bChanged = TRUE;
    *pActual = *pRequest;
    return S_OK;
}

STDMETHODIMP CBaseAllocator::GetProperties(ALLOCATOR_PROPERTIES* pProps) {
    CheckPointer(pProps, E_POINTER);
    CAutoLock lock(&m_cs);
    pProps->cBuffers = m_lCount;
    pProps->cbBuffer = m_lSize;
    pProps->cbAlign = m_lAlignment;
    pProps->cbPrefix = m_lPrefix;
    return S_OK;
}

STDMETHODIMP CBaseAllocator::Commit() {
    CAutoLock lock(&m_cs);
    if (m_bCommitted)
        return S_OK;
    // A decommit still waiting for its buffers is simply called off.
    if (m_bDecommitInProgress) {
        m_bDecommitInProgress = FALSE;
        m_bCommitted = TRUE;
        return S_OK;
    }
    // A failed Alloc leaves the allocator decommitted, so Commit can be tried again.
    HRESULT hr = Alloc();
    if (FAILED(hr))
        return hr;
    m_bCommitted = TRUE;
    return S_OK;
}

STDMETHODIMP CBaseAllocator::Decommit() {
    BOOL bFree = FALSE;
    {
        CAutoLock lock(&m_cs);
        if (!m_bCommitted)
            return S_OK;
        m_bCommitted = FALSE;
        // With 4 samples allocated and 3 on the list, freeing is put off until ReleaseBuffer takes
        // back the fourth.
        if (m_lFree.GetCount() < m_lAllocated)
            m_bDecommitInProgress = TRUE;
        else
            bFree = TRUE;
        // Woken threads find m_bCommitted cleared and leave GetBuffer with VFW_E_NOT_COMMITTED;
        // without this they would sleep on.
        WakeWaiters();
        if (bFree)
            Free();
    }
    return S_OK;
}

void CBaseAllocator::WakeWaiters() {
    if (m_lWaiting != 0) {
        ReleaseSemaphore(m_hSem, m_lWaiting, NULL);
        m_lWaiting = 0;
    }
}

STDMETHODIMP CBaseAllocator::GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME*, REFERENCE_TIME*,
                                       DWORD dwFlags) {
    CheckPointer(ppBuffer, E_POINTER);
    *ppBuffer = NULL;
    CMediaSample* pSample = NULL;
    for (;;) {
        {
            CAutoLock lock(&m_cs);
            if (!m_bCommitted)
                return VFW_E_NOT_COMMITTED;
            pSample = m_lFree.RemoveHead();
            if (pSample != NULL)
                break;
            if (dwFlags & AM_GBF_NOWAIT)
                return VFW_E_TIMEOUT;
            // The waiter is counted before the lock is dropped, so a ReleaseBuffer that runs
            // before the wait begins still releases the semaphore, which keeps that count until
            // the wait takes it.
            ++m_lWaiting;
        }
        // Waking promises no sample: another thread may have taken it, or a Decommit may have
        // come, so the loop checks everything again.
        WaitForSingleObject(m_hSem, INFINITE);
    }
    // The sample keeps its allocator alive until it comes back.
    NonDelegatingAddRef();
    pSample->m_cRef = 1;
    *ppBuffer = pSample;
    return S_OK;
}

STDMETHODIMP CBaseAllocator::ReleaseBuffer(IMediaSample* pBuffer) {
    CheckPointer(pBuffer, E_POINTER);
    {
        CAutoLock lock(&m_cs);
        CMediaSample* pSample = static_cast<CMediaSample*>(pBuffer);
        // A type change attached for the last use must not show up on the buffer's next use.
        pSample->SetMediaType(NULL);
        m_lFree.Add(pSample);
        if (m_lWaiting != 0) {
            ReleaseSemaphore(m_hSem, 1, NULL);
            --m_lWaiting;
        }
        if (m_bDecommitInProgress && m_lFree.GetCount() == m_lAllocated) {
            m_bDecommitInProgress = FALSE;
            Free();
        }
    }
    // This pairs with the reference taken in GetBuffer. It may be the last one and destroy the
    // allocator, m_cs included, so it comes after the lock is released.
    NonDelegatingRelease();
    return S_OK;
}

HRESULT CBaseAllocator::Alloc() {
    // Count and size start at zero, so a Commit before SetProperties ends here.
    if (m_lCount <= 0 || m_lSize <= 0)
        return VFW_E_SIZENOTSET;
    m_bChanged = FALSE;
    return S_OK;
}

CMemAllocator::CMemAllocator(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr)
    : CBaseAllocator(pName, pUnk, phr), m_pBuffer(NULL) {}

CMemAllocator::~CMemAllocator() {
    // The buffers have to go while this class is still alive, because Free is pure virtual in the
    // base. ReallyFree may then run a second time, which does nothing on an empty list and a null
    // block.
    Decommit();
    ReallyFree();
}

CUnknown* WINAPI CMemAllocator::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr) {
    CUnknown* p = new (std::nothrow) CMemAllocator(NAME("CMemAllocator"), pUnk, phr);
    if (p == NULL && phr != NULL)
        *phr = E_OUTOFMEMORY;
    return p;
}

STDMETHODIMP CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) {
    CheckPointer(pRequest, E_POINTER);
    CheckPointer(pActual, E_POINTER);
    // Working on a copy leaves the caller's request as it was; the rounded size is reported
    // through pActual.
    ALLOCATOR_PROPERTIES request = *pRequest;
    // The base class tests this too, but the remainder below needs a nonzero alignment first.
    if (request.cbAlign <= 0 || (request.cbAlign & (request.cbAlign - 1)) != 0)
        return VFW_E_BADALIGN;
    // Each buffer, prefix included, starts on an aligned address.
    LONG whole = request.cbBuffer + request.cbPrefix;
    // With cbBuffer 1000, cbPrefix 10 and cbAlign 16 the whole is 1010 and the remainder 2, so
    // cbBuffer grows by 14 to 1014 and each buffer takes 1024 bytes.
    LONG rem = whole % request.cbAlign;
    if (rem != 0)
        request.cbBuffer += request.cbAlign - rem;
    return CBaseAllocator::SetProperties(&request, pActual);
}

HRESULT CMemAllocator::Alloc() {
    HRESULT hr = CBaseAllocator::Alloc();
    if (FAILED(hr))
        return hr;
    ReallyFree();
    // The sum is done in 64 bits so that a large count times size cannot wrap before the limit
    // test. The extra m_lAlignment bytes leave room for moving the start up to an aligned address.
    LONGLONG stride = (LONGLONG)m_lSize + m_lPrefix;
    LONGLONG total = stride * m_lCount + m_lAlignment;
    if (total > 0x7FFFFFFF)
        return E_OUTOFMEMORY;
    m_pBuffer = new (std::nothrow) BYTE[(size_t)total];
    if (m_pBuffer == NULL)
        return E_OUTOFMEMORY;
    // Rounds up to the alignment: with 16, a block at 0x1005 starts its buffers at 0x1010.
    DWORD_PTR base = ((DWORD_PTR)m_pBuffer + m_lAlignment - 1) & ~(DWORD_PTR)(m_lAlignment - 1);
    for (LONG i = 0; i < m_lCount; ++i) {
        // The sample's pointer lies just past the prefix, so the prefix bytes sit directly before
        // the data. With a stride of 1024 and a prefix of 10, the second sample points to base +
        // 1034.
        LPBYTE p = (LPBYTE)base + i * stride + m_lPrefix;
        CMediaSample* pSample =
            new (std::nothrow) CMediaSample(NAME("Default memory media sample"), this, &hr, p, m_lSize);
        if (pSample == NULL) {
            ReallyFree();
            return E_OUTOFMEMORY;
        }
        m_lFree.Add(pSample);
        ++m_lAllocated;
    }
    return S_OK;
}

void CMemAllocator::Free() { ReallyFree(); }

void CMemAllocator::ReallyFree() {
    ASSERT(m_lAllocated == m_lFree.GetCount());
    while (CMediaSample* pSample = m_lFree.RemoveHead())
        delete pSample;
    // Zero matches the emptied list, so nothing counts as outstanding and SetProperties is allowed
    // again.
    m_lAllocated = 0;
    delete[] m_pBuffer;
    m_pBuffer = NULL;
}
