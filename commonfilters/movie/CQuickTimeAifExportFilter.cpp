/*
 * Implements an export renderer with a video and an audio input, where settings are kept on the
 * pins and the writing is done by an engine in the filter. Codec interfaces asked of the filter
 * are passed on to the matching pin. When a pin makes its track, it copies the format and settings
 * it holds at that moment into it, and the track is then bound to the engine. Settings therefore
 * have to be in place before the tracks are created.
 */
#include "commonfilters/movie/CQuickTimeAifExportFilter.h"

#include "commonfilters/movie/UQuickTimeUtils.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Pins

CQuickTimeExportInputPin::CQuickTimeExportInputPin(CQuickTimeAifExportFilter* filter, CCritSec* lock,
                                                   HRESULT* phr, bool video)
    : CTwinExportInputPin(filter, lock, phr, video, "CQuickTimeExportInputPin"), mCodec(-1), mQuality(95),
      mBitrate(320000), mFlag(0) {}

// One class serves both inputs, so mVideo decides which codec interfaces it admits to. Both video
// interface ids lead to the same pointer.
STDMETHODIMP CQuickTimeExportInputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!mVideo && riid == IID_IQuickTimeAudioExportCodec)
        return GetInterface(static_cast<IQuickTimeAudioExportCodec*>(this), ppv);
    if (mVideo && (riid == IID_IQuickTimeVideoExportCodec || riid == IID_IQuickTimeVideoExportCodec2))
        return GetInterface(static_cast<IQuickTimeVideoExportCodec*>(this), ppv);
    if (riid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    return CTwinExportInputPin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CQuickTimeExportInputPin::GetPages(CAUUID* pages) {
    return UExportFilterUtils::OnePage(pages, mVideo ? CLSID_QuickTimeVideoExportPropertyPage
                                                     : CLSID_QuickTimeAudioExportPropertyPage);
}

// Shared by the audio and video interfaces. The value is stored unchecked, and -1 takes the pin
// out of the export.
STDMETHODIMP CQuickTimeExportInputPin::SetCodec(LONG code) {
    mCodec = code;
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::GetCodec(LONG* code) {
    CheckPointer(code, E_POINTER);
    *code = mCodec;
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::SetFlag(BYTE flag) {
    mFlag = flag;
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::GetFlag(BYTE* flag) {
    CheckPointer(flag, E_POINTER);
    *flag = mFlag;
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::SetQuality(LONG quality) {
    // Clamping to 0..100 here is what lets GetQuality narrow the value to a BYTE without loss: 150
    // is stored as 100 and -5 as 0.
    mQuality = std::max<LONG>(0, std::min<LONG>(100, quality));
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::GetQuality(BYTE* quality) {
    CheckPointer(quality, E_POINTER);
    *quality = BYTE(mQuality);
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::SetBitrate(LONG bitrate) {
    mBitrate = bitrate;
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::GetBitrate(LONG* bitrate) {
    CheckPointer(bitrate, E_POINTER);
    *bitrate = mBitrate;
    return S_OK;
}

bool CQuickTimeExportInputPin::AcceptsPicture(EColorFormat color) const {
    // Relies on the order of the enumeration: every format numbered between these two is accepted.
    return color >= kColorRgb555 && color <= kColorRgb32;
}

// The caller receives a new track filled with copies, so a setter called on the pin afterwards
// does not change it.
CQuickTimeTrackExport* CQuickTimeExportInputPin::CreateTrack() {
    if (mVideo) {
        CQuickTimeVideoExport* t = new CQuickTimeVideoExport;
        t->SetColor(mColor);
        t->SetWidth(mWidth);
        t->SetHeight(mHeight);
        t->SetTopDown(mTopDown);
        t->SetFrameRate(mFrameRate);
        // The pin keeps quality on its 0..100 scale; the conversion to QuickTime's scale happens
        // just here.
        t->SetQuality(UQuickTimeUtils::SelvaneToQuickTimeQuality(mQuality));
        t->SetBitrate(mBitrate);
        // The codec is held as a signed LONG so that -1 can mean none, and is turned into an
        // unsigned four-character code for the track.
        t->SetCodecType(OSType(mCodec));
        return t;
    }
    CQuickTimeAudioExport* t = new CQuickTimeAudioExport;
    t->SetChannels(short(mChannels));
    t->SetBitsPerSample(short(mBits));
    t->SetSampleRate(mSampleRate);
    t->SetFlag(mFlag);
    t->SetCodecType(OSType(mCodec));
    return t;
}

// Gives the track the engine of the filter that owns this pin, so the two inputs write through the
// same exporter.
void CQuickTimeExportInputPin::BindTrack(CQuickTimeTrackExport* track) {
    track->SetExporter(mFilter->Engine());
}

// ---------------------------------------------------------------------------
// Filter

CUnknown* CALLBACK CQuickTimeAifExportFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    return Created(new CQuickTimeAifExportFilter(outer, phr), phr);
}

// Passing -1 for both codecs means that neither input takes part until a codec is set on it.
CQuickTimeAifExportFilter::CQuickTimeAifExportFilter(LPUNKNOWN outer, HRESULT* phr)
    : CQuickTimeAifExportFilter(outer, phr, TEXT("Selvane QT AIFF Export"), CLSID_SelvaneQtAifExport,
                                FourCC('A', 'I', 'F', 'F'), -1, -1) {}

CQuickTimeAifExportFilter::CQuickTimeAifExportFilter(LPUNKNOWN outer, HRESULT* phr, LPCTSTR name,
                                                     REFCLSID clsid, OSType fileType, LONG videoCodec,
                                                     LONG audioCodec)
    : CTwinExportFilter(this, name, outer, clsid, fileType, phr) {
    // The pins are made by the base class and may be missing; the codecs are set on both or on
    // neither.
    if (mVideoPin && mAudioPin) {
        mVideoPin->SetCodec(videoCodec);
        mAudioPin->SetCodec(audioCodec);
    }
}

STDMETHODIMP CQuickTimeAifExportFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CAutoLock lock(&mFilterLock);
    if (riid == IID_IQuickTimeAifFileType)
        return GetInterface(static_cast<IQuickTimeExportFileType*>(this), ppv);
    // The interface handed out belongs to the pin, so what a client sets through the filter is the
    // same state as when it asks the pin itself.
    if (riid == IID_IQuickTimeAudioExportCodec)
        return mAudioPin->NonDelegatingQueryInterface(riid, ppv);
    if (riid == IID_IQuickTimeVideoExportCodec || riid == IID_IQuickTimeVideoExportCodec2)
        return mVideoPin->NonDelegatingQueryInterface(riid, ppv);
    return CTwinExportFilter::NonDelegatingQueryInterface(riid, ppv);
}

bool CQuickTimeAifExportFilter::StartExport() {
    mEngine.Start();
    return true;
}
