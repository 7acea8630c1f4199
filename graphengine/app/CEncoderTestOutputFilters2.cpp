/*
 * Tries one encoder at a time in a DirectShow graph and writes into the codec's descriptor which
 * output formats can take its output. TestCodec builds the encoder and hands the source's test pin
 * to the audio or video TestFormats, which links the two and calls TestMultiplexers while that
 * link stands. That method puts each candidate format's multiplexer behind the encoder and the
 * shared renderer behind the multiplexer, then takes both links apart for the next format. Connect
 * has to come first, since it creates the renderer that every multiplexer trial ends in.
 */
#include "graphengine/app/CEncoderTestOutputFilters2.h"

#include "graphengine/app/CTestInputFilters2.h"
#include "graphengine/app/UTestMarks.h"
#include "graphengine/chains/CCompressorFilters.h"
#include "graphengine/chains/CMuxFilter.h"
#include "graphengine/chains/CRenderers.h"
#include "graphengine/chains/CScalerFilter.h"
#include "graphengine/chains/UFilterWrapperUtils.h"
#include "graphengine/codecs/CAudioCodecInfo.h"
#include "graphengine/codecs/CCodecInfo.h"
#include "graphengine/codecs/CFormatType.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/codecs/CVideoCodecInfo.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/inputs/CInputFilters2.h"
#include "graphengine/outputs/UFilterUtils2.h"
#include "platform/dshowbase/CMediaType.h"

#include <mmreg.h>
#include <uuids.h>

#include <vector>

namespace {

// {6BDDFA7E-9F22-46A9-AB5E-884EFF294D9F}: a format block with the sample rate
// at byte 4, the channels at byte 0 and the bits per sample at byte 12.
const GUID kRawAudioFormat = {0x6BDDFA7E, 0x9F22, 0x46A9, {0xAB, 0x5E, 0x88, 0x4E, 0xFF, 0x29, 0x4D, 0x9F}};
// The platform's DV encoder interface.
const GUID kDvEncoderInterface = {
    0xD18E17A0, 0xAACB, 0x11D0, {0xAF, 0xB0, 0x00, 0xAA, 0x00, 0xB6, 0x7A, 0x42}};

// Every media type the pin offers, the caller's (DeleteMediaType).
std::vector<AM_MEDIA_TYPE*> OfferedTypes(CFilterPin* pin) {
    std::vector<AM_MEDIA_TYPE*> types;
    IPin* raw = pin ? pin->GetPin() : nullptr;
    IEnumMediaTypes* list = nullptr;
    // A missing pin or a refused enumeration gives an empty list, so callers simply loop over
    // nothing.
    if (!raw || FAILED(raw->EnumMediaTypes(&list)) || !list)
        return types;
    AM_MEDIA_TYPE* type = nullptr;
    while (list->Next(1, &type, nullptr) == S_OK)
        if (type)
            types.push_back(type);
    list->Release();
    return types;
}

// DeleteMediaType frees the format block as well as the structure. The vector is emptied too, so
// that no freed pointer stays behind and the caller can fill it again.
void DeleteTypes(std::vector<AM_MEDIA_TYPE*>& types) {
    for (AM_MEDIA_TYPE* type : types)
        DeleteMediaType(type);
    types.clear();
}

// A connection of exactly that type: no other type is tried.
bool ConnectExactly(CDirectShowGraph* graph, CFilterPin* out, CFilterPin* in, const AM_MEDIA_TYPE* type) {
    IGraphBuilder* builder = graph ? graph->GetGraph() : nullptr;
    IPin* from = out ? out->GetPin() : nullptr;
    IPin* to = in ? in->GetPin() : nullptr;
    if (!builder || !from || !to)
        return false;
    // ConnectDirect fails on a pin that is already connected, and IGraphBuilder::Disconnect undoes
    // only the side it is given, so both pins are freed first.
    builder->Disconnect(from);
    builder->Disconnect(to);
    return SUCCEEDED(builder->ConnectDirect(from, to, type));
}

// Clears the wrappers' own links first and then the graph's pins. Either pin may be null, so
// callers can use it after a connection that failed halfway.
void DisconnectBoth(CDirectShowGraph* graph, CFilterPin* out, CFilterPin* in) {
    IGraphBuilder* builder = graph ? graph->GetGraph() : nullptr;
    if (!builder)
        return;
    if (out)
        out->Disconnect();
    if (in)
        in->Disconnect();
    if (out && out->GetPin())
        builder->Disconnect(out->GetPin());
    if (in && in->GetPin())
        builder->Disconnect(in->GetPin());
}

} // namespace

