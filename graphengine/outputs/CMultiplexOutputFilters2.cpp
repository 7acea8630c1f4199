/*
 * Builds the filter path from the input's streams to the target. Connect lets the subclass
 * prepare, has the base class connect the chains and then joins the result to the writer. An
 * optional step asks a Need or Use method first and returns true when it has nothing to add. The
 * decided size and frame rate are written into members that later steps read, so the order of
 * steps matters. mMultiplexer has to be set before the chains are connected, because a null one
 * switches everything to the raw path.
 */
#include "graphengine/outputs/CMultiplexOutputFilters2.h"

#include "graphengine/chains/CMuxFilter.h"
#include "graphengine/chains/COutputFilter.h"
#include "graphengine/chains/CTransformChain.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatType.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/DirectShowPinUtils.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "platform/dshowbase/CMediaType.h"

#include <uuids.h>

#include <cmath>

namespace {

// The platform's MPEG-1 video decoder hands out types the writers cannot
// take as they are: its pictures always go through the scaler.
const GUID kMpeg1Decoder = {0xFEB50740, 0x7BEF, 0x11CE, {0x9B, 0xD9, 0x00, 0x00, 0xE2, 0x02, 0x59, 0x9C}};

// Taken as "carrying video" and "carrying audio" from a format's settings mask.
const LONG kVideoInterfaces = kInterfaceVideo | kInterfaceWmProfile | kInterfaceRealProfile;
const LONG kAudioInterfaces = kInterfaceAudio | kInterfaceWmProfile | kInterfaceRealProfile;

// Taken by NeedPulseRegulator when the chosen rate is 0, so that the encoder is not handed 0.
const double kDefaultFrameRate = 30.0;

// Frame rates and aspect ratios are read from frame times and picture sizes:
// they are equal when they agree to this much.
bool Differs(double a, double b) { return std::fabs(a - b) > 0.001; }

// Passes a missing wrapper on as a null pin, so a getter's result can be handed over untested.
IPin* PinOf(CFilterPin* pin) { return pin ? pin->GetPin() : nullptr; }

// Takes over type: it is deleted whether or not the connection succeeds, and even when a pin is
// missing, so a caller can pass a freshly found type straight in and must not touch it afterwards.
// A null type is handed on as it is.
bool ConnectWith(CFilterPin* input, CFilterPin* end, AM_MEDIA_TYPE* type) {
    bool connected = input && end && input->Connect(end, type);
    if (type)
        DeleteMediaType(type);
    return connected;
}

// An input pin offers no types of its own: a connected one is measured by
// the type it was connected with.
int InputBitrate(CFilterPin* wrapper) {
    IPin* pin = PinOf(wrapper);
    if (!pin)
        return 0;
    // A successful ConnectionMediaType fills this with a copy whose format block is allocated, so
    // the FreeMediaType below has to be reached from then on. That call frees the block but not
    // the structure, which lives on the stack.
    AM_MEDIA_TYPE type = {};
    if (FAILED(pin->ConnectionMediaType(&type)))
        return GetPinBitrate(pin);
    // Stays 0 for a type that is neither a picture nor a complete WAVEFORMATEX.
    int bitRate = 0;
    if (const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(&type)) {
        // Both video forms begin with the same 48 bytes.
        double rate = UDirectShowUtils::GetFrameRate(
            reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->AvgTimePerFrame);
        // Bytes in a picture times 8 times pictures a second, rounded to the nearest whole number:
        // 921600 bytes at 25 frames a second give 184320000.
        bitRate = static_cast<int>(std::floor(header->biSizeImage * 8.0 * rate + 0.5));
    } else if (type.formattype == FORMAT_WaveFormatEx && type.pbFormat &&
               type.cbFormat >= sizeof(WAVEFORMATEX)) {
        // Sound states bytes a second: 176400 becomes 1411200 bits. The cbFormat test keeps this
        // read inside the block.
        bitRate = static_cast<int>(reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat)->nAvgBytesPerSec * 8);
    }
    FreeMediaType(type);
    return bitRate;
}

} // namespace

