/*
 * Builds a line of filters behind a source pin, one Connect call at a time, for audio and for
 * video. The order is not stored anywhere: GetOutputPin finds the end by following the live pin
 * connections through GetNextPin, and a new filter is joined there. The derived chains extend that
 * walk and its reverse, GetPreviousPin, with their own filters and leave the rest to the base. A
 * step that fails releases its own filter and keeps the chain before it. Release unhooks the pins
 * from the end backwards and then deletes the filters.
 */
#include "graphengine/chains/CTransformChain.h"

#include "graphengine/chains/CCompressorFilters.h"
#include "graphengine/chains/CFilterInterfaces.h"
#include "graphengine/chains/CProcessingFilters.h"
#include "graphengine/chains/CScalerFilter.h"
#include "graphengine/chains/CSnapshotFilter.h"
#include "graphengine/chains/CTimeFilters.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/CSubtitleFilter.h"
#include "graphengine/core/DirectShowPinUtils.h"
#include "graphengine/registries/CDecoderInfo.h"
#include "platform/dshowbase/CMediaType.h"

#include <dvdmedia.h>
#include <uuids.h>

namespace {

// In samples per second; FindOutputMediaType passes over multiples above it.
const ULONG kHighestSampleRate = 96000;

} // namespace

CTransformChain::CTransformChain(CDirectShowGraph* graph, CFilterPin* sourcePin)
    : mGraph(graph), mSourcePin(sourcePin), mDecoder(nullptr), mDecoder2(nullptr), mTimeDropper(nullptr),
      mTimeShifter(nullptr), mTimeCleaner(nullptr), mBuffer(nullptr) {}

// Copies where the chain starts, not its filters. Those are deleted through raw pointers by
// ReleaseFilter, so two chains sharing them would delete them twice.
CTransformChain::CTransformChain(const CTransformChain& other)
    : CTransformChain(other.mGraph, other.mSourcePin) {}

CTransformChain& CTransformChain::operator=(const CTransformChain& other) {
    // Without this test, assigning a chain to itself would tear it down.
    if (this != &other) {
        // The old filters were made for the old graph, so they go before the pointers change.
        Release();
        mGraph = other.mGraph;
        mSourcePin = other.mSourcePin;
    }
    return *this;
}

CTransformChain::~CTransformChain() {
    // The derived chains have released their own filters by now.
    CTransformChain::Disconnect();
    CTransformChain::ReleaseSelf();
}

// The pins are unhooked while the wrapper still exists, then the filter is released and deleted.
// The pointer comes by reference and is set to null, so a second call returns at once and Made can
// build a new filter.
template <typename T> void CTransformChain::ReleaseFilter(T*& filter) {
    if (!filter)
        return;
    filter->GetOutPin()->Disconnect();
    filter->GetInPin()->Disconnect();
    filter->Release();
    delete filter;
    filter = nullptr;
}

// A filter left from an earlier call is reused and keeps its settings, and the name is ignored
// then. A new wrapper gets its real filter only when Create is called on it.
template <typename T> T* CTransformChain::Made(T*& filter, const char* name) {
    if (!filter)
        filter = new T(mGraph, name);
    return filter;
}

// Taking the release method as a member pointer lets the base and the derived chains share this
// step. The cast relies on callers passing a method of the class the object really is.
template <typename Chain>
bool CTransformChain::AppendOrRelease(CInOutFilter* filter, void (Chain::*release)()) {
    if (Append(filter))
        return true;
    (static_cast<Chain*>(this)->*release)();
    return false;
}

// Joins the filter to whatever pin ends the chain now, so the order of the Connect calls becomes
// the order of the filters. On failure the filter may have been created without being connected;
// cleaning it up is left to the caller.
bool CTransformChain::Append(CInOutFilter* filter, const AM_MEDIA_TYPE* type) {
    // Already in the chain: connecting it at the end again would close a loop.
    if (filter->GetFilter() && filter->GetInPin()->GetConnectedPin())
        return true;
    CFilterPin* end = GetOutputPin();
    if (!end || !filter->Create())
        return false;
    return filter->GetInPin()->Connect(end, type);
}

