/*
 * Drives writer filters from outside through numbered slots of interfaces queried from each
 * filter. Create makes the filter, fetches the interfaces and passes the settings or callbacks,
 * while Release drops the interfaces before the filter. The FTP writer hands its filter an
 * uploader and a write function, the MPEG writer clears the old file first, and the RealMedia
 * writer sends its encoding settings through ConfigureFilter.
 */
#include "graphengine/chains/COutsideWriters.h"

#include "graphengine/chains/UFilterWrapperUtils.h"
#include "graphengine/chains/UOutsideInterfaces.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "graphengine/system/StQuickTime.h"
#include "windowsutils/UFileUtils.h"

#include <uuids.h>

namespace {

const GUID kFtpWriter = {0x97E431F5, 0x41A2, 0x42A1, {0x9E, 0x9A, 0x78, 0xC6, 0xB9, 0x14, 0xF2, 0x17}};
const GUID kFtpCallback = {0x11DA4C46, 0xA1A1, 0x4996, {0x94, 0xB1, 0xCE, 0x44, 0xCC, 0x83, 0x73, 0xD0}};
const GUID kDornelMpegWriter = {0x3690DD35, 0x542A, 0x482A, {0xA2, 0x1C, 0x63, 0x14, 0x2E, 0xF9, 0xBC, 0x6F}};
const GUID kRealWriter = {0xD6227529, 0xBB2F, 0x4281, {0xAA, 0xAB, 0x51, 0x46, 0x34, 0x4E, 0xB3, 0xB3}};
const GUID kRealTarget = {0x8EE2CFA1, 0xF643, 0x4545, {0xAA, 0x40, 0x04, 0x79, 0x7A, 0xFF, 0x0F, 0x20}};
const GUID kRealVideo = {0xA5FA6996, 0x32FC, 0x4D89, {0xB4, 0xB2, 0x6A, 0x5B, 0x01, 0x04, 0x31, 0x52}};
const GUID kRealAudio = {0xF9C9A986, 0xFF47, 0x41B7, {0xAD, 0x3A, 0xE1, 0xB4, 0x2A, 0x3F, 0xBA, 0x15}};

} // namespace

// The name serves both as the wrapper's tag and as the text the pin is searched by; the major type
// narrows the match, and the subtype is left open.
CFilterPin* CreateWriterInputPin(CDirectShowFilter* owner, const char* name, const GUID& major) {
    CFilterPin* pin = new CFilterPin(owner, name, true);
    pin->SetMediaType(major, GUID_NULL);
    pin->SearchTag(name, true);
    return pin;
}

CFtpFileWriter::CFtpFileWriter(CDirectShowGraph* graph, const char* name)
    : COutputFilter(graph, name), mCallback(nullptr) {
    mId = kFtpWriter;
    mOwnComponent = true;
}

// The base destructor reaches only COutputFilter::Release, which knows nothing of the callback
// interface or the uploader, so both are let go here.
CFtpFileWriter::~CFtpFileWriter() { Release(); }

bool CFtpFileWriter::Create() {
    if (!CDirectShowFilter::Create())
        return false;
    if (!mCallback)
        mCallback = QueryFilterInterface<IOutsideSlots>(mFilter, kFtpCallback);
    if (!mCallback)
        return false;
    // The filter receives the raw address of a member, so this object must outlive the filter's
    // use of the uploader. The uploader goes in before the function that writes to it.
    if (FAILED(mCallback->Slot1(reinterpret_cast<LONG_PTR>(&mUploader), 0)))
        return false;
    return SUCCEEDED(mCallback->Slot2(reinterpret_cast<LONG_PTR>(&FtpWriteData), 0));
}

void CFtpFileWriter::Release() {
    ReleaseFilterInterface(mCallback);
    mUploader.Close();
    COutputFilter::Release();
}