// Several zeros among these defaults mean "off" or "unknown": a start time of 0 leaves out the
// time shift, and 0 for the incoming sample rate, channels, bits, width, height or frame rate
// means that the chain is measured instead. The filter pointers stay null until the subclass makes
// the filters.
CMultiplexOutputFilters2::CMultiplexOutputFilters2(CDirectShowGraph* graph)
    : CDecodingOutputFilters(graph), mMultiplexer(nullptr), mMultiplexer2(nullptr), mWriter(nullptr),
      mSplitterType(kSplitterAvi), mTvType(0), mLoop(false), mStartTime(0), mAudioMode(0),
      mAudioComplexity(1), mAudioInSampleRate(0), mAudioInChannels(0), mAudioInBitsPerSample(0),
      mAudioRemux(false), mAudioKeepSettings(false), mAudioSampleRate(48000), mAudioBitsPerSample(16),
      mAudioChannels(2), mAudioQualityMode(kEncoderConstantBitrate), mAudioBitrate(0), mAudioQuality(50),
      mVideoMode(0), mVideoComplexity(1), mVideoInWidth(0), mVideoInHeight(0), mVideoInFrameRate(0),
      mCropLeft(0), mCropTop(0), mCropRight(0), mCropBottom(0), mVideoRemux(false), mVideoGreyScale(false),
      mVideoKeepSize(false), mVideoWidth(640), mVideoHeight(480), mVideoKeepFrameRate(false),
      mVideoFrameRate(29.97), mVideoRegulateTimecode(true), mVideoInputAspectRatio(4.0 / 3.0),
      mVideoOutputAspectRatio(4.0 / 3.0), mVideoScaling(kVideoScalingStretch),
      mVideoQualityMode(kEncoderQuality), mVideoBitrate(320000), mVideoQuality(95), mVideoKeyFrame(15),
      mVideoLatency(4), mVideoFreeScale(false), mWmVersion(8),
      mThumbnailFrameCapture(CSnapshotOutput::kNoCapture), mThumbnailImageType(CSnapshotOutput::kImageJpeg),
      mThumbnailCaptureTime(0.5), mThumbnailResize(false), mThumbnailWidth(320), mThumbnailHeight(240) {}

// The filters are owned, so the copy starts with none; with shared pointers both objects would
// delete them. The plain settings have no initialiser here and get their first value in
// CopySettings.
CMultiplexOutputFilters2::CMultiplexOutputFilters2(const CMultiplexOutputFilters2& other)
    : CDecodingOutputFilters(other), mMultiplexer(nullptr), mMultiplexer2(nullptr), mWriter(nullptr) {
    CopySettings(other);
}

CMultiplexOutputFilters2& CMultiplexOutputFilters2::operator=(const CMultiplexOutputFilters2& other) {
    if (this != &other) {
        // The three filter pointers are left alone: the target keeps its own filters and goes on
        // owning them.
        CDecodingOutputFilters::operator=(other);
        CopySettings(other);
    }
    return *this;
}

// Serves both the copy constructor and the assignment, so a new setting has to be added here as
// well as to the main constructor. One left out would be indeterminate in a constructed copy and
// keep its old value in an assigned one.
void CMultiplexOutputFilters2::CopySettings(const CMultiplexOutputFilters2& other) {
    mSplitterType = other.mSplitterType;
    mTvType = other.mTvType;
    mLoop = other.mLoop;
    mStartTime = other.mStartTime;
    mAudioMode = other.mAudioMode;
    mAudioComplexity = other.mAudioComplexity;
    mAudioInSampleRate = other.mAudioInSampleRate;
    mAudioInChannels = other.mAudioInChannels;
    mAudioInBitsPerSample = other.mAudioInBitsPerSample;
    mAudioRemux = other.mAudioRemux;
    mAudioCodecName = other.mAudioCodecName;
    mAudioCodecName2 = other.mAudioCodecName2;
    mAudioKeepSettings = other.mAudioKeepSettings;
    mAudioSampleRate = other.mAudioSampleRate;
    mAudioBitsPerSample = other.mAudioBitsPerSample;
    mAudioChannels = other.mAudioChannels;
    mAudioQualityMode = other.mAudioQualityMode;
    mAudioBitrate = other.mAudioBitrate;
    mAudioQuality = other.mAudioQuality;
    mVideoMode = other.mVideoMode;
    mVideoComplexity = other.mVideoComplexity;
    mVideoInWidth = other.mVideoInWidth;
    mVideoInHeight = other.mVideoInHeight;
    mVideoInFrameRate = other.mVideoInFrameRate;
    mCropLeft = other.mCropLeft;
    mCropTop = other.mCropTop;
    mCropRight = other.mCropRight;
    mCropBottom = other.mCropBottom;
    mVideoRemux = other.mVideoRemux;
    mVideoCodecName = other.mVideoCodecName;
    mVideoCodecName2 = other.mVideoCodecName2;
    mVideoGreyScale = other.mVideoGreyScale;
    mVideoKeepSize = other.mVideoKeepSize;
    mVideoWidth = other.mVideoWidth;
    mVideoHeight = other.mVideoHeight;
    mVideoKeepFrameRate = other.mVideoKeepFrameRate;
    mVideoFrameRate = other.mVideoFrameRate;
    mVideoRegulateTimecode = other.mVideoRegulateTimecode;
    mVideoInputAspectRatio = other.mVideoInputAspectRatio;
    mVideoOutputAspectRatio = other.mVideoOutputAspectRatio;
    mVideoScaling = other.mVideoScaling;
    mVideoQualityMode = other.mVideoQualityMode;
    mVideoBitrate = other.mVideoBitrate;
    mVideoQuality = other.mVideoQuality;
    mVideoKeyFrame = other.mVideoKeyFrame;
    mVideoLatency = other.mVideoLatency;
    mVideoSettings = other.mVideoSettings;
    mVideoFreeScale = other.mVideoFreeScale;
    mWmVersion = other.mWmVersion;
    mWmProfile = other.mWmProfile;
    mRealAudience = other.mRealAudience;
    mThumbnailFrameCapture = other.mThumbnailFrameCapture;
    mThumbnailImageType = other.mThumbnailImageType;
    mThumbnailCaptureTime = other.mThumbnailCaptureTime;
    mThumbnailResize = other.mThumbnailResize;
    mThumbnailWidth = other.mThumbnailWidth;
    mThumbnailHeight = other.mThumbnailHeight;
    mThumbnailFilePath = other.mThumbnailFilePath;
}

