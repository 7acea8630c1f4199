/*
 * Implements a source filter that plays a QuickTime movie through one output pin for each video or
 * sound track. Load opens the movie and creates the pins; each pin's worker thread then pulls
 * samples from its own track reader and stamps them relative to the last seek position. Seeks go
 * through the filter, which halts all pins, moves the reader and restarts them. Pins hold plain
 * pointers to track readers that the movie reader owns, so pins must be deleted before that reader
 * is closed. Much of the work sits in static helpers that receive the track, format list or pin as
 * arguments.
 */
#include "commonfilters/movie/CQuickTimeDecoderFilter.h"

#include "basicutils/video/UColorSpace.h"
#include "commonfilters/movie/CQuickTimeTrackReader.h"
#include "commonfilters/movie/UQuickTimeUtils.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "platform/standins/MovieToolbox.h"

#include <dvdmedia.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <cmath>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------
// Pins

CQuickTimeDecoderPin::CQuickTimeDecoderPin(LPCTSTR objectName, LPCWSTR pinName, HRESULT* phr,
                                           CQuickTimeDecoderFilter* filter, CQuickTimeTrackReader* track)
    : CSourceStream(objectName, phr, filter, pinName), mDecoder(filter), mTrack(track), mStartOffset(0) {}

// Seeking asked of a pin is answered by the filter, so that a seek moves all tracks together and
// not just this one.
STDMETHODIMP CQuickTimeDecoderPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IMediaSeeking)
        return mDecoder->NonDelegatingQueryInterface(riid, ppv);
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CQuickTimeDecoderPin::Notify(IBaseFilter*, Quality q) {
    SkipLate(mTrack, q);
    return S_OK;
}

void CQuickTimeDecoderPin::SkipLate(CQuickTimeTrackReader* track, const Quality& q) {
    // Late is in units of 100 ns, so 5000000 moves the track 0.5 seconds ahead. Messages for early
    // or punctual samples change nothing, so playback is not slowed down.
    if (q.Late > 0)
        track->SetTime(track->GetTime() + double(q.Late) * 1e-7);
}

HRESULT CQuickTimeDecoderPin::OnThreadCreate() {
    // OnThreadDestroy closes the track, so a pin that is started again has to reopen it before the
    // first read.
    if (IsConnected() && !mTrack->IsOpen())
        mTrack->Open();
    // Depends on the option at the moment the thread starts; the filter begins with option 1,
    // which skips this.
    if (mDecoder->GetOption() == 0) {
        HANDLE thread = nullptr;
        // GetCurrentThread returns a pseudo handle that means the calling thread wherever it is
        // used; duplicating it gives a real handle to this thread, which is closed again after the
        // setup.
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        QTMLThreadSetup(GetCurrentThreadId(), thread);
        if (thread)
            CloseHandle(thread);
    }
    return S_OK;
}

HRESULT CQuickTimeDecoderPin::OnThreadDestroy() {
    mTrack->Close();
    return S_OK;
}

// Returns whether there was a worker to stop, which Restart needs to know. The flush must begin
// first: it frees a worker that is blocked in a delivery downstream, for which Stop would
// otherwise wait. Stop ends the sample loop but leaves the thread alive, so that Run can resume
// it.
bool CQuickTimeDecoderPin::Halt() {
    if (!ThreadExists())
        return false;
    DeliverBeginFlush();
    Stop();
    return true;
}

// The offset is stored for stopped pins too, so that a later start stamps from the right place.
// For a running pin it has to be set before Run, or the first sample would carry a time relative
// to the old position, and the flush must end first, since downstream refuses samples during it.
void CQuickTimeDecoderPin::Restart(double seconds, bool wasRunning) {
    {
        CAutoLock lock(&mPinLock);
        mStartOffset = seconds;
    }
    if (wasRunning) {
        DeliverEndFlush();
        Run();
    }
}

