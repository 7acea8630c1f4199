/*
 * Holds the plumbing shared by the export filters: converting and storing the file name, building
 * a one-entry page list and answering seeking queries. The functions keep no state; the name
 * field, its lock and the seeking object belong to the calling filter.
 */
#include "commonfilters/UExportFilterUtils.h"

#include "platform/dshowbase/CCritSec.h"
#include "platform/dshowbase/CPosPassThru.h"
#include "windowsutils/CTracer.h"

#include <cstdio>
#include <cstring>

HRESULT UExportFilterUtils::ToFileName(LPCOLESTR name, char (&text)[MAX_PATH]) {
    if (!name)
        return E_POINTER;
    // At most 259 characters pass, leaving room for the terminator. A shorter name can still need
    // too many bytes in a multi-byte code page; the conversion then returns 0 and is refused as
    // well.
    if (lstrlenW(name) >= MAX_PATH ||
        !WideCharToMultiByte(CP_ACP, 0, name, -1, text, MAX_PATH, nullptr, nullptr))
        return E_INVALIDARG;
    return S_OK;
}

HRESULT UExportFilterUtils::SetFileName(CCritSec& lock, LPCOLESTR name, char (&field)[MAX_PATH]) {
    // Converted into a local buffer first, so a refused name leaves the old field untouched and
    // the lock covers only the copy.
    char text[MAX_PATH];
    const HRESULT hr = ToFileName(name, text);
    if (FAILED(hr))
        return hr;
    CAutoLock hold(&lock);
    strcpy(field, text);
    return S_OK;
}

HRESULT UExportFilterUtils::GetFileName(const char* fileName, LPOLESTR* name, AM_MEDIA_TYPE* type) {
    if (!name)
        return E_POINTER;
    *name = static_cast<LPOLESTR>(CoTaskMemAlloc(MAX_PATH * sizeof(WCHAR)));
    if (!*name)
        return E_OUTOFMEMORY;
    MultiByteToWideChar(CP_ACP, 0, fileName, -1, *name, MAX_PATH);
    if (type)
        memset(type, 0, sizeof(*type));
    return S_OK;
}

HRESULT UExportFilterUtils::OnePage(CAUUID* pages, const GUID& page) {
    if (!pages)
        return E_POINTER;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems) {
        pages->cElems = 0;
        return E_OUTOFMEMORY;
    }
    pages->cElems = 1;
    pages->pElems[0] = page;
    return S_OK;
}

HRESULT UExportFilterUtils::QuerySeeking(CPosPassThru*& seeking, LPUNKNOWN owner, IPin* lead, REFIID riid,
                                         void** ppv) {
    if (!seeking) {
        HRESULT hr = S_OK;
        seeking = new CPosPassThru(TEXT("QuickTime Export Pass Through"), owner, &hr, lead);
        if (FAILED(hr)) {
            delete seeking;
            // Reset so that a later query tries again instead of using a deleted object.
            seeking = nullptr;
            return hr;
        }
    }
    // The plain QueryInterface would go back to the owner, which may be the very object asking.
    return seeking->NonDelegatingQueryInterface(riid, ppv);
}

HRESULT UExportFilterUtils::TraceStart(HRESULT hr) {
    char text[64];
    snprintf(text, sizeof(text), "Start result %d", int(hr));
    CTracer::Trace(text);
    return hr;
}