CMultiplexOutputFilters2::~CMultiplexOutputFilters2() {
    // The subclass has gone: only what this stage made remains.
    CMultiplexOutputFilters2::Disconnect();
    // Pins are disconnected before any filter goes, and the chains go before the writer and the
    // multiplexers they fed, in the same order as in Release.
    CDecodingOutputFilters::Release();
    ReleaseOutputFilters();
}

// A null name is stored as an empty one, and an empty first name makes FindAudioCodec give null,
// so the sound gets no codec.
void CMultiplexOutputFilters2::SetAudioCodecName(const char* name, const char* name2) {
    mAudioCodecName = name ? name : "";
    mAudioCodecName2 = name2 ? name2 : "";
}

void CMultiplexOutputFilters2::SetVideoCodecName(const char* name, const char* name2) {
    mVideoCodecName = name ? name : "";
    mVideoCodecName2 = name2 ? name2 : "";
}

// Wider than UseProfile, as it takes in the plain Windows Media format too. A true answer asks for
// RGB24 pictures and leaves out the pulse regulator and the resampler.
bool CMultiplexOutputFilters2::IsWindowsMediaType() const {
    return mSplitterType == kSplitterWindowsMedia || mSplitterType == kSplitterWmProfile ||
           mSplitterType == kSplitterWmProfileResized;
}

// Rules

unsigned char CMultiplexOutputFilters2::LimitQuality(unsigned char quality) {
    if (quality == 0)
        return 1;
    if (quality >= 100)
        return 99;
    return quality;
}

bool CMultiplexOutputFilters2::UseProfile() {
    return mSplitterType == kSplitterWmProfile || mSplitterType == kSplitterWmProfileResized;
}

// A splitter type with no registered format gives false, and ConnectVideoChain then refuses the
// stream.
bool CMultiplexOutputFilters2::SupportVideo() {
    CFormatType* type = CFormatTypes::sFormatTypes().FindFileType(mSplitterType);
    return type && type->AllowInterface(kVideoInterfaces);
}

bool CMultiplexOutputFilters2::SupportAudio() {
    CFormatType* type = CFormatTypes::sFormatTypes().FindFileType(mSplitterType);
    return type && type->AllowInterface(kAudioInterfaces);
}

// Null when there is no codec list or no name is set, so the result has to be tested before use.
CVideoCodecInfo* CMultiplexOutputFilters2::FindVideoCodec() {
    if (!CVideoCodecsInfo::sInfo || mVideoCodecName.IsEmpty())
        return nullptr;
    return CVideoCodecsInfo::sInfo->Find(mVideoCodecName, mVideoCodecName2);
}

CAudioCodecInfo* CMultiplexOutputFilters2::FindAudioCodec() {
    if (!CAudioCodecsInfo::sInfo || mAudioCodecName.IsEmpty())
        return nullptr;
    return CAudioCodecsInfo::sInfo->Find(mAudioCodecName, mAudioCodecName2);
}

// A codec counts only when the format is not a profile one, the stream is wanted, the format
// carries video, and the named codec is found and supports that format. UseAudioCodec puts the
// same tests to the sound.
bool CMultiplexOutputFilters2::UseVideoCodec() {
    if (UseProfile() || !GetWantsVideo() || !SupportVideo())
        return false;
    CVideoCodecInfo* codec = FindVideoCodec();
    return codec && codec->IsSupported(mSplitterType);
}

bool CMultiplexOutputFilters2::UseAudioCodec() {
    if (UseProfile() || !GetWantsAudio() || !SupportAudio())
        return false;
    CAudioCodecInfo* codec = FindAudioCodec();
    return codec && codec->IsSupported(mSplitterType);
}

bool CMultiplexOutputFilters2::UseVideoCodecFilter() {
    if (!UseVideoCodec())
        return false;
    // Not null here, because UseVideoCodec has just found the same codec by the same names.
    CVideoCodecInfo* codec = FindVideoCodec();
    // Only a codec that is virtual and also has a null id goes without a filter; a virtual one
    // with a real id still gets one.
    return !IsEqualGUID(codec->GetId(), GUID_NULL) || !codec->GetVirtual();
}

bool CMultiplexOutputFilters2::UseAudioCodecFilter() {
    if (!UseAudioCodec())
        return false;
    CAudioCodecInfo* codec = FindAudioCodec();
    return !IsEqualGUID(codec->GetId(), GUID_NULL) || !codec->GetVirtual();
}

