/*
 * Declares a media sample: a block of memory with its flags, times, media type and data length,
 * offered to filters through IMediaSample2. The object carries its own reference count and a
 * pointer to its allocator, and the two allocator classes named as friends can work on its fields
 * directly. Stream times and media times are kept apart, in separate pairs of fields.
 */
#pragma once

#include <strmif.h>
#include <windows.h>

class CBaseAllocator;

// A buffer handed out by a CBaseAllocator. When its last reference goes,
// it forgets its times and flags and returns to the allocator's free list.
class CMediaSample : public IMediaSample2 {
public:
    CMediaSample(LPCTSTR pName, CBaseAllocator* pAllocator, HRESULT* phr, LPBYTE pBuffer = NULL,
                 LONG length = 0);
    virtual ~CMediaSample();
    // A copy would share the buffer, the media type pointer and the list link with the original.
    CMediaSample(const CMediaSample&) = delete;
    CMediaSample& operator=(const CMediaSample&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    HRESULT SetPointer(BYTE* pBuffer, LONG cBytes);

    STDMETHODIMP GetPointer(BYTE** ppBuffer) override;
    STDMETHODIMP_(LONG) GetSize() override;
    STDMETHODIMP GetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) override;
    STDMETHODIMP SetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) override;
    STDMETHODIMP IsSyncPoint() override;
    STDMETHODIMP SetSyncPoint(BOOL bIsSyncPoint) override;
    STDMETHODIMP IsPreroll() override;
    STDMETHODIMP SetPreroll(BOOL bIsPreroll) override;
    STDMETHODIMP_(LONG) GetActualDataLength() override;
    STDMETHODIMP SetActualDataLength(LONG lActual) override;
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** ppMediaType) override;
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* pMediaType) override;
    STDMETHODIMP IsDiscontinuity() override;
    STDMETHODIMP SetDiscontinuity(BOOL bDiscontinuity) override;
    STDMETHODIMP GetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) override;
    STDMETHODIMP SetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) override;

    STDMETHODIMP GetProperties(DWORD cbProperties, BYTE* pbProperties) override;
    STDMETHODIMP SetProperties(DWORD cbProperties, const BYTE* pbProperties) override;

protected:
    friend class CBaseAllocator;
    friend class CMemAllocator;

    // Media times are not among the AM_SAMPLE_ flags.
    enum { Sample_MediaTimeValid = 0x20 };

    DWORD m_dwFlags;
    DWORD m_dwTypeSpecificFlags;
    LPBYTE m_pBuffer;
    LONG m_lActual;
    LONG m_cbBuffer;
    CBaseAllocator* m_pAllocator;
    // The link sits inside the sample, so a sample can be in one such list at a time.
    CMediaSample* m_pNext;
    REFERENCE_TIME m_Start;
    REFERENCE_TIME m_End;
    LONGLONG m_MediaStart;
    // The span has to fit a LONG: a start of 1000 and an end of 1500 are held as 1000 and 500.
    LONG m_MediaEnd; // media end as a difference from the start
    AM_MEDIA_TYPE* m_pMediaType;
    DWORD m_dwStreamId;

public:
    // Volatile does not make an increment atomic; changing the count from several threads takes
    // interlocked operations.
    volatile LONG m_cRef;
};
