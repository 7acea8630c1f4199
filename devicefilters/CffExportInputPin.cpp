/*
 * Takes samples from the graph on the streaming thread and hands them to a queue, whose thread
 * encodes them through WriteQueued and the subclass's WriteSample. The format goes to the writer
 * on connection and again when a sample carries a new one. Wherever the stream ends or breaks off,
 * the queue is drained first, so that accepted samples reach the file before the state changes. A
 * failed write is reported through the filter, which aborts the graph.
 */
#include "devicefilters/CffExportInputPin.h"

#include "commonfilters/bases/UMediaSampleUtils.h"
#include "devicefilters/CMediaExportFilter.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <cstdlib>

namespace {

// An aspect of 0 means that the format block gave none.
struct VideoFormat {
    WORD width = 0, height = 0;
    double aspect = 0, fps = 0;
    EColorFormat color = kColorUnknown;
    int topDown = 1;
};

// The picture the writer is told about; false for anything but a video
// format block long enough to read.
bool ReadVideoFormat(const AM_MEDIA_TYPE& type, VideoFormat& format) {
    const BITMAPINFOHEADER* header = nullptr;
    REFERENCE_TIME frameTime = 0;
    // The size is checked before the cast, since the block comes from another filter and may be
    // short.
    if (type.formattype == FORMAT_VideoInfo2 && type.pbFormat && type.cbFormat >= sizeof(VIDEOINFOHEADER2)) {
        const VIDEOINFOHEADER2* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat);
        header = &info->bmiHeader;
        frameTime = info->AvgTimePerFrame;
        format.aspect =
            info->dwPictAspectRatioY ? double(info->dwPictAspectRatioX) / info->dwPictAspectRatioY : 0.0;
    } else if (type.formattype == FORMAT_VideoInfo && type.pbFormat &&
               type.cbFormat >= sizeof(VIDEOINFOHEADER)) {
        const VIDEOINFOHEADER* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
        header = &info->bmiHeader;
        frameTime = info->AvgTimePerFrame;
        // This older block has no aspect field, so square pixels are assumed: 480 by 272 gives
        // about 1.76.
        format.aspect = header->biHeight ? double(header->biWidth) / std::abs(header->biHeight) : 0.0;
    } else {
        return false;
    }
    format.color = UDirectShowUtils::GetColorFormat(&type);
    format.width = WORD(header->biWidth);
    // The height is negative for top-down pictures; only its size counts here, and the sign is
    // used below.
    format.height = WORD(std::abs(header->biHeight));
    format.fps = UDirectShowUtils::GetFrameRate(frameTime);
    // Relies on the RGB values standing together in EColorFormat, from kColorRgb8 to kColorRgb32.
    const bool rgb = format.color >= kColorRgb8 && format.color <= kColorRgb32;
    // RGB with a positive height is stored bottom row first, while other formats are top-down
    // whatever the sign. So RGB gives 0 for 272 and 1 for -272, and YV12 gives 1 for both.
    format.topDown = !rgb || header->biHeight < 0;
    return true;
}

// Returns a pointer into the type's own block, valid only as long as the type is. Because the
// block may be short, callers must not read cbSize.
const WAVEFORMATEX* ReadPcm(const AM_MEDIA_TYPE& type) {
    // A plain PCM block may stop before cbSize.
    if (type.majortype != MEDIATYPE_Audio || type.formattype != FORMAT_WaveFormatEx || !type.pbFormat ||
        type.cbFormat < sizeof(PCMWAVEFORMAT))
        return nullptr;
    const WAVEFORMATEX* wave = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    return wave->wFormatTag == WAVE_FORMAT_PCM ? wave : nullptr;
}

} // namespace

CffExportInputPin::CffExportInputPin(LPCTSTR objectName, CMediaExportFilter* filter, CCritSec* lock,
                                     HRESULT* result, LPCWSTR name)
    : CSmartRenderedPin(objectName, filter, lock, result, name), mFilter(filter), mPassTime(0.0),
      mQueue(this) {}

STDMETHODIMP CffExportInputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IPassTime)
        return GetInterface(static_cast<IPassTime*>(this), ppv);
    if (riid == IID_IStream)
        return mFilter->QueryInterface(riid, ppv);
    return CSmartRenderedPin::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CffExportInputPin::SetMediaType(const CMediaType* type) {
    HRESULT hr = CSmartRenderedPin::SetMediaType(type);
    // A type that the base refused never reaches the writer.
    if (SUCCEEDED(hr))
        ApplyFormat(*type);
    return hr;
}

STDMETHODIMP CffExportInputPin::Receive(IMediaSample* sample) {
    if (!sample)
        return E_POINTER;
    // Nothing is written while stopped or flushing.
    HRESULT hr = CheckStreaming();
    // Compared with S_OK and not tested with FAILED, because a flushing pin answers S_FALSE, which
    // is a success code.
    if (hr != S_OK)
        return hr;
    // Queued samples of the old format are written with it.
    if (UMediaSampleUtils::TakeMediaType(sample, m_mt)) {
        mQueue.Drain();
        ApplyFormat(m_mt);
    }

    // Reference times count 100 ns units, so 10,000,000 * 1e-7 is one second. A sample without
    // times is queued with start and duration 0 and leaves mPassTime as it was.
    REFERENCE_TIME start = 0, stop = 0;
    if (SUCCEEDED(sample->GetTime(&start, &stop)))
        mPassTime.store((start > stop ? start : stop) * 1e-7);
    else
        start = stop = 0;
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_FAIL;
    // Success means only that the queue took the sample. A write that fails later shows up through
    // WriteQueued.
    return mQueue.Push(data, DWORD(sample->GetActualDataLength()), start * 1e-7, (stop - start) * 1e-7)
               ? S_OK
               : E_FAIL;
}