// One step downstream: if the pin leads into this filter's input, the walk goes on at its output.
// Null means the pin does not lead into this filter, so callers can try one filter after another.
CFilterPin* CTransformChain::NextOf(CInOutFilter* filter, CFilterPin* pin) {
    if (!filter || !pin || !pin->GetConnectedPin())
        return nullptr;
    return pin->GetConnectedPin() == filter->GetInPin() ? filter->GetOutPin() : nullptr;
}

// One step upstream: from a filter's output to the pin that feeds its input. Null stands both for
// a pin that is not this filter's output and for an input with nothing attached.
CFilterPin* CTransformChain::PreviousOf(CInOutFilter* filter, CFilterPin* pin) {
    if (!filter || !pin || pin != filter->GetOutPin())
        return nullptr;
    return filter->GetInPin()->GetConnectedPin();
}

// Walks from the source to the first pin with nothing attached, which is where the next filter
// goes. With a decoder and a resampler in place it visits the source pin, the decoder's output and
// the resampler's output. The result is null without a source pin.
CFilterPin* CTransformChain::GetOutputPin() {
    CFilterPin* pin = mSourcePin;
    while (pin && pin->GetConnectedPin()) {
        CFilterPin* next = GetNextPin(pin);
        // The same pin comes back when it leads to a filter this chain does not know; without the
        // test the loop would never end.
        if (next == pin)
            break;
        pin = next;
    }
    return pin;
}

CFilterPin* CTransformChain::GetNextPin(CFilterPin* pin) {
    // This order does not set the order of the chain. A pin is joined to one other pin at a time,
    // so at most one entry matches, and null entries are skipped by NextOf. A filter left out of
    // the list would end the walk in front of it.
    CInOutFilter* filters[] = {mDecoder, mDecoder2, mTimeDropper, mTimeShifter, mTimeCleaner, mBuffer};
    for (CInOutFilter* filter : filters)
        if (CFilterPin* next = NextOf(filter, pin))
            return next;
    return pin;
}

CFilterPin* CTransformChain::GetPreviousPin(CFilterPin* pin) {
    // Has to name the same filters as GetNextPin, or Disconnect would stop partway along the
    // chain.
    CInOutFilter* filters[] = {mDecoder, mDecoder2, mTimeDropper, mTimeShifter, mTimeCleaner, mBuffer};
    for (CInOutFilter* filter : filters)
        if (CFilterPin* previous = PreviousOf(filter, pin))
            return previous;
    return pin;
}

// Each turn breaks the link behind one output pin, from the end towards the source. The link into
// that pin's own filter is still intact, and it is what leads to the previous pin.
void CTransformChain::Disconnect() {
    CFilterPin* pin = GetOutputPin();
    while (pin) {
        CFilterPin* previous = GetPreviousPin(pin);
        pin->Disconnect();
        // The source pin has nothing before it and comes back unchanged. It has been disconnected
        // by then, so the work is done.
        if (previous == pin)
            break;
        pin = previous;
    }
}

void CTransformChain::Release() {
    // Comes first because GetPreviousPin finds its way through the filter pointers, which
    // ReleaseSelf deletes and sets to null.
    Disconnect();
    ReleaseSelf();
}

void CTransformChain::ReleaseSelf() {
    ReleaseBuffer();
    ReleaseTimeCleaner();
    ReleaseTimeShifter();
    ReleaseTimeDropper();
    ReleaseDecoder2();
    ReleaseDecoder();
}

void CTransformChain::ReleaseDecoder2() { ReleaseFilter(mDecoder2); }
void CTransformChain::ReleaseDecoder() { ReleaseFilter(mDecoder); }
void CTransformChain::ReleaseTimeDropper() { ReleaseFilter(mTimeDropper); }
void CTransformChain::ReleaseTimeShifter() { ReleaseFilter(mTimeShifter); }
void CTransformChain::ReleaseTimeCleaner() { ReleaseFilter(mTimeCleaner); }
void CTransformChain::ReleaseBuffer() { ReleaseFilter(mBuffer); }

// When no codec fits, the decoder wrapper made during the attempts is deleted, and GetDecoderId
// then answers GUID_NULL. Without a decoder list the method fails before touching an existing
// decoder.
bool CTransformChain::ConnectDecoder() {
    CDecoderInfo* info = GetDecoderInfo();
    if (!info)
        return false;
    if (DynamicConnectDecoderList(info))
        return true;
    ReleaseDecoder();
    return false;
}