// The colour format the chain has to end in. kColorUnknown makes no demand, and NeedScaler then
// leaves out its colour test.
EColorFormat CMultiplexOutputFilters2::GetColor(CVideoTransformChain*) {
    return IsWindowsMediaType() ? kColorRgb24 : kColorUnknown;
}

// The number that both picture sides must be a multiple of: the codec's own, or 4 when no codec is
// in use.
unsigned short CMultiplexOutputFilters2::GetCodecBlockSize() {
    CVideoCodecInfo* codec = UseVideoCodec() ? FindVideoCodec() : nullptr;
    return codec ? codec->GetBlockSize() : 4;
}

// Rounds both sides up to whole blocks. With a block of 16, 1920 x 1080 becomes 1920 x 1088: (1080
// + 15) / 16 is 68 in whole numbers, and 68 times 16 is 1088. A block of 0 or 1 leaves the sizes
// as they are, which also keeps 0 out of the division.
bool CMultiplexOutputFilters2::CalculateCodecSize(unsigned short& width, unsigned short& height) {
    unsigned short block = GetCodecBlockSize();
    if (block < 2)
        return false;
    width = static_cast<unsigned short>((width + block - 1) / block * block);
    height = static_cast<unsigned short>((height + block - 1) / block * block);
    return true;
}

bool CMultiplexOutputFilters2::IsStandardSampleRate(ULONG sampleRate) {
    switch (sampleRate) {
    case 8000:
    case 11025:
    case 16000:
    case 22050:
    case 24000:
    case 32000:
    case 44100:
    case 48000:
        return true;
    default:
        return false;
    }
}

bool CMultiplexOutputFilters2::GetAudioInput(CAudioTransformChain* chain, ULONG& sampleRate,
                                             unsigned short& channels, unsigned short& bitsPerSample) {
    // The set values win only as a group: if one of the three is 0, all of them come from the
    // chain.
    if (mAudioInSampleRate && mAudioInChannels && mAudioInBitsPerSample) {
        sampleRate = mAudioInSampleRate;
        channels = mAudioInChannels;
        bitsPerSample = mAudioInBitsPerSample;
        return true;
    }
    return chain && chain->GetAudioSettings(sampleRate, channels, bitsPerSample);
}

// A set size wins over the measured one, provided both sides are set. The aspect ratio still comes
// from the measurement when that gave one above 0, and otherwise from mVideoInputAspectRatio. With
// no size set and nothing measured it gives false and writes none of the outputs.
bool CMultiplexOutputFilters2::GetVideoInputSize(CVideoTransformChain* chain, unsigned short& width,
                                                 unsigned short& height, double& aspectRatio) {
    unsigned short measuredWidth = 0, measuredHeight = 0;
    double measuredAspect = 0;
    bool measured = chain && chain->GetVideoSize(measuredWidth, measuredHeight, measuredAspect);
    if (mVideoInWidth && mVideoInHeight) {
        width = mVideoInWidth;
        height = mVideoInHeight;
        aspectRatio = measured && measuredAspect > 0 ? measuredAspect : mVideoInputAspectRatio;
        return true;
    }
    if (!measured)
        return false;
    width = measuredWidth;
    height = measuredHeight;
    aspectRatio = measuredAspect;
    return true;
}

// Gives the set rate when there is one, else the measured one. differs says that the stream's own
// times do not bear out the set rate: 25 set against 30 measured gives true, and so does 25 set
// with nothing measured.
bool CMultiplexOutputFilters2::GetVideoInputFrameRate(CVideoTransformChain* chain, double& frameRate,
                                                      bool& differs) {
    double measured = 0;
    bool known = chain && chain->GetFrameRate(measured);
    differs = false;
    frameRate = measured;
    if (mVideoInFrameRate != 0) {
        differs = !known || Differs(mVideoInFrameRate, measured);
        frameRate = mVideoInFrameRate;
        return true;
    }
    return known;
}

// Video chain

bool CMultiplexOutputFilters2::ConnectVideoChain(CVideoTransformChain* chain, int index) {
    if (!chain || !GetWantsVideo() || !SupportVideo())
        return false;
    // The shift comes first so that a remuxed stream, which skips the steps below, is moved as
    // well.
    ConnectVideoTimeShift(chain);
    // The mMultiplexer test matters: ConnectVideoMux gives true when there is none, and a chain
    // meant for the raw path would then pass as finished before it was decoded. When the
    // multiplexer refuses the undecoded stream, the full path below is tried.
    if (mVideoRemux && mMultiplexer && ConnectVideoMux(chain, index))
        return true;
    if (!ConnectVideoDecoder(chain))
        return false;
    // This step settles mVideoWidth and mVideoHeight, and the pulse regulator step settles
    // mVideoFrameRate. Both have to run before the encoder step, which passes these members on to
    // the encoder.
    ConnectVideoScaler(chain);
    ConnectSnapshot(chain);
    if (!ConnectVideoPulseRegulator(chain))
        return false;
    if (!ConnectVideoEncoder(chain))
        return false;
    return ConnectVideoMux(chain, index);
}