// The renderer object lives as long as this stage, while the encoder and the multiplexer exist
// only during a test and are null between tests.
CEncoderTestOutputFilters2::CEncoderTestOutputFilters2(CDirectShowGraph* graph, bool audio)
    : COutputFilters2(graph), mAudio(audio), mRenderer(new CUntimedRenderer(graph, "Untimed output")),
      mEncoder(nullptr), mMultiplexer(nullptr), mInput(nullptr) {
    mOutputType = kOutputProcessing;
}

// The qualified call names this class's version, as virtual dispatch no longer reaches a derived
// class here. For the video stage this is the second release, which works because the first one
// nulled the encoder and the multiplexer.
CEncoderTestOutputFilters2::~CEncoderTestOutputFilters2() {
    CEncoderTestOutputFilters2::Release();
    delete mRenderer;
}

// The input is only remembered, not owned; Release drops the pointer without deleting it.
bool CEncoderTestOutputFilters2::Connect(CInputFilters2* input) {
    mInput = input;
    return mRenderer->Create();
}

// Works from the downstream end up: the multiplexer goes before the encoder that feeds it. The
// objects themselves stay until Release deletes them.
void CEncoderTestOutputFilters2::Disconnect() {
    if (mMultiplexer)
        mMultiplexer->Release();
    if (mEncoder)
        mEncoder->Release();
}

void CEncoderTestOutputFilters2::Release() {
    Disconnect();
    delete mMultiplexer;
    mMultiplexer = nullptr;
    delete mEncoder;
    mEncoder = nullptr;
    mRenderer->Release();
    mInput = nullptr;
}

// A null multiplexer id means that the format has none to try. A record of either verdict rules
// the format out, so a format once found unsupported is not tried again.
bool CEncoderTestOutputFilters2::IsCandidate(CCodecInfo* codec, CFormatType* format, bool audio) {
    if (!codec || !format || IsEqualGUID(format->GetMuxId(), GUID_NULL))
        return false;
    if (!format->AllowInterface(audio ? kInterfaceAudio : kInterfaceVideo))
        return false;
    return codec->Find(format->GetSplitterType()) == nullptr;
}

void CEncoderTestOutputFilters2::TestCodec(CInputFilters2* input, CCodecInfo* codec, CIniProfile* profile,
                                           CFormatTypes& formats) {
    if (!codec || UTestMarks::GetBlocked(profile, codec->GetDisplayName()) != 0)
        return;
    // The mark is set before any codec code runs and cleared on the last line. If the encoder
    // takes the process down, the mark stays behind and the check above skips this codec on the
    // next run.
    UTestMarks::SetBlocked(profile, codec->GetDisplayName(), 1);
    mInput = input;
    if (mAudio) {
        CAudioEncoderFilter* encoder = new CAudioEncoderFilter(mGraph, "Encoder");
        encoder->SetDeviceName(codec->GetDeviceName());
        encoder->SetCodecName(codec->GetDisplayName());
        mEncoder = encoder;
    } else {
        CVideoEncoderFilter* encoder = new CVideoEncoderFilter(mGraph, "Encoder");
        encoder->SetDeviceName(codec->GetDeviceName());
        encoder->SetCodecName(codec->GetDisplayName());
        mEncoder = encoder;
    }
    bool created = mEncoder->Create();
    // An encoder that cannot be created is recorded as neither active nor tested, and its formats
    // are left without a verdict.
    codec->Activate(created);
    codec->SetTested(created);
    if (created && input) {
        CFilterPin* testPin =
            mAudio ? input->GetAudioPin(kOutputProcessing, 0) : input->GetVideoPin(kOutputProcessing, 0);
        if (testPin)
            TestFormats(testPin, codec, formats);
    }
    // The encoder goes before the mark is cleared, so a crash while it is being torn down also
    // leaves the codec blocked.
    mEncoder->Release();
    delete mEncoder;
    mEncoder = nullptr;
    UTestMarks::SetBlocked(profile, codec->GetDisplayName(), 0);
}