// Halt is evaluated as an argument, so the pin has stopped before Restart touches the offset.
void CQuickTimeDecoderPin::SetStart(double seconds) { Restart(seconds, Halt()); }

// Reads the next piece of the track into the sample. S_FALSE, returned at the end of the track or
// when there is no buffer, makes the base class loop stop and send the end of the stream.
HRESULT CQuickTimeDecoderPin::FillSample(CQuickTimeTrackReader* track, IMediaSample* sample,
                                         double startOffset, double stopRounding) {
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return S_FALSE;
    LONG length = 0;
    double start = 0, stop = 0;
    bool continuous = true;
    if (!track->ReadSample(data, sample->GetSize(), &length, &start, &stop, &continuous))
        return S_FALSE;
    // Times restart at zero after a seek: with an offset of 5.0, a piece starting at 5.5 seconds
    // is stamped 5000000. The casts drop fractions, and stopRounding shifts the stop time alone
    // before its cast.
    REFERENCE_TIME t0 = REFERENCE_TIME((start - startOffset) * 1e7);
    REFERENCE_TIME t1 = REFERENCE_TIME((stop - startOffset) * 1e7 + stopRounding);
    sample->SetTime(&t0, &t1);
    sample->SetMediaTime(&t0, &t1);
    sample->SetActualDataLength(length);
    sample->SetDiscontinuity(!continuous);
    // The output is uncompressed, so any sample can be used without the ones before it.
    sample->SetSyncPoint(TRUE);
    return S_OK;
}

HRESULT CQuickTimeDecoderPin::FillBuffer(IMediaSample* sample) {
    AM_MEDIA_TYPE* type = nullptr;
    // A sample carries a type when the format changes in mid-stream. The call returns S_FALSE when
    // there is none, and otherwise a copy that has to be freed here. The change is applied before
    // reading so that this very sample is written in the new format.
    if (sample->GetMediaType(&type) == S_OK && type) {
        ApplySampleType(type);
        DeleteMediaType(type);
    }
    double offset;
    {
        // The lock covers just the copy, so a slow read does not block a thread that sets a new
        // offset.
        CAutoLock lock(&mPinLock);
        offset = mStartOffset;
    }
    return FillSample(mTrack, sample, offset, StopRounding());
}

HRESULT CQuickTimeDecoderPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    return DecideBuffers(this, m_mt, allocator, request);
}

HRESULT CQuickTimeDecoderPin::DecideBuffers(CBasePin* pin, const CMediaType& connected,
                                            IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    CMediaType type;
    // Position 0 is asked even when the connected type has a size, so a pin that can offer no type
    // fails here.
    HRESULT hr = pin->GetMediaType(0, &type);
    if (hr != S_OK)
        return E_FAIL;
    // The connected type decides the frame size; position 0 only when it is unset.
    const LONG size = connected.lSampleSize ? LONG(connected.lSampleSize) : LONG(type.lSampleSize);
    request->cBuffers = 1;
    request->cbBuffer = size;
    if (request->cbAlign < 1)
        request->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual;
    hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    // An allocator may succeed and still grant less than was asked, so the actual values decide.
    return actual.cBuffers < 1 || actual.cbBuffer < size ? E_FAIL : S_OK;
}

// Video -----------------------------------------------------------------------

CQuickTimeDecoderVideoPin::CQuickTimeDecoderVideoPin(HRESULT* phr, CQuickTimeDecoderFilter* filter,
                                                     CQuickTimeVideoTrackReader* track)
    : CQuickTimeDecoderPin(TEXT("Video Pin"), L"Video Pin", phr, filter, track), mOutputColor(kColorUnknown) {
    SetUpFormats(mFormats);
}

void CQuickTimeDecoderVideoPin::SetUpFormats(CColorFormatList& formats) {
    // These limits match what CheckType demands of the height: a top-down frame, whose height is
    // negative.
    formats.SetRgbOnly(true);
    formats.SetTopDownOnly(true);
    formats.SetAllowVideoInfo2(false);
}

