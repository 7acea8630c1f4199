/*
 * Turns the tracks of a movie file into output pins that have no thread: Load opens the file and
 * makes the pins, and the owner then calls FillSample on a pin for each sample it wants. Types,
 * buffer sizes, late skipping and the filling itself go through static methods of the source
 * filter's pins, so both filters negotiate alike. The movie reader owns the track readers and the
 * pins only point at them, so pins must go before the reader closes. A seek sets the reader's time
 * and every pin's start offset, which the next FillSample passes on.
 */
#include "commonfilters/movie/CQuickTimeDecoderPassiveFilter.h"

#include "commonfilters/movie/CQuickTimeDecoderFilter.h"
#include "commonfilters/movie/CQuickTimeTrackReader.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <cstring>

namespace {

// {30792F63-7AA1-4A36-94FF-7F14B54C4BF5}
const GUID kPassiveDecoderClass = {
    0x30792F63, 0x7AA1, 0x4A36, {0x94, 0xFF, 0x7F, 0x14, 0xB5, 0x4C, 0x4B, 0xF5}};

} // namespace

CQuickTimeDecoderPassivePin::CQuickTimeDecoderPassivePin(LPCTSTR objectName, LPCWSTR pinName, HRESULT* phr,
                                                         CQuickTimeDecoderPassiveFilter* filter,
                                                         CQuickTimeTrackReader* track)
    : CBaseOutputPin(objectName, filter, filter->FilterLock(), phr, pinName), mDecoder(filter), mTrack(track),
      mStartOffset(0) {}

STDMETHODIMP CQuickTimeDecoderPassivePin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    // A pin asked for seeking hands out the filter's interface, so all pins share one position and
    // one stop time.
    if (riid == IID_IMediaSeeking)
        return mDecoder->NonDelegatingQueryInterface(riid, ppv);
    return CBaseOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CQuickTimeDecoderPassivePin::Notify(IBaseFilter*, Quality q) {
    // The track itself absorbs the delay. The message goes no further, since this filter has no
    // input to pass it to.
    CQuickTimeDecoderPin::SkipLate(mTrack, q);
    return S_OK;
}

HRESULT CQuickTimeDecoderPassivePin::Active() {
    const HRESULT hr = CBaseOutputPin::Active();
    // The track opens only once the base class has succeeded and only on a connected pin; one that
    // is already open is left as it is.
    if (SUCCEEDED(hr) && IsConnected() && !mTrack->IsOpen())
        mTrack->Open();
    return hr;
}

HRESULT CQuickTimeDecoderPassivePin::Inactive() {
    mTrack->Close();
    return CBaseOutputPin::Inactive();
}

HRESULT CQuickTimeDecoderPassivePin::DecideBufferSize(IMemAllocator* allocator,
                                                      ALLOCATOR_PROPERTIES* request) {
    // Passing the connected type along with the pin lets the shared routine work for pins that do
    // not derive from CQuickTimeDecoderPin.
    return CQuickTimeDecoderPin::DecideBuffers(this, m_mt, allocator, request);
}

// An in-band type on the sample is not taken: the passive pins keep theirs.
HRESULT CQuickTimeDecoderPassivePin::FillSample(IMediaSample* sample) {
    if (!sample)
        return E_POINTER;
    AM_MEDIA_TYPE* type = nullptr;
    // GetMediaType hands over an allocated copy when the sample carries a type, and the caller has
    // to free it.
    if (sample->GetMediaType(&type) == S_OK && type)
        DeleteMediaType(type);
    // Clears the type on the sample too, so that downstream does not take a leftover one for a
    // format change.
    sample->SetMediaType(nullptr);
    // The pin classes of the source filter give these values through StopRounding: 0.5 for sound,
    // 0.0 for video. Here the track's type chooses between them.
    const bool audio = mTrack->GetType() == SoundMediaType;
    return CQuickTimeDecoderPin::FillSample(mTrack, sample, mStartOffset, audio ? 0.5 : 0.0);
}