bool CMultiplexOutputFilters2::NeedVideoTimeShift(CVideoTransformChain*) { return mStartTime != 0; }

bool CMultiplexOutputFilters2::ConnectVideoTimeShift(CVideoTransformChain* chain) {
    if (!NeedVideoTimeShift(chain))
        return true;
    return chain->ConnectTimeShift(mStartTime);
}

bool CMultiplexOutputFilters2::ConnectVideoBuffer(CVideoTransformChain* chain) {
    return chain && chain->ConnectBuffer();
}

bool CMultiplexOutputFilters2::ConnectVideoScaler(CVideoTransformChain* chain) {
    bool crop = false;
    // The members go in by reference, so the decided size is stored in them even when the answer
    // is false and no scaler is added.
    if (!NeedScaler(chain, mVideoWidth, mVideoHeight, crop))
        return true;
    // A crop passes the source rectangle, in the order left, right, top, bottom. Without one, the
    // input aspect ratio and the scaling mode go in its place.
    if (crop)
        return chain->ConnectScaler(mVideoWidth, mVideoHeight, mCropLeft, mCropRight, mCropTop, mCropBottom,
                                    mVideoOutputAspectRatio, GetColor(chain), mVideoGreyScale,
                                    mVideoFreeScale);
    return chain->ConnectScaler(mVideoWidth, mVideoHeight, mVideoInputAspectRatio, mVideoOutputAspectRatio,
                                mVideoScaling, GetColor(chain), mVideoGreyScale, mVideoFreeScale);
}

// Settles the target size, then collects reasons for a scaler: crop, size, aspect ratio, grey
// scale, colour format and the decoder in use. One reason is enough, and no later test takes it
// back.
bool CMultiplexOutputFilters2::NeedScaler(CVideoTransformChain* chain, unsigned short& width,
                                          unsigned short& height, bool& crop) {
    crop = false;
    bool need = false;
    // With a profile format the width and height stay as they came in, and only grey scale, colour
    // and the decoder can call for a scaler.
    if (!UseProfile()) {
        unsigned short inWidth = 0, inHeight = 0;
        double inAspect = 0;
        // An unknown input leaves the size at 0 x 0, so a set size above 0 calls for a scaler. It
        // leaves the aspect ratio at 0, which the ratio test below passes over.
        GetVideoInputSize(chain, inWidth, inHeight, inAspect);
        const bool cropSet = mCropRight != mCropLeft && mCropBottom != mCropTop;
        const int cropWidth = int(mCropRight) - int(mCropLeft);
        const int cropHeight = int(mCropBottom) - int(mCropTop);
        // A rectangle as large as the picture is no crop: 0 to 640 by 0 to 480 on a 640 x 480
        // input takes the other branch.
        if (cropSet && (cropWidth < inWidth || cropHeight < inHeight)) {
            // Keeping the size here means keeping that of the crop: 100 to 739 is 639 wide, which
            // a block of 4 then rounds up to 640.
            width = mVideoKeepSize ? static_cast<unsigned short>(cropWidth) : mVideoWidth;
            height = mVideoKeepSize ? static_cast<unsigned short>(cropHeight) : mVideoHeight;
            CalculateCodecSize(width, height);
            crop = true;
            need = true;
        } else {
            // Even a kept size can call for a scaler, when the rounding changes it: 638 wide with
            // a block of 4 becomes 640.
            width = mVideoKeepSize ? inWidth : mVideoWidth;
            height = mVideoKeepSize ? inHeight : mVideoHeight;
            CalculateCodecSize(width, height);
            if (width != inWidth || height != inHeight)
                need = true;
        }
        // The ratio in the settings overrides the stream's own: 4:3 set for a picture measured at
        // 16:9 is 1.333 against 1.778, so a scaler has to correct it.
        if (inAspect > 0 && Differs(mVideoInputAspectRatio, inAspect))
            need = true;
        // Unequal input and output ratios are no reason for a scaler when the picture is simply
        // stretched.
        if (Differs(mVideoInputAspectRatio, mVideoOutputAspectRatio) && mVideoScaling != kVideoScalingStretch)
            need = true;
    }
    if (mVideoGreyScale)
        need = true;
    EColorFormat color = GetColor(chain);
    if (color != kColorUnknown) {
        IPin* end = PinOf(chain ? chain->GetOutputPin() : nullptr);
        // Only a probe: the type found is not used to connect and is deleted again below.
        AM_MEDIA_TYPE* type = FindVideoMediaType(end, color);
        // The leading :: reaches the free function of this name, which the member function hides.
        if (!type || ::NeedScaler(end, color))
            need = true;
        if (type)
            DeleteMediaType(type);
    }
    GUID decoder = chain ? chain->GetDecoderId() : GUID_NULL;
    if (IsEqualGUID(decoder, kMpeg1Decoder))
        need = true;
    return need;
}