// Runs the same search from the same list, but fills the second slot. It starts at the current
// end, so after ConnectDecoder it looks at what the first decoder puts out.
bool CTransformChain::ConnectDecoder2() {
    CDecoderInfo* info = GetDecoderInfo();
    if (!info)
        return false;
    if (DynamicConnectDecoder2List(info))
        return true;
    ReleaseDecoder2();
    return false;
}

// Tries the types offered by the end pin in the pin's order and, for each type, the codecs in the
// list's order; the first that connects wins. Two types and three codecs make up to six attempts,
// and an earlier type outranks an earlier codec.
bool CTransformChain::ConnectDecoderList(CDecoderInfo* info, bool second) {
    CFilterPin* end = GetOutputPin();
    IPin* pin = end ? end->GetPin() : nullptr;
    if (!pin || !info)
        return false;
    int types = GetMediaTypeCount(pin);
    for (int t = 0; t < types; ++t) {
        AM_MEDIA_TYPE* type = GetMediaTypeGuid(pin, t);
        if (!type)
            continue;
        bool connected = false;
        for (int i = 0; !connected && i < info->GetCodecCount(); ++i)
            connected = second ? DynamicConnectDecoder2(end, type, info, i)
                               : DynamicConnectDecoder(end, type, info, i);
        // Freed before the result is tested, so that the successful return does not leak it.
        DeleteMediaType(type);
        if (connected)
            return true;
    }
    return false;
}

bool CTransformChain::DynamicConnectDecoderList(CDecoderInfo* info) {
    return ConnectDecoderList(info, false);
}

bool CTransformChain::DynamicConnectDecoder2List(CDecoderInfo* info) {
    return ConnectDecoderList(info, true);
}

bool CTransformChain::DynamicConnectDecoder(CFilterPin* upstream, AM_MEDIA_TYPE* type, CDecoderInfo* info,
                                            int index) {
    return DynamicConnect(mDecoder, upstream, type, info, index);
}

bool CTransformChain::DynamicConnectDecoder2(CFilterPin* upstream, AM_MEDIA_TYPE* type, CDecoderInfo* info,
                                             int index) {
    return DynamicConnect(mDecoder2, upstream, type, info, index);
}

// Tries one codec for one type. The slot comes by reference so that both decoders share the code,
// and its wrapper is reused from attempt to attempt with a new id. An index of -1 is refused.
bool CTransformChain::DynamicConnect(CDecoderFilter*& decoder, CFilterPin* upstream, AM_MEDIA_TYPE* type,
                                     CDecoderInfo* info, int index) {
    if (!type || !info || index == -1 || !upstream)
        return false;
    if (!decoder)
        decoder = new CDecoderFilter(mGraph, "Decoder");
    GUID id = info->GetCodecId(index);
    bool isDmo = false, decided = false;
    bool connected = false;
    if (info->UseDecoder(id, type->subtype, isDmo, decided)) {
        decoder->SetId(id, isDmo, false, false);
        if (decoder->Create()) {
            // A decoder that brings the process down while connecting stays refused.
            if (!decided)
                info->SetUseDecoder(id, type->subtype, false);
            // The type served only to look up the codec and is not imposed on the connection. The
            // mark set afterwards records that Connect returned, not that it succeeded: it becomes
            // true even when connected is false.
            connected = decoder->GetInPin()->Connect(upstream, nullptr);
            if (!decided)
                info->SetUseDecoder(id, type->subtype, true);
        }
    }
    // Also reached when the codec was refused or could not be created. Only the filter is
    // released; the wrapper stays for the next codec in the list.
    if (!connected) {
        decoder->GetInPin()->Disconnect();
        decoder->Release();
    }
    return connected;
}

bool CTransformChain::ConnectTimeDropper() {
    return AppendOrRelease(Made(mTimeDropper, "Time Dropper"), &CTransformChain::ReleaseTimeDropper);
}

bool CTransformChain::ConnectTimeShift(double shift) {
    // Set before the append because CTimeShifter passes the shift on in Create. If the shifter is
    // already in the chain, Append returns early and a new shift is merely stored.
    Made(mTimeShifter, "Time Shifter")->SetShift(shift);
    return AppendOrRelease(mTimeShifter, &CTransformChain::ReleaseTimeShifter);
}

bool CTransformChain::ConnectTimeCleaner() {
    return AppendOrRelease(Made(mTimeCleaner, "Time Cleaner"), &CTransformChain::ReleaseTimeCleaner);
}