// Gives kNoMultiplexer when the multiplexer cannot be made or created, kUnsupported when a link
// fails, and kSupported only when both the encoder's output and the multiplexer's output connect.
// The encoder must already have its input linked.
int CEncoderTestOutputFilters2::TestMultiplexer(CFormatType* format) {
    mMultiplexer = UFilterUtils2::CreateMultiplexer(mGraph, format->GetSplitterType());
    if (!mMultiplexer)
        return kNoMultiplexer;
    int result = kNoMultiplexer;
    if (mMultiplexer->Create()) {
        result = kUnsupported;
        CFilterPin* in = mAudio ? mMultiplexer->GetAudioInPin() : mMultiplexer->GetVideoInPin(0);
        CFilterPin* encoderOut = mEncoder->GetOutPin();
        if (in && encoderOut && encoderOut->Connect(in, nullptr)) {
            CFilterPin* muxOut = mMultiplexer->GetOutputPin();
            if (muxOut && muxOut->Connect(mRenderer->GetInputPin(), nullptr))
                result = kSupported;
            DisconnectBoth(mGraph, muxOut, mRenderer->GetInputPin());
        }
        // Frees the encoder's output pin for the next format's multiplexer. The links are undone
        // before the multiplexer and its pins are deleted below.
        DisconnectBoth(mGraph, encoderOut, in);
    }
    mMultiplexer->Release();
    delete mMultiplexer;
    mMultiplexer = nullptr;
    return result;
}

// Runs while the encoder's input is connected. Formats that already have a record are passed over,
// so a second call for the same codec only tries those the first one left open.
void CEncoderTestOutputFilters2::TestMultiplexers(CCodecInfo* codec, CFormatTypes& formats) {
    for (int i = 0; i < formats.GetFileTypeCount(); ++i) {
        CFormatType* format = formats.GetFileType(i);
        if (!IsCandidate(codec, format, mAudio))
            continue;
        // Video aliases of another format are decided after the graph pass.
        if (!mAudio && static_cast<LONG>(format->GetAlias()) != 0)
            continue;
        // A multiplexer that cannot be made leaves no record: the format
        // stays a candidate for the next re-test.
        int result = TestMultiplexer(format);
        if (result != kNoMultiplexer)
            codec->SetSupported(format->GetSplitterType(), result == kSupported);
    }
    // Aliases copy the verdict of the format they point to, so they wait until the loop has
    // recorded those, whatever the order of the list.
    if (!mAudio)
        DecideAliases(codec, formats);
}

// The match ignores case: a filter "ABC" is found in the name "My abc Encoder". A name without the
// filter text makes the alias unsupported. With the text, the alias takes over the aliased
// format's verdict, or stays without a record if that format has none yet.
void CEncoderTestOutputFilters2::DecideAliases(CCodecInfo* codec, CFormatTypes& formats) {
    CString name = codec->GetDisplayName();
    name.MakeLower();
    for (int i = 0; i < formats.GetFileTypeCount(); ++i) {
        CFormatType* format = formats.GetFileType(i);
        if (!format || static_cast<LONG>(format->GetAlias()) == 0 || !IsCandidate(codec, format, false))
            continue;
        CString filter = format->GetAliasFilter();
        filter.MakeLower();
        if (name.Find(filter) < 0)
            codec->SetSupported(format->GetSplitterType(), false);
        else if (codec->Find(format->GetAlias()))
            codec->SetSupported(format->GetSplitterType(), codec->IsSupported(format->GetAlias()));
    }
}

CAudioEncoderTestOutputFilters2::CAudioEncoderTestOutputFilters2(CDirectShowGraph* graph)
    : CEncoderTestOutputFilters2(graph, true) {}

bool CAudioEncoderTestOutputFilters2::GetSetting(const AM_MEDIA_TYPE& type, ULONG& rate,
                                                 unsigned short& channels, unsigned short& bits,
                                                 ULONG& bitrate) {
    // WAVEFORMAT has 14 bytes and the WORD adds 2, so 16 bytes are enough. That covers everything
    // up to wBitsPerSample, and the cbSize field behind it is not read.
    if (IsEqualGUID(type.formattype, FORMAT_WaveFormatEx) && type.pbFormat &&
        type.cbFormat >= sizeof(WAVEFORMAT) + sizeof(WORD)) {
        const WAVEFORMATEX* wave = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
        if (wave->nAvgBytesPerSec == 0)
            return false;
        rate = wave->nSamplesPerSec;
        channels = wave->nChannels;
        bits = wave->wBitsPerSample;
        // Bytes per second become bits per second: 16000 bytes give 128000.
        bitrate = wave->nAvgBytesPerSec * 8;
        return true;
    }
    // The last field read is the WORD at byte 12, which ends at byte 14.
    if (IsEqualGUID(type.formattype, kRawAudioFormat) && type.pbFormat && type.cbFormat >= 14) {
        const BYTE* block = type.pbFormat;
        rate = *reinterpret_cast<const DWORD*>(block + 4);
        channels = *reinterpret_cast<const WORD*>(block);
        bits = *reinterpret_cast<const WORD*>(block + 12);
        // No bit rate is read from this block, so zero is reported for it.
        bitrate = 0;
        return true;
    }
    return false;
}