bool CMultiplexOutputFilters2::NeedSnapshot(CVideoTransformChain*) {
    return mThumbnailFrameCapture != CSnapshotOutput::kNoCapture;
}

bool CMultiplexOutputFilters2::ConnectSnapshot(CVideoTransformChain* chain) {
    if (!NeedSnapshot(chain))
        return true;
    return chain->ConnectSnapshot(mThumbnailFrameCapture, mThumbnailImageType, mThumbnailCaptureTime,
                                  mThumbnailResize, mThumbnailWidth, mThumbnailHeight, mThumbnailFilePath);
}

bool CMultiplexOutputFilters2::ConnectVideoPulseRegulator(CVideoTransformChain* chain) {
    bool retime = false;
    // mVideoFrameRate goes in by reference, so the encoder later gets the rate decided here even
    // when no regulator is added.
    if (!NeedPulseRegulator(chain, mVideoFrameRate, retime))
        return true;
    return chain->ConnectPulseRegulator(mVideoFrameRate, retime);
}

// Settles the frame rate, then looks for a reason to regulate. With 25 set for the input, 30
// measured, 25 wanted and regulation off, the wanted and incoming rates agree, so only differs is
// left to show that the frames carry the wrong times, and retime is raised.
bool CMultiplexOutputFilters2::NeedPulseRegulator(CVideoTransformChain* chain, double& frameRate,
                                                  bool& retime) {
    retime = false;
    double inRate = 0;
    bool differs = false;
    GetVideoInputFrameRate(chain, inRate, differs);
    frameRate = mVideoKeepFrameRate ? inRate : mVideoFrameRate;
    // Neither a set nor a measured rate leaves 0 here, which becomes 30.
    if (frameRate == 0)
        frameRate = kDefaultFrameRate;
    // Tested after the rate is stored, so a Windows Media output has its frame rate decided
    // although it gets no regulator.
    if (IsWindowsMediaType())
        return false;
    if (Differs(frameRate, inRate) || mVideoRegulateTimecode)
        return true;
    if (differs && !mVideoKeepFrameRate) {
        retime = true;
        return true;
    }
    return false;
}

bool CMultiplexOutputFilters2::ConnectVideoEncoder(CVideoTransformChain* chain) {
    // Without a codec filter the chain stays as it is, and that counts as success.
    if (!UseVideoCodecFilter())
        return true;
    return chain->ConnectEncoder(mVideoCodecName, mVideoCodecName2, mVideoWidth, mVideoHeight,
                                 mVideoFrameRate, LimitQuality(mVideoQuality), mVideoSettings);
}

bool CMultiplexOutputFilters2::ConnectVideoMux(CVideoTransformChain* chain, int index) {
    // Not a failure: the end of the chain stays open and ConnectOutputFromRaw joins it to the
    // writer later.
    if (!mMultiplexer)
        return true;
    CFilterPin* input = mMultiplexer->GetVideoInPin(index);
    CFilterPin* end = chain ? chain->GetOutputPin() : nullptr;
    return input && end && input->Connect(end, nullptr);
}

// Audio chain

bool CMultiplexOutputFilters2::ConnectAudioChain(CAudioTransformChain* chain) {
    if (!chain || !GetWantsAudio() || !SupportAudio())
        return false;
    ConnectAudioTimeShift(chain);
    // The same fallback as for video: a refused remux goes on to the decoder, and without a
    // multiplexer remuxing is not tried.
    if (mAudioRemux && mMultiplexer && ConnectAudioMux(chain))
        return true;
    bool decoded = ConnectAudioDecoder(chain);
    // Comes after the decoder so that the chain is measured behind it, and before the resampler
    // step, which compares the chain with the values set here.
    AutomaticAdjustAudio(chain);
    if (!decoded)
        return false;
    if (!ConnectAudioRechanneler(chain))
        return false;
    // Follows the rechanneler, so the channel count compared is the one found behind it.
    if (!ConnectAudioResampler(chain))
        return false;
    if (!ConnectAudioEncoder(chain))
        return false;
    return ConnectAudioMux(chain);
}

bool CMultiplexOutputFilters2::NeedAudioTimeShift(CAudioTransformChain*) { return mStartTime != 0; }

bool CMultiplexOutputFilters2::ConnectAudioTimeShift(CAudioTransformChain* chain) {
    if (!NeedAudioTimeShift(chain))
        return true;
    return chain->ConnectTimeShift(mStartTime);
}

bool CMultiplexOutputFilters2::ConnectAudioBuffer(CAudioTransformChain* chain) {
    return chain && chain->ConnectBuffer();
}