bool CTransformChain::ConnectBuffer() {
    return AppendOrRelease(Made(mBuffer, "Buffer"), &CTransformChain::ReleaseBuffer);
}

GUID CTransformChain::GetDecoderId() { return mDecoder ? mDecoder->GetId() : GUID_NULL; }

// Describes the stream by the first type the source pin offers, whatever has been connected behind
// it. The two decoder ids are written only for decoders that exist, so the caller has to preset
// them. On false nothing is written.
bool CTransformChain::GetStreamType(GUID& subtype, ULONG& formatCode, bool& uncompressed, GUID& decoderId,
                                    GUID& decoder2Id) {
    IPin* pin = mSourcePin ? mSourcePin->GetPin() : nullptr;
    AM_MEDIA_TYPE* type = pin ? GetMediaTypeGuid(pin, 0) : nullptr;
    if (!type)
        return false;
    subtype = type->subtype;
    formatCode = 0;
    uncompressed = false;
    // The length is tested before the cast, since the header is read straight from the format
    // block. A block that is too short leaves formatCode at 0.
    if ((type->formattype == FORMAT_MPEGVideo || type->formattype == FORMAT_VideoInfo) &&
        type->cbFormat >= sizeof(VIDEOINFOHEADER)) {
        formatCode = reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat)->bmiHeader.biCompression;
    } else if ((type->formattype == FORMAT_MPEG2Video || type->formattype == FORMAT_VideoInfo2) &&
               type->cbFormat >= sizeof(VIDEOINFOHEADER2)) {
        formatCode = reinterpret_cast<VIDEOINFOHEADER2*>(type->pbFormat)->bmiHeader.biCompression;
    } else if (type->formattype == FORMAT_WaveFormatEx && type->cbFormat >= sizeof(WAVEFORMATEX) - 2) {
        // The length test allows two bytes less than the full 18, which admits a block of 16 bytes
        // without the trailing cbSize field. The tag read here lies at the front in both cases.
        formatCode = reinterpret_cast<WAVEFORMATEX*>(type->pbFormat)->wFormatTag;
    }
    // The MPEG format types are in neither branch, so uncompressed stays false for them.
    if (type->formattype == FORMAT_VideoInfo || type->formattype == FORMAT_VideoInfo2)
        uncompressed = HasUncompressedVideoType(mSourcePin);
    else if (type->formattype == FORMAT_WaveFormatEx)
        uncompressed = HasPcmAudioType(mSourcePin);
    DeleteMediaType(type);
    if (mDecoder)
        decoderId = mDecoder->GetId();
    if (mDecoder2)
        decoder2Id = mDecoder2->GetId();
    return true;
}

// Audio

CAudioTransformChain::CAudioTransformChain(CDirectShowGraph* graph, CFilterPin* sourcePin)
    : CTransformChain(graph, sourcePin), mRechanneler(nullptr), mResampler(nullptr), mEncoder(nullptr),
      mMpegAudioDecoder(nullptr) {}

CAudioTransformChain::CAudioTransformChain(const CAudioTransformChain& other)
    : CAudioTransformChain(other.mGraph, other.mSourcePin) {}

CAudioTransformChain& CAudioTransformChain::operator=(const CAudioTransformChain& other) {
    CTransformChain::operator=(other);
    return *this;
}

// Done while the object is still an audio chain: the base destructor knows nothing of the
// rechanneler, the resampler and the encoder.
CAudioTransformChain::~CAudioTransformChain() { Release(); }

CDecoderInfo* CAudioTransformChain::GetDecoderInfo() { return CAudioDecoderInfo::sDecoderInfo; }

bool CAudioTransformChain::ConnectDecoder() {
    // The helper was built on mDecoder, which the base call may delete when nothing connects, so
    // the old helper goes first.
    ReleaseMpegAudioDecoder();
    if (!CTransformChain::ConnectDecoder())
        return false;
    mMpegAudioDecoder = new CMpegAudioDecoderInterface(mDecoder);
    mMpegAudioDecoder->ApplyChannelSetting(true);
    return true;
}