// Call it while the encoder's input is connected, because a transform filter may offer output
// types only then.
void CAudioEncoderTestOutputFilters2::RecordSettings(CCodecInfo* codec) {
    CAudioCodecInfo* audio = dynamic_cast<CAudioCodecInfo*>(codec);
    if (!audio)
        return;
    std::vector<AM_MEDIA_TYPE*> types = OfferedTypes(mEncoder->GetOutPin());
    for (AM_MEDIA_TYPE* type : types) {
        ULONG rate = 0, bitrate = 0;
        unsigned short channels = 0, bits = 0;
        if (GetSetting(*type, rate, channels, bits, bitrate))
            audio->AddSetting(rate, channels, bits, bitrate);
    }
    DeleteTypes(types);
}

void CAudioEncoderTestOutputFilters2::TestFormats(CFilterPin* testPin, CCodecInfo* codec,
                                                  CFormatTypes& formats) {
    CAudioCodecInfo* audio = dynamic_cast<CAudioCodecInfo*>(codec);
    // Sample rates on record mean that the settings were gathered earlier. One connection of
    // whatever type the two pins agree on is then enough to try the multiplexers.
    if (audio && audio->GetSampleRateCount() > 0) {
        if (testPin->Connect(mEncoder->GetInPin(), nullptr))
            TestMultiplexers(codec, formats);
        DisconnectBoth(mGraph, testPin, mEncoder->GetInPin());
        return;
    }
    std::vector<AM_MEDIA_TYPE*> types = OfferedTypes(testPin);
    for (AM_MEDIA_TYPE* type : types) {
        if (!IsEqualGUID(type->formattype, FORMAT_WaveFormatEx))
            continue;
        // Each wave type of the source is tried by itself, and one that the encoder refuses is
        // passed over. An accepted type adds the settings offered under it.
        if (!ConnectExactly(mGraph, testPin, mEncoder->GetInPin(), type))
            continue;
        RecordSettings(codec);
        TestMultiplexers(codec, formats);
        DisconnectBoth(mGraph, testPin, mEncoder->GetInPin());
    }
    DeleteTypes(types);
}

CVideoEncoderTestOutputFilters2::CVideoEncoderTestOutputFilters2(CDirectShowGraph* graph)
    : CEncoderTestOutputFilters2(graph, false), mColorConverter(new CScalerFilter(graph, "Color Converter")) {
}

// The converter is released and deleted here, before the base destructor runs; the base part does
// not touch it.
CVideoEncoderTestOutputFilters2::~CVideoEncoderTestOutputFilters2() {
    CVideoEncoderTestOutputFilters2::Release();
    delete mColorConverter;
}

void CVideoEncoderTestOutputFilters2::Release() {
    CEncoderTestOutputFilters2::Release();
    mColorConverter->Release();
}

// Null when there is no input or it is not the video test input, so callers check before they set
// a mode.
CVideoTestSource* CVideoEncoderTestOutputFilters2::GetTestSource() const {
    CVideoTestInputFilters2* input = dynamic_cast<CVideoTestInputFilters2*>(mInput);
    return input ? input->GetTestSource() : nullptr;
}

void CVideoEncoderTestOutputFilters2::Unhook(CFilterPin* testPin) {
    // Each side on its own: a pin may be linked to either of two peers.
    IGraphBuilder* builder = mGraph ? mGraph->GetGraph() : nullptr;
    CFilterPin* pins[] = {testPin, mEncoder->GetInPin(), mColorConverter->GetInPin(),
                          mColorConverter->GetOutPin()};
    for (CFilterPin* pin : pins) {
        if (!pin)
            continue;
        pin->Disconnect();
        if (builder && pin->GetPin())
            builder->Disconnect(pin->GetPin());
    }
}