CQuickTimeDecoderPassiveVideoPin::CQuickTimeDecoderPassiveVideoPin(HRESULT* phr,
                                                                   CQuickTimeDecoderPassiveFilter* filter,
                                                                   CQuickTimeVideoTrackReader* track)
    : CQuickTimeDecoderPassivePin(TEXT("Video Pin"), L"Video Pin", phr, filter, track),
      mOutputColor(kColorUnknown) {
    CQuickTimeDecoderVideoPin::SetUpFormats(mFormats);
}

STDMETHODIMP CQuickTimeDecoderPassiveVideoPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IVideoOutputColor)
        return GetInterface(static_cast<IVideoOutputColor*>(this), ppv);
    return CQuickTimeDecoderPassivePin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CQuickTimeDecoderPassiveVideoPin::SetOutputColor(int color) {
    // The colour is kept in two places that must agree: mFormats shapes the types GetMediaType
    // offers, mOutputColor decides what CheckMediaType accepts. A connection already made is not
    // renegotiated here.
    mOutputColor = EColorFormat(color);
    mFormats.SetOutputColor(EColorFormat(color));
    return S_OK;
}

STDMETHODIMP CQuickTimeDecoderPassiveVideoPin::GetOutputColor(int* color) {
    CheckPointer(color, E_POINTER);
    *color = mOutputColor;
    return S_OK;
}

HRESULT CQuickTimeDecoderPassiveVideoPin::GetMediaType(int position, CMediaType* type) {
    // The downcast of mTrack holds because the constructor takes nothing but a video track reader.
    return CQuickTimeDecoderVideoPin::MakeType(static_cast<CQuickTimeVideoTrackReader*>(mTrack), mFormats,
                                               position, type);
}

HRESULT CQuickTimeDecoderPassiveVideoPin::CheckMediaType(const CMediaType* type) {
    return CQuickTimeDecoderVideoPin::CheckType(static_cast<CQuickTimeVideoTrackReader*>(mTrack),
                                                mOutputColor, type);
}

HRESULT CQuickTimeDecoderPassiveVideoPin::SetMediaType(const CMediaType* type) {
    // The base class goes first, so a type it refuses never reaches the track.
    const HRESULT hr = CQuickTimeDecoderPassivePin::SetMediaType(type);
    if (SUCCEEDED(hr))
        CQuickTimeDecoderVideoPin::ApplyType(static_cast<CQuickTimeVideoTrackReader*>(mTrack), type);
    return hr;
}

CQuickTimeDecoderPassiveAudioPin::CQuickTimeDecoderPassiveAudioPin(HRESULT* phr,
                                                                   CQuickTimeDecoderPassiveFilter* filter,
                                                                   CQuickTimeSoundTrackReader* track)
    : CQuickTimeDecoderPassivePin(TEXT("Audio Pin"), L"Audio Pin", phr, filter, track) {}

HRESULT CQuickTimeDecoderPassiveAudioPin::GetMediaType(int position, CMediaType* type) {
    return CQuickTimeDecoderAudioPin::MakeType(static_cast<CQuickTimeSoundTrackReader*>(mTrack), position,
                                               type);
}

HRESULT CQuickTimeDecoderPassiveAudioPin::CheckMediaType(const CMediaType* type) {
    return CQuickTimeDecoderAudioPin::CheckType(this, type);
}

// ---------------------------------------------------------------------------

CQuickTimeDecoderPassiveFilter::CQuickTimeDecoderPassiveFilter(LPUNKNOWN outer, HRESULT* phr)
    : CSeekableFilter(TEXT("Selvane QuickTime Decoder"), outer, &mLock, kPassiveDecoderClass, phr) {
    mFileName[0] = 0;
}

CQuickTimeDecoderPassiveFilter::~CQuickTimeDecoderPassiveFilter() {
    // Pins first, then the reader, for the same reason as in Load.
    RemovePins();
    mReader.Close();
}