// Replaces the audio settings with those of the input and passes them to the codec to be fitted.
// Without the keep setting, a codec in use or a known input, it changes nothing and gives false.
bool CMultiplexOutputFilters2::AutomaticAdjustAudio(CAudioTransformChain* chain) {
    if (!mAudioKeepSettings || !UseAudioCodec())
        return false;
    ULONG rate = 0;
    unsigned short channels = 0, bits = 0;
    if (!GetAudioInput(chain, rate, channels, bits))
        return false;
    mAudioSampleRate = rate;
    // Two channels at most, in step with NeedRechanneler: a six channel input is set to 2 here and
    // gets a rechanneler there.
    mAudioChannels = channels > 2 ? 2 : channels;
    mAudioBitsPerSample = bits;
    if (CAudioCodecInfo* codec = FindAudioCodec())
        codec->FindBestFit(mAudioSampleRate, mAudioChannels, mAudioBitsPerSample, mAudioBitrate,
                           mAudioQuality);
    return true;
}

bool CMultiplexOutputFilters2::NeedRechanneler(CAudioTransformChain* chain) {
    ULONG rate = 0;
    unsigned short channels = 0, bits = 0;
    return chain && chain->GetAudioSettings(rate, channels, bits) && channels > 2;
}

bool CMultiplexOutputFilters2::ConnectAudioRechanneler(CAudioTransformChain* chain) {
    if (!NeedRechanneler(chain))
        return true;
    return chain->ConnectRechanneler();
}

// One difference is enough: 44100 Hz offered against 48000 set gives true even when both are 16
// bit stereo. A chain whose format cannot be read gives false, so nothing is inserted on a guess.
bool CMultiplexOutputFilters2::NeedResampler(CAudioTransformChain* chain) {
    if (IsWindowsMediaType())
        return false;
    ULONG rate = 0;
    unsigned short channels = 0, bits = 0;
    if (!chain || !chain->GetAudioSettings(rate, channels, bits))
        return false;
    return rate != mAudioSampleRate || channels != mAudioChannels || bits != mAudioBitsPerSample;
}

bool CMultiplexOutputFilters2::ConnectAudioResampler(CAudioTransformChain* chain) {
    if (!NeedResampler(chain))
        return true;
    return chain->ConnectResampler();
}

bool CMultiplexOutputFilters2::ConnectAudioEncoder(CAudioTransformChain* chain) {
    if (!UseAudioCodecFilter())
        return true;
    return chain->ConnectEncoder(mAudioCodecName, mAudioCodecName2, mAudioSampleRate, mAudioChannels,
                                 mAudioBitsPerSample);
}

bool CMultiplexOutputFilters2::ConnectAudioMux(CAudioTransformChain* chain) {
    CFilterPin* end = chain ? chain->GetOutputPin() : nullptr;
    // Tested before the multiplexer, so a sound chain with no output pin fails on the raw path
    // too.
    if (!end)
        return false;
    if (!mMultiplexer)
        return true;
    CFilterPin* input = mMultiplexer->GetAudioInPin();
    if (!input)
        return false;
    // The set bit rate belongs to encoded sound, so a chain that ends in PCM is looked up with 0.
    ULONG bitrate = HasPcmAudioType(end) ? 0 : mAudioBitrate;
    return ConnectWith(
        input, end,
        FindAudioMediaType(PinOf(end), mAudioSampleRate, mAudioChannels, mAudioBitsPerSample, bitrate));
}

// Output

bool CMultiplexOutputFilters2::Connect(CInputFilters2* input) {
    // Each part runs only if the one before it succeeded: the target and its multiplexer come
    // first, then the chains that connect to it, then the writer.
    if (PrepareOutput(input) && CDecodingOutputFilters::Connect(input) && ConnectOutput())
        return true;
    Disconnect();
    return false;
}

bool CMultiplexOutputFilters2::ConnectOutput() {
    if (!CreateOutput())
        return false;
    // Follows the same pointer that the chains went by. Chains connected without a multiplexer
    // still have open ends, which only the raw path joins.
    return mMultiplexer ? ConnectOutputFromMux() : ConnectOutputFromRaw();
}

// Fails by default, so ConnectOutput cannot succeed until a subclass overrides this and makes
// mWriter.
bool CMultiplexOutputFilters2::CreateOutput() { return false; }

void CMultiplexOutputFilters2::ConfigureOutput() {}

void CMultiplexOutputFilters2::ConfigureOutputBeforeConnect() {}

bool CMultiplexOutputFilters2::ConnectOutputFromMux() {
    if (!mWriter || !mMultiplexer)
        return false;
    CMuxFilter* last = mMultiplexer;
    // Two multiplexers stand in series: the output of the first feeds video input 0 of the second,
    // and the writer is fed by the second.
    if (mMultiplexer2) {
        CFilterPin* input = mMultiplexer2->GetVideoInPin(0);
        CFilterPin* output = mMultiplexer->GetOutputPin();
        if (!input || !output || !input->Connect(output, nullptr))
            return false;
        last = mMultiplexer2;
    }
    CFilterPin* writerInput = mWriter->GetInputPin();
    CFilterPin* output = last->GetOutputPin();
    return writerInput && output && writerInput->Connect(output, nullptr);
}