// The chain's own filters are tried first and the base's after them. The base hands the pin back
// unchanged when no filter matches, which GetOutputPin takes as the end.
CFilterPin* CAudioTransformChain::GetNextPin(CFilterPin* pin) {
    CInOutFilter* filters[] = {mRechanneler, mResampler, mEncoder};
    for (CInOutFilter* filter : filters)
        if (CFilterPin* next = NextOf(filter, pin))
            return next;
    return CTransformChain::GetNextPin(pin);
}

CFilterPin* CAudioTransformChain::GetPreviousPin(CFilterPin* pin) {
    CInOutFilter* filters[] = {mRechanneler, mResampler, mEncoder};
    for (CInOutFilter* filter : filters)
        if (CFilterPin* previous = PreviousOf(filter, pin))
            return previous;
    return CTransformChain::GetPreviousPin(pin);
}

void CAudioTransformChain::ReleaseSelf() {
    // Goes before the base's ReleaseSelf for the same reason: that call deletes the decoder the
    // helper was built on.
    ReleaseMpegAudioDecoder();
    ReleaseEncoder();
    ReleaseResampler();
    ReleaseRechanneler();
    CTransformChain::ReleaseSelf();
}

void CAudioTransformChain::ReleaseMpegAudioDecoder() {
    delete mMpegAudioDecoder;
    mMpegAudioDecoder = nullptr;
}

void CAudioTransformChain::ReleaseRechanneler() { ReleaseFilter(mRechanneler); }
void CAudioTransformChain::ReleaseResampler() { ReleaseFilter(mResampler); }
void CAudioTransformChain::ReleaseEncoder() { ReleaseFilter(mEncoder); }

bool CAudioTransformChain::ConnectRechanneler() {
    return AppendOrRelease(Made(mRechanneler, "Audio Rechanneler"),
                           &CAudioTransformChain::ReleaseRechanneler);
}

bool CAudioTransformChain::ConnectResampler() {
    return AppendOrRelease(Made(mResampler, "Audio Resampler"), &CAudioTransformChain::ReleaseResampler);
}

// Looks for a type with the wanted bit depth, then with 16 and then with 8 bits, without repeating
// a depth. A request for 24 tries 24, 16 and 8; a request for 16 tries 16 and 8. If none is found,
// Connect gets a null type and no format is imposed.
bool CAudioTransformChain::ConnectEncoder(const char* codecName, const char* codecName2, ULONG sampleRate,
                                          unsigned short channels, unsigned short bitsPerSample) {
    Made(mEncoder, "Encoder")->SetCodecName(codecName);
    mEncoder->SetDeviceName(codecName2);
    CFilterPin* end = GetOutputPin();
    bool connected = false;
    if (end && mEncoder->Create()) {
        AM_MEDIA_TYPE* type = FindOutputMediaType(sampleRate, channels, bitsPerSample);
        if (!type && bitsPerSample != 16)
            type = FindOutputMediaType(sampleRate, channels, 16);
        if (!type && bitsPerSample != 8)
            type = FindOutputMediaType(sampleRate, channels, 8);
        connected = mEncoder->GetInPin()->Connect(end, type);
        // The search leaves ownership of the type with its caller, so it is freed after a failed
        // connection as well.
        if (type)
            DeleteMediaType(type);
    }
    if (!connected)
        ReleaseEncoder();
    return connected;
}

// Reads the pin at the current end, so the answer can change with each filter appended. The locals
// keep the caller's variables untouched on failure.
bool CAudioTransformChain::GetAudioSettings(ULONG& sampleRate, unsigned short& channels,
                                            unsigned short& bitsPerSample) {
    WORD c = 0, b = 0;
    ULONG r = 0;
    if (!GetPinAudioSetting(GetOutputPin(), r, c, b))
        return false;
    sampleRate = r;
    channels = c;
    bitsPerSample = b;
    return true;
}

// Tries whole multiples of the rate, lowest first, so that a pin lacking the exact rate can still
// offer one that divides evenly. From 8000 it goes in steps up to 96000; from 44100 it tries 44100
// and 88200 and passes over the rest. The caller frees the type returned.
AM_MEDIA_TYPE* CAudioTransformChain::FindOutputMediaType(ULONG sampleRate, unsigned short channels,
                                                         unsigned short bitsPerSample) {
    CFilterPin* end = GetOutputPin();
    IPin* pin = end ? end->GetPin() : nullptr;
    if (!pin)
        return nullptr;
    for (ULONG k = 1; k <= 12; ++k) {
        ULONG rate = k * sampleRate;
        if (rate > kHighestSampleRate)
            continue;
        if (AM_MEDIA_TYPE* type = FindAudioMediaType(pin, rate, channels, bitsPerSample, 0))
            return type;
    }
    return nullptr;
}

