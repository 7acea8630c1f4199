/*
 * Does the work behind the export filters' COM methods and the format handling of their input
 * pins. File names pass between the wide strings of COM and an ANSI field of MAX_PATH characters,
 * and memory handed to a caller comes from the COM task allocator. The two type checks have to
 * pass before ReadSound or ReadPicture is called, because the readers cast the format block
 * without testing it again.
 */
#include "commonfilters/movie/UExportFilterUtils.h"

#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "platform/dshowbase/CCritSec.h"
#include "platform/dshowbase/CPosPassThru.h"
#include "windowsutils/CTracer.h"

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

HRESULT UExportFilterUtils::ToFileName(LPCOLESTR name, char (&text)[MAX_PATH]) {
    if (!name)
        return E_POINTER;
    // The length test leaves room for the terminator. The conversion can still fail where a
    // double-byte code page needs more bytes than characters, and its zero result is refused in
    // the same way.
    if (lstrlenW(name) >= MAX_PATH ||
        !WideCharToMultiByte(CP_ACP, 0, name, -1, text, MAX_PATH, nullptr, nullptr))
        return E_INVALIDARG;
    return S_OK;
}

HRESULT UExportFilterUtils::SetFileName(CCritSec& lock, LPCOLESTR name, char (&field)[MAX_PATH]) {
    char text[MAX_PATH];
    const HRESULT hr = ToFileName(name, text);
    if (FAILED(hr))
        return hr;
    // The name is converted into a local buffer first, so the lock covers just the copy and a
    // refused name never reaches the field.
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
    // The length of -1 converts the terminator too. An ANSI text never yields more wide characters
    // than it has bytes, so MAX_PATH of them are enough.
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
        // A zero count keeps the caller from walking a null array.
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
        // A failed helper is deleted and the pointer cleared, so the next query tries again
        // instead of using a broken object.
        if (FAILED(hr)) {
            delete seeking;
            seeking = nullptr;
            return hr;
        }
    }
    // The non-delegating query asks the helper itself; the plain one would go to its owner, the
    // filter, and come back here.
    return seeking->NonDelegatingQueryInterface(riid, ppv);
}

HRESULT UExportFilterUtils::TraceStart(HRESULT hr) {
    char text[64];
    snprintf(text, sizeof(text), "Start result %d", int(hr));
    CTracer::Trace(text);
    return hr;
}

bool UExportFilterUtils::IsPcmSound(const AM_MEDIA_TYPE* type) {
    if (!type || type->majortype != MEDIATYPE_Audio || type->formattype != FORMAT_WaveFormatEx ||
        !type->pbFormat || type->cbFormat < sizeof(WAVEFORMATEX))
        return false;
    // Only the plain PCM tag passes; PCM wrapped in the extensible wave format has another tag and
    // is refused.
    return reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat)->wFormatTag == WAVE_FORMAT_PCM;
}

bool UExportFilterUtils::IsVideoType(const AM_MEDIA_TYPE* type) {
    if (!type || !type->pbFormat)
        return false;
    if (type->formattype == FORMAT_VideoInfo2)
        return type->cbFormat >= sizeof(VIDEOINFOHEADER2);
    return type->formattype == FORMAT_VideoInfo && type->cbFormat >= sizeof(VIDEOINFOHEADER);
}

void UExportFilterUtils::ReadSound(const AM_MEDIA_TYPE* type, LONG& sampleRate, WORD& channels, WORD& bits) {
    const WAVEFORMATEX* wf = reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat);
    sampleRate = LONG(wf->nSamplesPerSec);
    channels = wf->nChannels;
    bits = wf->wBitsPerSample;
}

void UExportFilterUtils::ReadPicture(const AM_MEDIA_TYPE* type, EColorFormat& color, WORD& width,
                                     WORD& height, bool& topDown, double& frameRate) {
    color = UDirectShowUtils::GetColorFormat(type);
    const BITMAPINFOHEADER* bih = UDirectShowUtils::GetBitmapInfoHeader(type);
    const RECT* target = nullptr;
    REFERENCE_TIME frameTime = 0;
    if (type->formattype == FORMAT_VideoInfo2) {
        const VIDEOINFOHEADER2* v = reinterpret_cast<const VIDEOINFOHEADER2*>(type->pbFormat);
        target = &v->rcTarget;
        frameTime = v->AvgTimePerFrame;
    } else {
        const VIDEOINFOHEADER* v = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat);
        target = &v->rcTarget;
        frameTime = v->AvgTimePerFrame;
    }
    const LONG tw = target->right - target->left, th = target->bottom - target->top;
    // Width and height fall back separately. An empty target rectangle over a bitmap of 720 by
    // -576 gives 720 by 576, the sign of the height being used only for the row order below.
    width = WORD(tw > 0 ? tw : (bih ? bih->biWidth : 0));
    height = WORD(th > 0 ? th : (bih ? std::labs(bih->biHeight) : 0));
    // The range test relies on the RGB formats standing together in the enumeration. Within it, a
    // negative bitmap height marks top-down rows.
    topDown = !(color >= kColorRgb8 && color <= kColorRgb32) || (bih && bih->biHeight < 0);
    frameRate = UDirectShowUtils::GetFrameRate(frameTime);
}
