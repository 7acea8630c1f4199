#pragma once

#include "platform/dshowbase/CCritSec.h"
#include "platform/dshowbase/CMediaSample.h"
#include "platform/dshowbase/CUnknown.h"

#include <strmif.h>

// The protocol of IMemAllocator: properties may change only while
// decommitted with every buffer home; GetBuffer waits for a free buffer;
// Decommit wakes the waiters and frees the buffers once the last one is back.
// Each outstanding sample holds a reference on its allocator.
class CBaseAllocator : public CUnknown, public IMemAllocator {
public:
    CBaseAllocator(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr, BOOL bEvent = TRUE);
    virtual ~CBaseAllocator();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* pProps) override;
    STDMETHODIMP Commit() override;
    STDMETHODIMP Decommit() override;
    STDMETHODIMP GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                           DWORD dwFlags) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* pBuffer) override;

    BOOL IsCommitted() const { return m_bCommitted; }
    // Buffers currently outside the free list.
    LONG GetOutstanding();

protected:
    // A singly linked list through CMediaSample::m_pNext.
    class CSampleList {
    public:
        CSampleList() : m_List(NULL), m_nOnList(0) {}
        CMediaSample* Head() const { return m_List; }
        static CMediaSample* Next(CMediaSample* pSample) { return pSample->m_pNext; }
        int GetCount() const { return m_nOnList; }
        void Add(CMediaSample* pSample);
        CMediaSample* RemoveHead();

    private:
        CMediaSample* m_List;
        int m_nOnList;
    };

    // Makes m_lCount buffers of m_lSize bytes; called by Commit.
    virtual HRESULT Alloc();
    // Frees the buffers; called once all of them are on the free list.
    virtual void Free() = 0;

    CCritSec m_cs;
    CSampleList m_lFree;
    HANDLE m_hSem;
    LONG m_lWaiting;
    LONG m_lCount;
    LONG m_lAllocated;
    LONG m_lSize;
    LONG m_lAlignment;
    LONG m_lPrefix;
    BOOL m_bChanged;
    BOOL m_bCommitted;
    BOOL m_bDecommitInProgress;

private:
    void WakeWaiters();
};

// Buffers in one block of process memory.
class CMemAllocator : public CBaseAllocator {
public:
    CMemAllocator(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr);
    ~CMemAllocator();

    static CUnknown* WINAPI CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override;

protected:
    HRESULT Alloc() override;
    void Free() override;
    void ReallyFree();

    LPBYTE m_pBuffer;
};