// Video

CVideoTransformChain::CVideoTransformChain(CDirectShowGraph* graph, CFilterPin* sourcePin)
    : CTransformChain(graph, sourcePin), mSubtitlePin(nullptr), mSubtitleMixer(nullptr), mScaler(nullptr),
      mSnapshot(nullptr), mPulseRegulator(nullptr), mColorConverter(nullptr), mEncoder(nullptr) {}

CVideoTransformChain::CVideoTransformChain(const CVideoTransformChain& other)
    : CVideoTransformChain(other.mGraph, other.mSourcePin) {
    // The subtitle pin is only referred to, like the source pin, so copying the pointer is enough.
    // The mixer itself is not copied and starts as null.
    mSubtitlePin = other.mSubtitlePin;
}

CVideoTransformChain& CVideoTransformChain::operator=(const CVideoTransformChain& other) {
    CTransformChain::operator=(other);
    mSubtitlePin = other.mSubtitlePin;
    return *this;
}

CVideoTransformChain::~CVideoTransformChain() { Release(); }

CDecoderInfo* CVideoTransformChain::GetDecoderInfo() { return CVideoDecoderInfo::sDecoderInfo; }

CFilterPin* CVideoTransformChain::GetNextPin(CFilterPin* pin) {
    // The picture passes the mixer from its video input to its output; the
    // subtitle input is a branch of its own.
    if (mSubtitleMixer && pin && pin->GetConnectedPin() == mSubtitleMixer->GetVideoPin())
        return mSubtitleMixer->GetOutputPin();
    // Here too the list is a set, not an order: the converter stands first, yet ConnectEncoder
    // places it right before the encoder.
    CInOutFilter* filters[] = {mColorConverter, mScaler, mSnapshot, mPulseRegulator, mEncoder};
    for (CInOutFilter* filter : filters)
        if (CFilterPin* next = NextOf(filter, pin))
            return next;
    return CTransformChain::GetNextPin(pin);
}

// Behind the mixer the way back follows the picture only. The subtitle link is therefore not
// undone by Disconnect but by ReleaseSubtitleMixer.
CFilterPin* CVideoTransformChain::GetPreviousPin(CFilterPin* pin) {
    if (mSubtitleMixer && pin && pin == mSubtitleMixer->GetOutputPin())
        return mSubtitleMixer->GetVideoPin()->GetConnectedPin();
    CInOutFilter* filters[] = {mColorConverter, mScaler, mSnapshot, mPulseRegulator, mEncoder};
    for (CInOutFilter* filter : filters)
        if (CFilterPin* previous = PreviousOf(filter, pin))
            return previous;
    return CTransformChain::GetPreviousPin(pin);
}

void CVideoTransformChain::ReleaseSelf() {
    ReleaseEncoder();
    ReleaseColorConverter();
    ReleasePulseRegulator();
    ReleaseSnapshot();
    ReleaseScaler();
    ReleaseSubtitleMixer();
    CTransformChain::ReleaseSelf();
}

void CVideoTransformChain::ReleaseSubtitleMixer() {
    // Spelled out because the mixer has three pins to unhook, while ReleaseFilter expects one
    // input and one output.
    if (!mSubtitleMixer)
        return;
    mSubtitleMixer->GetOutputPin()->Disconnect();
    mSubtitleMixer->GetInputPin()->Disconnect();
    mSubtitleMixer->GetVideoPin()->Disconnect();
    mSubtitleMixer->Release();
    delete mSubtitleMixer;
    mSubtitleMixer = nullptr;
}
void CVideoTransformChain::ReleaseScaler() { ReleaseFilter(mScaler); }
void CVideoTransformChain::ReleaseSnapshot() { ReleaseFilter(mSnapshot); }
void CVideoTransformChain::ReleasePulseRegulator() { ReleaseFilter(mPulseRegulator); }
void CVideoTransformChain::ReleaseColorConverter() { ReleaseFilter(mColorConverter); }
void CVideoTransformChain::ReleaseEncoder() { ReleaseFilter(mEncoder); }