CQuickTimeVideoTrackReader* CQuickTimeDecoderVideoPin::VideoTrack() const {
    // Valid because the constructor takes nothing but a video track reader.
    return static_cast<CQuickTimeVideoTrackReader*>(mTrack);
}

STDMETHODIMP CQuickTimeDecoderVideoPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IVideoOutputColor)
        return GetInterface(static_cast<IVideoOutputColor*>(this), ppv);
    return CQuickTimeDecoderPin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CQuickTimeDecoderVideoPin::SetOutputColor(int color) {
    // The colour is kept in two places for two uses: the format list narrows what is offered, and
    // mOutputColor makes CheckType refuse the rest. kColorUnknown lifts the restriction in
    // CheckType.
    mOutputColor = EColorFormat(color);
    mFormats.SetOutputColor(EColorFormat(color));
    return S_OK;
}

STDMETHODIMP CQuickTimeDecoderVideoPin::GetOutputColor(int* color) {
    CheckPointer(color, E_POINTER);
    *color = mOutputColor;
    return S_OK;
}

HRESULT CQuickTimeDecoderVideoPin::GetMediaType(int position, CMediaType* type) {
    return MakeType(VideoTrack(), mFormats, position, type);
}

// Builds the type at one position of the format list, with the frame size and rate of the track. A
// negative position is an error, while one past the end reports that there are no more.
HRESULT CQuickTimeDecoderVideoPin::MakeType(CQuickTimeVideoTrackReader* track, CColorFormatList& formats,
                                            int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    // Brought up to date before the lookup, since the settings of the list may have changed since
    // the last call.
    formats.Update();
    EColorFormat color = kColorUnknown;
    bool topDown = false, videoInfo2 = false;
    if (!formats.GetAt(position, color, topDown, videoInfo2))
        return VFW_S_NO_MORE_ITEMS;
    const WORD width = track->GetWidth(), height = track->GetHeight();
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Video);
    if (videoInfo2)
        UDirectShowUtils::MakeVideoInfo2(type, color, topDown, width, height);
    else
        UDirectShowUtils::MakeVideoInfo(type, color, topDown, width, height);
    const double rate = track->GetFrameRate();
    // A rate of 25 gives 400000 units of 100 ns. A rate of 0 would divide by zero and gives a
    // frame time of 0 instead.
    const REFERENCE_TIME frameTime = rate > 0 ? REFERENCE_TIME(1e7 / rate) : 0;
    // Bytes a frame times 8 times the rate: a 320 x 240 frame of 4 bytes a pixel is 307200 bytes,
    // at 25 frames 61440000 bits a second.
    const DWORD bitRate = DWORD(double(type->lSampleSize) * 8 * rate);
    if (type->formattype == FORMAT_VideoInfo2) {
        VIDEOINFOHEADER2* vih = reinterpret_cast<VIDEOINFOHEADER2*>(type->pbFormat);
        vih->AvgTimePerFrame = frameTime;
        vih->dwBitRate = bitRate;
        // The picture shape equals the frame size, which declares square pixels.
        vih->dwPictAspectRatioX = width;
        vih->dwPictAspectRatioY = height;
    } else {
        VIDEOINFOHEADER* vih = reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat);
        vih->AvgTimePerFrame = frameTime;
        vih->dwBitRate = bitRate;
    }
    return S_OK;
}

HRESULT CQuickTimeDecoderVideoPin::CheckMediaType(const CMediaType* type) {
    return CheckType(VideoTrack(), mOutputColor, type);
}

