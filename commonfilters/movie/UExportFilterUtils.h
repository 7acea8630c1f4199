#pragma once

#include "basicutils/video/EColorFormat.h"

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <ocidl.h>
#include <strmif.h>

class CCritSec;
class CPosPassThru;

// Plumbing the export filters share: their file-name field, their one
// property page, their seeking and their runs.
class UExportFilterUtils {
public:
    // The name into the field under the filter's lock; a name that does not
    // fit is refused (as ToFileName) and the field keeps the old one.
    static HRESULT SetFileName(CCritSec& lock, LPCOLESTR name, char (&field)[MAX_PATH]);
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
    // PCM sound with its whole wave format.
    static bool IsPcmSound(const AM_MEDIA_TYPE* type);
    // A picture type whose format block holds its whole video header: a
    // shorter block would be read past its end.
    static bool IsVideoType(const AM_MEDIA_TYPE* type);
    // What the input pins keep of an accepted type: the sound's rate,
    // channels and width; the picture's colour, its size (the target
    // rectangle's, else the bitmap's), whether its rows run top down (any
    // non-RGB colour does) and its frame rate.
    static void ReadSound(const AM_MEDIA_TYPE* type, LONG& sampleRate, WORD& channels, WORD& bits);
    static void ReadPicture(const AM_MEDIA_TYPE* type, EColorFormat& color, WORD& width, WORD& height,
                            bool& topDown, double& frameRate);

    // The result of the filter's Run, told to the trace.
    static HRESULT TraceStart(HRESULT hr);
};