bool CVideoTransformChain::ConnectSubtitleMixer() {
    // Having no subtitles counts as success: the chain simply goes on without a mixer.
    if (!mSubtitlePin)
        return true;
    // Already burning the subtitles in: connecting it at the end again would close a loop.
    if (mSubtitleMixer && mSubtitleMixer->GetVideoPin()->GetConnectedPin())
        return true;
    if (!mSubtitleMixer)
        mSubtitleMixer = new CSubtitleFilter(mGraph, "Subtitle");
    CFilterPin* end = GetOutputPin();
    // The picture is joined first and the subtitles second. If the second link fails, the release
    // below undoes the first as well, and the chain ends where it did before.
    if (end && mSubtitleMixer->Create() && mSubtitleMixer->GetVideoPin()->Connect(end, nullptr) &&
        mSubtitleMixer->GetInputPin()->Connect(mSubtitlePin, nullptr))
        return true;
    ReleaseSubtitleMixer();
    return false;
}

// Does the work of Append, but looks on the end pin for a type in the wanted colour first. If
// there is none, the type is null and the connection is tried without one. Both ConnectScaler
// methods fill mScaler before calling this, since Create reads its settings.
bool CVideoTransformChain::AppendScaler(EColorFormat color) {
    CFilterPin* end = GetOutputPin();
    bool connected = false;
    if (end && mScaler->Create()) {
        AM_MEDIA_TYPE* type = FindVideoMediaType(end->GetPin(), color);
        connected = mScaler->GetInPin()->Connect(end, type);
        if (type)
            DeleteMediaType(type);
    }
    if (!connected)
        ReleaseScaler();
    return connected;
}

// Leaves the input aspect and the fit mode alone. A new scaler then has them automatic and
// stretched, while a reused one keeps what it was given before.
bool CVideoTransformChain::ConnectScaler(unsigned short width, unsigned short height, unsigned short cropLeft,
                                         unsigned short cropRight, unsigned short cropTop,
                                         unsigned short cropBottom, double outputAspect, EColorFormat color,
                                         bool greyScale, bool freeScale) {
    Made(mScaler, "Scaler")->SetAutomaticSize(false);
    mScaler->SetOutputWidth(width);
    mScaler->SetOutputHeight(height);
    mScaler->SetCrop(cropLeft, cropRight, cropTop, cropBottom);
    mScaler->SetOutputAspect(outputAspect);
    mScaler->SetOutputColor(color);
    mScaler->SetGreyScale(greyScale);
    mScaler->SetFreeScale(freeScale);
    return AppendScaler(color);
}

// Leaves the crop alone. On a new scaler the edges are 0, so Create takes the Color Converter
// class, whereas the cropping variant gets the Video Scaler once right and bottom are non-zero.
bool CVideoTransformChain::ConnectScaler(unsigned short width, unsigned short height, double inputAspect,
                                         double outputAspect, TVideoScaling scaling, EColorFormat color,
                                         bool greyScale, bool freeScale) {
    Made(mScaler, "Scaler")->SetAutomaticSize(false);
    mScaler->SetOutputWidth(width);
    mScaler->SetOutputHeight(height);
    mScaler->SetInputAspect(inputAspect);
    mScaler->SetOutputAspect(outputAspect);
    mScaler->SetVideoScaling(scaling);
    mScaler->SetOutputColor(color);
    mScaler->SetGreyScale(greyScale);
    mScaler->SetFreeScale(freeScale);
    return AppendScaler(color);
}

bool CVideoTransformChain::ConnectSnapshot(CSnapshotOutput::EFrameCapture capture,
                                           CSnapshotOutput::EImageType imageType, double seconds, bool resize,
                                           unsigned short width, unsigned short height, const char* path) {
    Made(mSnapshot, "Snap Shot")->SetCaptureMode(capture);
    mSnapshot->SetImageType(imageType);
    mSnapshot->SetCapturePosition(seconds);
    mSnapshot->SetResize(resize);
    mSnapshot->SetWidth(width);
    mSnapshot->SetHeight(height);
    // The name is tested first, so one that is too long stops the step before a filter is created
    // or joined.
    if (mSnapshot->SetFileName(path) && Append(mSnapshot))
        return true;
    ReleaseSnapshot();
    return false;
}

