/*
 * Appends the bytes of incoming samples to a file on disk. The name is set beforehand and kept in
 * the ANSI code page; the file is opened by Receive when a sample finds none open, and closed by
 * Stop. Receive and Stop both hold mFileLock throughout, so a stop waits for a write under way.
 */
#include "commonfilters/writers/CFileWriterFilter.h"

#include <cstring>
#include <new>

CFileWriterFilter::CFileWriterFilter(LPUNKNOWN outer, HRESULT* phr)
    : CUntimedRendererFilter(TEXT("Selvane File Writer"), outer, CLSID_SelvaneFileWriter, phr),
      mFile(INVALID_HANDLE_VALUE) {
    mFileName[0] = 0;
}

CFileWriterFilter::~CFileWriterFilter() { CloseFile(); }

CUnknown* CALLBACK CFileWriterFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CFileWriterFilter* filter = new (std::nothrow) CFileWriterFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

STDMETHODIMP CFileWriterFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IFileSinkFilter)
        return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    return CUntimedRendererFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CFileWriterFilter::SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE*) {
    if (!name)
        return E_POINTER;
    // Converted into a local buffer first, so a failure leaves the old name in place. The
    // terminator counts, so at most 259 bytes of name fit in MAX_PATH.
    char converted[MAX_PATH];
    // A name that does not fit is refused rather than cut to another file's name.
    if (!WideCharToMultiByte(CP_ACP, 0, name, -1, converted, MAX_PATH, nullptr, nullptr))
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    CAutoLock lock(&mLock);
    lstrcpynA(mFileName, converted, MAX_PATH);
    return S_OK;
}

STDMETHODIMP CFileWriterFilter::GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* type) {
    if (!name)
        return E_POINTER;
    *name = static_cast<LPOLESTR>(CoTaskMemAlloc(MAX_PATH * sizeof(WCHAR)));
    // On success the caller owns the string and frees it with CoTaskMemFree.
    if (!*name)
        return E_OUTOFMEMORY;
    {
        CAutoLock lock(&mLock);
        MultiByteToWideChar(CP_ACP, 0, mFileName, -1, *name, MAX_PATH);
    }
    // SetFileName ignores the media type it is given, so an empty one is reported.
    if (type)
        memset(type, 0, sizeof(*type));
    return S_OK;
}

void CFileWriterFilter::CloseFile() {
    if (mFile != INVALID_HANDLE_VALUE)
        CloseHandle(mFile);
    // Marking the handle invalid makes a second call harmless, as when the destructor follows
    // Stop, and tells Receive to create the file again.
    mFile = INVALID_HANDLE_VALUE;
}

STDMETHODIMP CFileWriterFilter::Stop() {
    // The state changes and the file closes under the file lock, so a sample
    // already past its state check cannot reopen (and so empty) the file.
    CAutoLock lock(&mFileLock);
    const HRESULT hr = CUntimedRendererFilter::Stop();
    CloseFile();
    return hr;
}

HRESULT CFileWriterFilter::Receive(IMediaSample* sample) {
    CAutoLock fileLock(&mFileLock);
    {
        // mLock is taken inside mFileLock; keep that order. A sample arriving when stopped is
        // accepted but not written, while a paused filter does write.
        CAutoLock lock(&mLock);
        if (m_State == State_Stopped)
            return S_OK;
    }
    if (mFile == INVALID_HANDLE_VALUE)
        mFile =
            CreateFileA(mFileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    const LONG length = sample->GetActualDataLength();
    DWORD written = 0;
    // A negative length would turn into a huge unsigned count, so it is written as 0 bytes.
    if (!WriteFile(mFile, data, length > 0 ? length : 0, &written, nullptr))
        return HRESULT_FROM_WIN32(GetLastError());
    return S_OK;
}