// Called from the queue's thread, so what it reaches in the filter must not wait for mLock, which
// Stop holds while it drains.
bool CffExportInputPin::WriteQueued(const BYTE* data, DWORD size, double start, double duration) {
    if (WriteSample(data, size, start, duration))
        return true;
    // A full disk or a removed stick ends the job now, with the writer's
    // reason: upstream only sees its samples refused, and would stall.
    mFilter->ReportWriterFailure();
    return false;
}

bool CffExportInputPin::Drain() { return mQueue.Drain(); }

STDMETHODIMP CffExportInputPin::EndOfStream() {
    // When stopped or flushing there is nothing to wait for, so the base answers alone.
    if (CheckStreaming() != S_OK)
        return CSmartRenderedPin::EndOfStream();
    // The graph completes only once the stream is in the file; a write that
    // failed has aborted it instead.
    if (!mQueue.Drain()) {
        mFilter->ReportWriterFailure();
        return E_FAIL;
    }
    return CSmartRenderedPin::EndOfStream();
}

// A flush comes before a seek: what was accepted before it belongs to the
// movie as much as what the serial road wrote at once.
STDMETHODIMP CffExportInputPin::BeginFlush() {
    // The base call comes first: from then on Receive turns new samples away, so the drain has an
    // end.
    HRESULT hr = CSmartRenderedPin::BeginFlush();
    mQueue.Drain();
    return hr;
}

HRESULT CffExportInputPin::Active() {
    HRESULT hr = CSmartRenderedPin::Active();
    // The encoding thread has to run before samples arrive. If it cannot be started, the filter
    // fails to leave the stopped state.
    if (SUCCEEDED(hr) && !mQueue.Start())
        return E_OUTOFMEMORY;
    return hr;
}

// The writer has closed by now: nothing queued could be written any more.
HRESULT CffExportInputPin::Inactive() {
    StopEncoding();
    return CSmartRenderedPin::Inactive();
}

// Reports the time of samples accepted by Receive, which may be ahead of what is in the file. The
// value is atomic because the caller is on another thread than the stream.
STDMETHODIMP CffExportInputPin::GetPassTime(double* seconds) {
    if (!seconds)
        return E_POINTER;
    *seconds = mPassTime.load();
    return S_OK;
}

CffExportVideoPin::CffExportVideoPin(CMediaExportFilter* filter, CCritSec* lock, HRESULT* result)
    : CffExportInputPin(TEXT("Video In"), filter, lock, result, L"Video In") {}

HRESULT CffExportVideoPin::CheckMediaType(const CMediaType* type) {
    VideoFormat format;
    if (!type || !ReadVideoFormat(*type, format))
        return E_FAIL;
    // The writer itself decides which formats fit, so it is created as early as the connection,
    // long before a file is opened.
    CMediaMuxer* writer = mFilter->CreateWriter();
    return writer && writer->IsVideoFormatSupported(format.width, format.height, format.topDown, format.fps,
                                                    format.color, format.aspect)
               ? S_OK
               : E_FAIL;
}

// A type that cannot be read leaves the writer's previous format in place.
void CffExportVideoPin::ApplyFormat(const CMediaType& type) {
    VideoFormat format;
    CMediaMuxer* writer = ReadVideoFormat(type, format) ? mFilter->CreateWriter() : nullptr;
    if (writer)
        writer->SetVideoFormat(format.width, format.height, format.topDown, format.fps, format.color,
                               format.aspect);
}

bool CffExportVideoPin::WriteSample(const BYTE* data, DWORD size, double start, double duration) {
    // Fetched anew for each sample under the writer's lock, which is why Stop drains the queues
    // before it takes that lock.
    CMediaMuxer* writer = mFilter->CreateWriter();
    return writer && writer->WriteVideo(data, size, start, duration);
}

CffExportAudioPin::CffExportAudioPin(CMediaExportFilter* filter, CCritSec* lock, HRESULT* result)
    : CffExportInputPin(TEXT("Audio In"), filter, lock, result, L"Audio In") {}

HRESULT CffExportAudioPin::CheckMediaType(const CMediaType* type) {
    const WAVEFORMATEX* wave = type ? ReadPcm(*type) : nullptr;
    // Anything but plain PCM is refused before a writer is made.
    CMediaMuxer* writer = wave ? mFilter->CreateWriter() : nullptr;
    return writer && writer->IsAudioFormatSupported(int(wave->nSamplesPerSec), wave->nChannels,
                                                    wave->wBitsPerSample)
               ? S_OK
               : E_FAIL;
}

void CffExportAudioPin::ApplyFormat(const CMediaType& type) {
    const WAVEFORMATEX* wave = ReadPcm(type);
    CMediaMuxer* writer = wave ? mFilter->CreateWriter() : nullptr;
    if (writer)
        writer->SetAudioFormat(int(wave->nSamplesPerSec), wave->nChannels, wave->wBitsPerSample);
}

bool CffExportAudioPin::WriteSample(const BYTE* data, DWORD size, double start, double duration) {
    // WriteAudio and WriteVideo take different track locks, so the two pins' threads can encode
    // side by side.
    CMediaMuxer* writer = mFilter->CreateWriter();
    return writer && writer->WriteAudio(data, size, start, duration);
}