bool CVideoTransformChain::ConnectPulseRegulator(double frameRate, bool retime) {
    Made(mPulseRegulator, "Pulse Regulator")->SetFrameRate(frameRate);
    mPulseRegulator->SetPassThrough(retime);
    return AppendOrRelease(mPulseRegulator, &CVideoTransformChain::ReleasePulseRegulator);
}

bool CVideoTransformChain::ConnectColorConverter(EColorFormat color, bool freeScale) {
    // The arguments count only for a new converter. An existing one keeps its colour and
    // free-scale setting, whatever a later call asks for.
    if (!mColorConverter) {
        Made(mColorConverter, "Color Converter")->SetOutputColor(color);
        mColorConverter->SetFreeScale(freeScale);
    }
    return AppendOrRelease(mColorConverter, &CVideoTransformChain::ReleaseColorConverter);
}

// Tries to join the encoder straight to the end of the chain. Only if that fails is a colour
// converter put in between and the connection tried once more.
bool CVideoTransformChain::ConnectEncoder(const char* codecName, const char* codecName2, unsigned short width,
                                          unsigned short height, double frameRate, unsigned char quality,
                                          CHandle& state) {
    Made(mEncoder, "Encoder")->SetCodecName(codecName);
    mEncoder->SetDeviceName(codecName2);
    mEncoder->SetQuality(quality);
    mEncoder->SetState(state);
    bool connected = false;
    if (mEncoder->Create()) {
        // Runs after Create, so that there is a filter to set up, and before the pins agree on a
        // type.
        SetupEncoder(width, height, frameRate);
        CFilterPin* end = GetOutputPin();
        connected = end && mEncoder->GetInPin()->Connect(end, nullptr);
        if (!connected && ConnectColorConverter(kColorUnknown, false)) {
            // The converter has taken the old end pin, so the end is looked up again and is now
            // the converter's output.
            end = GetOutputPin();
            // If the encoder refuses the converted picture too, the converter is taken out again,
            // so that a failed call does not leave it at the end of the chain.
            connected = end && mEncoder->GetInPin()->Connect(end, nullptr);
            if (!connected)
                ReleaseColorConverter();
        }
    }
    if (!connected)
        ReleaseEncoder();
    return connected;
}

void CVideoTransformChain::SetupEncoder(unsigned short width, unsigned short height, double frameRate) {
    (void)width;
    (void)frameRate;
    if (!mEncoder)
        return;
    CDvEncoderInterface encoder(mEncoder);
    // The height alone decides: 576 lines give PAL and 480 give NTSC. The limit itself, 500, still
    // counts as NTSC.
    encoder.SetVideoSystem(height > 500 ? CDvEncoderInterface::kPal : CDvEncoderInterface::kNtsc);
    encoder.SetVideoFormat();
}

// True only while the decoder is the last filter of the chain; anything appended behind it, the
// second decoder included, makes it false.
bool CVideoTransformChain::IsDecoderPin() { return mDecoder && mDecoder->GetOutPin() == GetOutputPin(); }

// Width, height and aspect come from the current end of the chain, so they reflect a scaler that
// has been connected. The caller's variables are written only on success.
bool CVideoTransformChain::GetVideoSetting(unsigned short& width, unsigned short& height, double& frameRate,
                                           double& aspectRatio) {
    WORD w = 0, h = 0;
    double rate = 0, aspect = 0;
    if (!GetPinVideoSetting(GetOutputPin(), w, h, rate, aspect))
        return false;
    // A rate of 0 at the end is replaced by the source pin's, while the source's size and aspect
    // are dropped. The result of this second query is not tested, so the method can return true
    // with a rate of 0.
    if (rate == 0) {
        WORD sw = 0, sh = 0;
        double sourceAspect = 0;
        GetPinVideoSetting(mSourcePin, sw, sh, rate, sourceAspect);
    }
    width = w;
    height = h;
    frameRate = rate;
    aspectRatio = aspect;
    return true;
}

bool CVideoTransformChain::GetVideoSize(unsigned short& width, unsigned short& height, double& aspectRatio) {
    double rate = 0;
    return GetVideoSetting(width, height, rate, aspectRatio);
}

// Shares the fallback to the source's rate with GetVideoSetting; the size and aspect read along
// the way are discarded.
bool CVideoTransformChain::GetFrameRate(double& frameRate) {
    unsigned short width = 0, height = 0;
    double aspect = 0;
    return GetVideoSetting(width, height, frameRate, aspect);
}