// Accepts a type just when the track is open and could draw it as described. Both format blocks
// are allowed here, although the list offers the plain one alone.
HRESULT CQuickTimeDecoderVideoPin::CheckType(CQuickTimeVideoTrackReader* track, EColorFormat outputColor,
                                             const CMediaType* type) {
    if (!type || !track->IsOpen() || *type->Type() != MEDIATYPE_Video)
        return E_FAIL;
    if ((type->formattype != FORMAT_VideoInfo && type->formattype != FORMAT_VideoInfo2) || !type->pbFormat)
        return E_FAIL;
    const BITMAPINFOHEADER* bih = UDirectShowUtils::GetBitmapInfoHeader(type);
    // A height of zero or above is bottom-up or empty and is refused; the negative sign is relied
    // on when the size is computed below.
    if (!bih || bih->biHeight >= 0 || bih->biWidth != track->GetWidth())
        return E_FAIL;
    const EColorFormat color = UDirectShowUtils::GetColorFormat(type);
    // A result of 0 stands for a colour format that has no QuickTime pixel format.
    if (UQuickTimeUtils::GetPixelFormat(color) == 0)
        return E_FAIL;
    // The image size must agree exactly with line size times height: lines of 1280 bytes at a
    // height of -240 require 307200.
    const DWORD size = DWORD(UColorSpace::GetLineSize(color, WORD(bih->biWidth))) * DWORD(-bih->biHeight);
    // The depth test relies on the order of the enumeration: formats from kColorRgbx32 upwards
    // have 32 bits, kColorRgb24 has 24, and what remains has 16.
    if (bih->biSizeImage != size || bih->biBitCount != (color == kColorRgb24    ? 24
                                                        : color >= kColorRgbx32 ? 32
                                                                                : 16))
        return E_FAIL;
    if (outputColor != kColorUnknown && color != outputColor)
        return E_FAIL;
    return S_OK;
}

HRESULT CQuickTimeDecoderVideoPin::SetMediaType(const CMediaType* type) {
    HRESULT hr = CQuickTimeDecoderPin::SetMediaType(type);
    // The track changes its format after the base class has accepted the type, so a failed call
    // leaves the reader as it was.
    if (SUCCEEDED(hr))
        VideoTrack()->SetPixelFormat(UDirectShowUtils::GetColorFormat(type));
    return hr;
}

// Handles a change of type that arrives with a sample. An unusable colour is ignored, keeping the
// old type; otherwise the connection type and the reader change together, so that they cannot
// disagree.
void CQuickTimeDecoderVideoPin::ApplySampleType(const AM_MEDIA_TYPE* type) {
    if (UQuickTimeUtils::GetPixelFormat(UDirectShowUtils::GetColorFormat(type)) == 0)
        return;
    m_mt = *type;
    ApplyType(VideoTrack(), type);
}

void CQuickTimeDecoderVideoPin::ApplyType(CQuickTimeVideoTrackReader* track, const AM_MEDIA_TYPE* type) {
    const EColorFormat color = UDirectShowUtils::GetColorFormat(type);
    // Tested again because this helper can be called without ApplySampleType's check.
    if (UQuickTimeUtils::GetPixelFormat(color) != 0)
        track->SetPixelFormat(color);
}

// Audio -----------------------------------------------------------------------

CQuickTimeDecoderAudioPin::CQuickTimeDecoderAudioPin(HRESULT* phr, CQuickTimeDecoderFilter* filter,
                                                     CQuickTimeSoundTrackReader* track)
    : CQuickTimeDecoderPin(TEXT("Audio Pin"), L"Audio Pin", phr, filter, track) {}

HRESULT CQuickTimeDecoderAudioPin::GetMediaType(int position, CMediaType* type) {
    return MakeType(static_cast<CQuickTimeSoundTrackReader*>(mTrack), position, type);
}