CDornelMpegWriter::CDornelMpegWriter(CDirectShowGraph* graph, const char* name)
    : CMediaFileWriter(graph, name), mFormatId(300), mTvType(1), mVideoOff(0), mWidth(320), mHeight(240),
      mVideoQualityMode(2), mVideoQuality(95), mVideoBitRate(320000), mAudioSampleRate(44100),
      mAudioBitRate(128000), mVideoPin(CreateWriterInputPin(this, "Video", MEDIATYPE_Video)),
      mAudioPin(CreateWriterInputPin(this, "Audio", MEDIATYPE_Audio)) {
    mId = kDornelMpegWriter;
    mOwnComponent = false;
}

CDornelMpegWriter::~CDornelMpegWriter() {
    Release();
    delete mVideoPin;
    delete mAudioPin;
}

// The old file is deleted only while no filter exists; a repeated call must not remove the file a
// live filter is writing. An empty path deletes nothing.
bool CDornelMpegWriter::Create() {
    if (!mFilter && !mFilePath.IsEmpty())
        UFileUtils::DeleteFileA(mFilePath);
    return CMediaFileWriter::Create();
}

void CDornelMpegWriter::Release() {
    mVideoPin->Release();
    mAudioPin->Release();
    CMediaFileWriter::Release();
}

CRealFileWriter::CRealFileWriter(CDirectShowGraph* graph, const char* name)
    : CMediaFileWriter(graph, name), mVideoMode(0), mVideoComplexity(1), mKeyFrameInterval(15), mLatency(4),
      mAudioMode(0), mAudioComplexity(1), mVideoPin(CreateWriterInputPin(this, "Video", MEDIATYPE_Video)),
      mAudioPin(CreateWriterInputPin(this, "Audio", MEDIATYPE_Audio)), mTarget(nullptr), mVideo(nullptr),
      mAudio(nullptr) {
    mId = kRealWriter;
    mOwnComponent = false;
}

CRealFileWriter::~CRealFileWriter() {
    Release();
    delete mVideoPin;
    delete mAudioPin;
}

// The movie services must be running before the filter is made. Interfaces already held are kept
// on a repeated call, and the settings are sent again.
bool CRealFileWriter::Create() {
    if (StQuickTime::sInitialized == 0)
        return false;
    if (!CreateFileSink())
        return false;
    if (!mTarget)
        mTarget = QueryFilterInterface<IOutsideSlots>(mFilter, kRealTarget);
    if (!mVideo)
        mVideo = QueryFilterInterface<IOutsideSlots>(mFilter, kRealVideo);
    if (!mAudio)
        mAudio = QueryFilterInterface<IOutsideSlots>(mFilter, kRealAudio);
    // ConfigureFilter uses the target and audio interfaces without a null test, so their absence
    // must stop here. The video interface may be missing, and its settings are then skipped.
    if (!mTarget || !mAudio)
        return false;
    return ConfigureFilter();
}

// Slot results are ignored, so a setting the filter refuses does not fail Create. The target's
// third slot gets 1 while the engine captures and 0 otherwise.
bool CRealFileWriter::ConfigureFilter() {
    mTarget->Slot1(reinterpret_cast<LONG_PTR>(static_cast<const char*>(mTargetAudience)), 0);
    mTarget->Slot3(CDirectShowSystem2::sCapturing ? 1 : 0, 0);
    if (mVideo) {
        mVideo->Slot3(mVideoMode, 0);
        mVideo->Slot1(mVideoComplexity, 0);
        mVideo->Slot5(mKeyFrameInterval, 0);
        mVideo->Slot7(mLatency, 0);
    }
    mAudio->Slot3(mAudioMode, 0);
    mAudio->Slot1(mAudioComplexity, 0);
    return true;
}

// The queried interfaces belong to the filter and go first, then the pins, then the filter itself.
void CRealFileWriter::Release() {
    ReleaseFilterInterface(mTarget);
    ReleaseFilterInterface(mVideo);
    ReleaseFilterInterface(mAudio);
    mVideoPin->Release();
    mAudioPin->Release();
    CMediaFileWriter::Release();
}
