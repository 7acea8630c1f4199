#pragma once

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <ocidl.h>
#include <strmif.h>

class CPosPassThru;

// Plumbing the export filters share: their file-name field, their one
// property page and their seeking.
class UExportFilterUtils {
public:
    // The name in the ANSI field; a name that does not fit is refused
    // (E_INVALIDARG): a cut one would write some other file.
    static HRESULT ToFileName(LPCOLESTR name, char (&text)[MAX_PATH]);
    // The field as a name the caller frees (CoTaskMemFree); a type given
    // is cleared, as the filters keep none.
    static HRESULT GetFileName(const char* fileName, LPOLESTR* name, AM_MEDIA_TYPE* type);
    // A page list of just the page given, the caller's to free.
    static HRESULT OnePage(CAUUID* pages, const GUID& page);
    // The seeking interface asked of the filter, passed through to the lead
    // pin; seeking is made on first use and stays the filter's.
    static HRESULT QuerySeeking(CPosPassThru*& seeking, LPUNKNOWN owner, IPin* lead, REFIID riid, void** ppv);
};
