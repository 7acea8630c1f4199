#include "devicefilters/CffExportFilter.h"

#include "contracts/FilterIdentifiers.h"
#include "devicefilters/CffMuxerProfiles.h"

#include <new>

CffExportFilter::CffExportFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* result)
    : CMediaExportFilter(name, outer, clsid, result) {
    // FFmpeg of this generation registers its formats itself: loading the
    // bridge is all the start-up it needs. Without a bridge the filter still
    // answers; its Run fails.
    mLoader.LoadLibraryA();
}

CffExportFilter::~CffExportFilter() { DeleteWriter(); }

CffPspExportFilter::CffPspExportFilter(LPUNKNOWN outer, HRESULT* result)
    : CffExportFilter(TEXT("Quillo Video ff PSP Export"), outer, CLSID_SelvanePspExport, result) {}

CUnknown* CALLBACK CffPspExportFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    CUnknown* filter = new (std::nothrow) CffPspExportFilter(outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CMediaMuxer* CffPspExportFilter::NewWriter() { return new (std::nothrow) CffPspMuxer(); }