// A sound track has one type, plain PCM in the track's own layout, so positions above 0 report
// that there are no more.
HRESULT CQuickTimeDecoderAudioPin::MakeType(CQuickTimeSoundTrackReader* track, int position,
                                            CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    type->SetFormatType(&FORMAT_WaveFormatEx);
    WAVEFORMATEX* wf = reinterpret_cast<WAVEFORMATEX*>(type->AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    if (!wf)
        return E_OUTOFMEMORY;
    // Clearing the block also sets cbSize to 0, meaning that no extra bytes follow the structure.
    memset(wf, 0, sizeof(WAVEFORMATEX));
    wf->wFormatTag = WAVE_FORMAT_PCM;
    wf->nChannels = WORD(track->GetChannels());
    wf->nSamplesPerSec = track->GetSampleRate();
    wf->wBitsPerSample = WORD(track->GetSampleBits());
    // Two channels of 16 bits make 4 bytes a block; at 44100 blocks a second that is 176400 bytes
    // a second.
    wf->nBlockAlign = WORD(wf->wBitsPerSample * wf->nChannels / 8);
    wf->nAvgBytesPerSec = wf->nBlockAlign * wf->nSamplesPerSec;
    // DecideBuffers takes the buffer size from this value, so it has to cover the largest piece
    // the pin will read at once.
    type->SetSampleSize(ULONG(track->PeekBufferSize()));
    type->SetTemporalCompression(FALSE);
    return S_OK;
}

HRESULT CQuickTimeDecoderAudioPin::CheckMediaType(const CMediaType* type) { return CheckType(this, type); }

// Compares with the single type the pin offers, including the bytes of the format block, so a
// different rate, depth or channel count is refused. It goes through GetMediaType and so follows
// the track as it is now.
HRESULT CQuickTimeDecoderAudioPin::CheckType(CBasePin* pin, const CMediaType* type) {
    CMediaType offered;
    if (!type || pin->GetMediaType(0, &offered) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return *type == offered ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// ---------------------------------------------------------------------------
// Filter

CUnknown* CALLBACK CQuickTimeDecoderFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CQuickTimeDecoderFilter* f = new CQuickTimeDecoderFilter(outer, phr);
    if (!f && phr)
        *phr = E_OUTOFMEMORY;
    return f;
}

CQuickTimeDecoderFilter::CQuickTimeDecoderFilter(LPUNKNOWN outer, HRESULT* phr)
    : CSeekableSource(TEXT("Selvane QuickTime Decoder"), outer, CLSID_SelvaneQuickTimeDecoder, phr),
      mOption(1) {
    // GetCurFile copies this array, so it must be a valid string even before the first Load.
    mFileName[0] = 0;
}

CQuickTimeDecoderFilter::~CQuickTimeDecoderFilter() {
    // The pins go first, while the track readers they point to still exist.
    RemovePins();
    mReader.Close();
}

STDMETHODIMP CQuickTimeDecoderFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    if (riid == IID_IQuickTimeDecoderOption)
        return GetInterface(static_cast<IQuickTimeDecoderOption*>(this), ppv);
    return CSeekableSource::NonDelegatingQueryInterface(riid, ppv);
}

void CQuickTimeDecoderFilter::RemovePins() {
    // Each pin takes itself out of the filter's table as it goes.
    while (m_iPins > 0)
        delete m_paStreams[m_iPins - 1];
}

// Replaces the current movie. The checks come before any change, so a refused call leaves the old
// file and pins in place; the filter must be stopped and no pin connected. If the reader cannot
// open the file, the result is still S_OK, with no pins, and GetCurFile reports the new name.
STDMETHODIMP CQuickTimeDecoderFilter::Load(LPCOLESTR fileName, const AM_MEDIA_TYPE*) {
    CheckPointer(fileName, E_POINTER);
    // A longer name would open some other file.
    if (lstrlenW(fileName) >= MAX_PATH)
        return E_INVALIDARG;
    // Held to the end, so the filter cannot leave the stopped state while its pins are being
    // exchanged.
    CAutoLock lock(&m_cStateLock);
    if (m_State != State_Stopped)
        return VFW_E_NOT_STOPPED;
    for (int i = 0; i < m_iPins; ++i)
        if (m_paStreams[i]->IsConnected())
            return VFW_E_ALREADY_CONNECTED;
    // The old pins read track readers the reader's Close deletes.
    RemovePins();
    lstrcpyW(mFileName, fileName);
    char path[MAX_PATH];
    // The length -1 includes the closing zero in the conversion. A name that cannot be converted
    // becomes an empty path, not a half-written one.
    if (!WideCharToMultiByte(CP_ACP, 0, fileName, -1, path, MAX_PATH, nullptr, nullptr))
        path[0] = 0;
    mReader.Close();
    mReader.SetPath(path);
    if (!mReader.Open())
        return S_OK;
    for (int i = 0; i < mReader.GetTrackCount(); ++i) {
        CQuickTimeTrackReader* track = mReader.GetTrack(i);
        HRESULT hr = S_OK;
        CSourceStream* pin = nullptr;
        // The pointer is not stored here: the base class constructor enters the pin in the
        // filter's table, from which RemovePins later deletes it. Tracks that are neither video
        // nor sound get no pin.
        if (track->GetType() == VideoMediaType)
            pin = new CQuickTimeDecoderVideoPin(&hr, this, static_cast<CQuickTimeVideoTrackReader*>(track));
        else if (track->GetType() == SoundMediaType)
            pin = new CQuickTimeDecoderAudioPin(&hr, this, static_cast<CQuickTimeSoundTrackReader*>(track));
        else
            continue;
        if (!pin)
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

STDMETHODIMP CQuickTimeDecoderFilter::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) {
    return CopyCurFile(mFileName, fileName, type);
}

// Returns the name in memory from the task allocator, which the caller frees with CoTaskMemFree.
// The whole array is copied, so the block has room for MAX_PATH characters whatever the length of
// the name. Before a Load the name is empty.
HRESULT CQuickTimeDecoderFilter::CopyCurFile(const WCHAR (&name)[MAX_PATH], LPOLESTR* fileName,
                                             AM_MEDIA_TYPE* type) {
    CheckPointer(fileName, E_POINTER);
    *fileName = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof(name)));
    if (!*fileName)
        return E_OUTOFMEMORY;
    memcpy(*fileName, name, sizeof(name));
    // The type is optional; when given, it is cleared first, so that it holds no stale format
    // pointer.
    if (type) {
        memset(type, 0, sizeof(*type));
        type->majortype = MEDIATYPE_Stream;
        type->subtype = GUID_NULL;
    }
    return S_OK;
}