STDMETHODIMP CQuickTimeDecoderPassiveFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    return CSeekableFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CQuickTimeDecoderPassiveFilter::GetPin(int n) {
    // Load adds each pin as a CQuickTimeDecoderPassivePin*, so the entry is cast back to exactly
    // that. The video pin has two bases, and a pointer to the other one would be a different
    // address.
    return static_cast<CQuickTimeDecoderPassivePin*>(mPins.GetAt(n));
}

void CQuickTimeDecoderPassiveFilter::RemovePins() {
    // The filter owns its pins outright and deletes them instead of releasing them. Callers make
    // sure that none is still connected.
    for (int i = 0; i < mPins.GetItemCount(); ++i)
        delete static_cast<CQuickTimeDecoderPassivePin*>(mPins.GetAt(i));
    mPins.RemoveAll();
}

STDMETHODIMP CQuickTimeDecoderPassiveFilter::Load(LPCOLESTR fileName, const AM_MEDIA_TYPE*) {
    CheckPointer(fileName, E_POINTER);
    // The length leaves out the terminator. With MAX_PATH at 260, a name of 259 characters just
    // fits mFileName and one of 260 is refused, which is what makes the lstrcpyW below fit.
    if (lstrlenW(fileName) >= MAX_PATH)
        return E_INVALIDARG;
    // Every refusal comes before the first change, so a rejected Load leaves the current movie and
    // its pins as they were.
    if (m_State != State_Stopped)
        return VFW_E_NOT_STOPPED;
    for (int i = 0; i < mPins.GetItemCount(); ++i)
        if (GetPin(i)->IsConnected())
            return VFW_E_ALREADY_CONNECTED;
    lstrcpyW(mFileName, fileName);
    char path[MAX_PATH];
    // A wide character may need two bytes in the ANSI code page, so a name that fits mFileName can
    // still overflow path. The call then returns 0 and the partly written buffer is emptied.
    if (!WideCharToMultiByte(CP_ACP, 0, fileName, -1, path, MAX_PATH, nullptr, nullptr))
        path[0] = 0;
    // The old pins read the track readers the reader's Close deletes.
    RemovePins();
    mReader.Close();
    mReader.SetPath(path);
    // The name is already stored by now, so a file the reader cannot open leaves the filter with
    // that name and no pins.
    if (!mReader.Open())
        return S_OK;
    // Pin numbers are not track numbers: a movie with a video, a text and a sound track gets pin 0
    // for track 0 and pin 1 for track 2.
    for (int i = 0; i < mReader.GetTrackCount(); ++i) {
        CQuickTimeTrackReader* track = mReader.GetTrack(i);
        HRESULT hr = S_OK;
        CQuickTimeDecoderPassivePin* pin = nullptr;
        if (track->GetType() == VideoMediaType)
            pin = new CQuickTimeDecoderPassiveVideoPin(&hr, this,
                                                       static_cast<CQuickTimeVideoTrackReader*>(track));
        else if (track->GetType() == SoundMediaType)
            pin = new CQuickTimeDecoderPassiveAudioPin(&hr, this,
                                                       static_cast<CQuickTimeSoundTrackReader*>(track));
        else
            continue;
        if (!pin)
            return E_OUTOFMEMORY;
        mPins.Add(pin);
    }
    return S_OK;
}

STDMETHODIMP CQuickTimeDecoderPassiveFilter::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) {
    return CQuickTimeDecoderFilter::CopyCurFile(mFileName, fileName, type);
}

bool CQuickTimeDecoderPassiveFilter::SetCurrentSeconds(double seconds) {
    // A seek to 2.5 sets the reader to 2.5 and gives each pin a start offset of 2.5. There is no
    // streaming thread to halt and restart around it.
    mReader.SetTime(seconds);
    for (int i = 0; i < mPins.GetItemCount(); ++i)
        static_cast<CQuickTimeDecoderPassivePin*>(mPins.GetAt(i))->SetStart(seconds);
    return true;
}

bool CQuickTimeDecoderPassiveFilter::SetStopSeconds(double seconds) {
    mReader.SetStop(seconds);
    return true;
}