bool CMultiplexOutputFilters2::ConnectOutputFromRaw() {
    if (!mWriter)
        return false;
    ConfigureOutputBeforeConnect();
    for (int i = 0; i < GetVideoChainCount(); ++i) {
        CVideoTransformChain* chain = GetVideoChain(i);
        // A writer without a separate video pin takes the pictures at its first input.
        CFilterPin* input = mWriter->GetVideoInPin() ? mWriter->GetVideoInPin() : mWriter->GetInputPin();
        EColorFormat color = GetColor(chain);
        CFilterPin* end = chain->GetOutputPin();
        if (ConnectWith(input, end, FindVideoMediaType(PinOf(end), color)))
            continue;
        // The writer refuses what the chain offers: a converter in between.
        if (!chain->ConnectColorConverter(kColorUnknown, false))
            return false;
        // The converter has become the end of the chain, so the output pin has to be fetched
        // again.
        end = chain->GetOutputPin();
        if (!ConnectWith(input, end, FindVideoMediaType(PinOf(end), color)))
            return false;
    }
    for (int i = 0; i < GetAudioChainCount(); ++i) {
        CAudioTransformChain* chain = GetAudioChain(i);
        CFilterPin* input = mWriter->GetAudioInPin() ? mWriter->GetAudioInPin() : mWriter->GetInputPin();
        CFilterPin* end = chain->GetOutputPin();
        AM_MEDIA_TYPE* type = nullptr;
        // With a profile format type stays null, so no sound format is imposed on the writer.
        if (!UseProfile() && end) {
            ULONG bitrate = HasPcmAudioType(end) ? 0 : mAudioBitrate;
            type = FindAudioMediaType(PinOf(end), mAudioSampleRate, mAudioChannels, mAudioBitsPerSample,
                                      bitrate);
        }
        if (ConnectWith(input, end, type))
            continue;
        // A refusal gets one more try behind a resampler, with the type looked up at bit rate 0 as
        // for PCM.
        if (!chain->ConnectResampler())
            return false;
        end = chain->GetOutputPin();
        if (!ConnectWith(
                input, end,
                FindAudioMediaType(PinOf(end), mAudioSampleRate, mAudioChannels, mAudioBitsPerSample, 0)))
            return false;
    }
    return true;
}

void CMultiplexOutputFilters2::Disconnect() {
    if (mWriter) {
        // A writer need not have all three pins, so each one is tested before use.
        CFilterPin* pins[] = {mWriter->GetInputPin(), mWriter->GetAudioInPin(), mWriter->GetVideoInPin()};
        for (CFilterPin* pin : pins)
            if (pin)
                pin->Disconnect();
    }
    if (mMultiplexer) {
        if (mMultiplexer->GetAudioInPin())
            mMultiplexer->GetAudioInPin()->Disconnect();
        if (mMultiplexer->GetVideoInPin(0))
            mMultiplexer->GetVideoInPin(0)->Disconnect();
    }
    CDecodingOutputFilters::Disconnect();
}

void CMultiplexOutputFilters2::Release() {
    CDecodingOutputFilters::Release();
    ReleaseOutputFilters();
}

// Goes from the writer back to the first multiplexer. Each pointer is cleared after its delete, so
// a second call, such as the destructor's after Release, finds nothing left to do.
void CMultiplexOutputFilters2::ReleaseOutputFilters() {
    if (mWriter) {
        mWriter->Release();
        delete mWriter;
        mWriter = nullptr;
    }
    if (mMultiplexer2) {
        mMultiplexer2->Release();
        delete mMultiplexer2;
        mMultiplexer2 = nullptr;
    }
    if (mMultiplexer) {
        mMultiplexer->Release();
        delete mMultiplexer;
        mMultiplexer = nullptr;
    }
}

// Progress and status

bool CMultiplexOutputFilters2::GetPosition(double& seconds) {
    if (mMultiplexer && (mMultiplexer->GetPassTime(seconds) || mMultiplexer->GetPosition(seconds)))
        return true;
    return mWriter && (mWriter->GetPassTime(seconds) || mWriter->GetPosition(seconds));
}

CString CMultiplexOutputFilters2::GetStatus() { return mWriter ? mWriter->GetStatus() : CString(); }

ULONG CMultiplexOutputFilters2::GetBitrate() {
    int total = 0;
    // The writer is read only when there is no multiplexer; adding up both would count the same
    // streams twice.
    if (mMultiplexer) {
        total += InputBitrate(mMultiplexer->GetVideoInPin(0));
        total += InputBitrate(mMultiplexer->GetAudioInPin());
    } else if (mWriter) {
        total += InputBitrate(mWriter->GetVideoInPin());
        total += InputBitrate(mWriter->GetAudioInPin());
        // The first input may be one of the two already counted.
        IPin* first = PinOf(mWriter->GetInputPin());
        // Pins are compared and not their wrappers, since two wrappers could hold the same pin.
        if (first && first != PinOf(mWriter->GetVideoInPin()) && first != PinOf(mWriter->GetAudioInPin()))
            total += InputBitrate(mWriter->GetInputPin());
    }
    // A total below 0 is given as 0, because the cast would turn it into a huge unsigned number.
    return total > 0 ? static_cast<ULONG>(total) : 0;
}