// The test pin gets exactly the given type on both routes, so the size in that type is the one
// that was accepted. Only the link from the converter to the encoder is open to negotiation. On
// success the links stay up and the caller has to call Unhook.
bool CVideoEncoderTestOutputFilters2::ConnectEncoder(CFilterPin* testPin, const AM_MEDIA_TYPE* type) {
    Unhook(testPin);
    if (ConnectExactly(mGraph, testPin, mEncoder->GetInPin(), type))
        return true;
    Unhook(testPin);
    if (!mColorConverter->GetFilter())
        return false;
    if (ConnectExactly(mGraph, testPin, mColorConverter->GetInPin(), type) &&
        mColorConverter->GetOutPin()->Connect(mEncoder->GetInPin(), nullptr))
        return true;
    // The source may already be linked to the converter when the second link fails, so the
    // half-made chain is taken down.
    Unhook(testPin);
    return false;
}

void CVideoEncoderTestOutputFilters2::TestFormats(CFilterPin* testPin, CCodecInfo* codec,
                                                  CFormatTypes& formats) {
    CVideoCodecInfo* video = dynamic_cast<CVideoCodecInfo*>(codec);
    // The cast holds because this class passes audio as false, and TestCodec then builds a
    // CVideoEncoderFilter.
    CVideoEncoderFilter* encoder = static_cast<CVideoEncoderFilter*>(mEncoder);
    if (!video)
        return;
    video->SetHasAbout(encoder->HasAbout());
    video->SetHasSettings(encoder->HasConfig());
    // Created once and kept in the graph until Release, so later codecs reuse it. If creation
    // fails, ConnectEncoder tries the direct link only.
    if (!mColorConverter->GetFilter())
        mColorConverter->Create();
    CVideoTestSource* source = GetTestSource();

    // No block size and no sizes on record means that nothing is known about the codec's
    // dimensions, so they are found by trial. Mode 0 comes first and stops at the first accepted
    // type; mode 1 follows only if none was accepted.
    if (video->GetBlockSize() == 0 && video->GetSizeCount() == 0) {
        bool accepted = false;
        if (source)
            source->SetMode(0);
        std::vector<AM_MEDIA_TYPE*> types = OfferedTypes(testPin);
        for (AM_MEDIA_TYPE* type : types) {
            if (!IsEqualGUID(type->formattype, FORMAT_VideoInfo) || !type->pbFormat)
                continue;
            if (!ConnectEncoder(testPin, type))
                continue;
            LONG width = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat)->bmiHeader.biWidth;
            // The block size is the remainder of the accepted width divided by 64: a width of 336
            // gives 16, and 352 gives 32.
            video->SetBlockSize(static_cast<unsigned short>((width < 0 ? -width : width) % 64));
            TestMultiplexers(codec, formats);
            Unhook(testPin);
            accepted = true;
            break;
        }
        DeleteTypes(types);
        if (!accepted) {
            if (source)
                source->SetMode(1);
            // The types are listed again because the source's mode has changed. Here the loop does
            // not stop at a success: each accepted size is added to the codec.
            types = OfferedTypes(testPin);
            for (AM_MEDIA_TYPE* type : types) {
                if (!IsEqualGUID(type->formattype, FORMAT_VideoInfo) || !type->pbFormat)
                    continue;
                if (!ConnectEncoder(testPin, type))
                    continue;
                const BITMAPINFOHEADER& header =
                    reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat)->bmiHeader;
                // The sign is dropped before the value is narrowed, as a bitmap header may hold a
                // negative height for top-down rows: -480 is recorded as 480.
                LONG width = header.biWidth < 0 ? -header.biWidth : header.biWidth;
                LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
                video->AddResolution(static_cast<unsigned short>(width), static_cast<unsigned short>(height));
                TestMultiplexers(codec, formats);
                Unhook(testPin);
            }
            DeleteTypes(types);
        }
    } else {
        // With the dimensions known, the source is set to the matching mode, 1 for a list of sizes
        // and 0 for a block size. One direct connection then serves the multiplexer tests.
        if (source)
            source->SetMode(video->GetSizeCount() > 0 ? 1 : 0);
        if (testPin->Connect(mEncoder->GetInPin(), nullptr))
            TestMultiplexers(codec, formats);
    }

    // An encoder with the DV interface gets the two DV frame sizes, 720x480 and 720x576, and a
    // block size of zero, whatever the trials above found. The query's reference is given back at
    // once, since only the interface's presence matters.
    IUnknown* dv = QueryFilterInterface<IUnknown>(mEncoder->GetFilter(), kDvEncoderInterface);
    if (dv) {
        dv->Release();
        video->SetBlockSize(0);
        video->AddResolution(720, 480);
        video->AddResolution(720, 576);
    }
    // Takes down the direct connection made for a codec of known dimensions; the trial loops have
    // already undone theirs.
    Unhook(testPin);
}