STDMETHODIMP CQuickTimeDecoderFilter::SetOption(int option) {
    // Read when a pin's thread starts, so a change does not affect threads that already exist.
    mOption = option;
    return S_OK;
}

double CQuickTimeDecoderFilter::GetDurationSeconds() { return mReader.GetDuration(); }
double CQuickTimeDecoderFilter::GetCurrentSeconds() { return mReader.GetTime(); }
double CQuickTimeDecoderFilter::GetStopSeconds() { return mReader.GetEndTime(); }

// The pins stop before the tracks move, so no sample of the old place is
// read after the move and none of the new place is flushed away.
bool CQuickTimeDecoderFilter::SetCurrentSeconds(double seconds) {
    const int count = m_iPins;
    // Remembers which pins had a worker, because just those must have their flush ended and be run
    // again.
    std::vector<bool> running(size_t(count), false);
    // This loop finishes before the move, because the reader is shared: a pin still running would
    // read from a track that is being repositioned.
    for (int i = 0; i < count; ++i)
        running[size_t(i)] = static_cast<CQuickTimeDecoderPin*>(m_paStreams[i])->Halt();
    mReader.SetTime(seconds);
    // Stopped pins are included, since they need the new offset for their next start.
    for (int i = 0; i < count; ++i)
        static_cast<CQuickTimeDecoderPin*>(m_paStreams[i])->Restart(seconds, running[size_t(i)]);
    return true;
}

bool CQuickTimeDecoderFilter::SetStopSeconds(double seconds) {
    // The new stop goes straight to the reader without halting the pins, so nothing already
    // delivered is flushed.
    mReader.SetStop(seconds);
    return true;
}
