/*
 * Writes media files through QuickTime filters, in two families. The export writers pass a stored
 * block of settings and bit rates to whichever optional interfaces the filter offers, while the
 * file writers need video and audio codec interfaces and choose codecs by name. In both, Create
 * first checks that QuickTime is started, makes the file sink, queries the interfaces and then
 * calls ConfigureFilter. Subclasses change only the filter id, the fallback id and the
 * four-character file type, and Release drops the interfaces and pins before the base writer lets
 * its part go.
 */
#include "graphengine/chains/CQuickTimeWriters.h"

#include "graphengine/chains/COutsideWriters.h"
#include "graphengine/chains/UFilterWrapperUtils.h"
#include "graphengine/chains/UOutsideInterfaces.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "graphengine/system/StQuickTime.h"
#include "graphengine/system/StQuickTimeLoader.h"

#include <uuids.h>

namespace {

const GUID kExportSettingsData = {
    0x023A4094, 0xDE14, 0x4848, {0x98, 0xD6, 0x88, 0x5F, 0x2E, 0x63, 0xF3, 0xD4}};
const GUID kExportSettings = {0x2B7EA43D, 0x2C24, 0x4F12, {0xAC, 0x59, 0xCF, 0x16, 0x46, 0x4E, 0x15, 0x6E}};
const GUID kExportSettings2 = {0xBDF03CD7, 0xB30C, 0x415F, {0xAD, 0xE4, 0xEE, 0x48, 0x07, 0x59, 0x01, 0x8B}};
const GUID kExportRates = {0x2EEABF84, 0x0098, 0x485B, {0xB9, 0x08, 0x67, 0xC9, 0x14, 0xCB, 0xD6, 0x7A}};
const GUID kVideoCodec = {0xF591EA94, 0x5DBA, 0x47C1, {0x99, 0x47, 0xE7, 0x67, 0x8A, 0x60, 0xCC, 0x7F}};
const GUID kVideoCodec2 = {0x47A9025F, 0x1851, 0x4044, {0x9B, 0x65, 0xC1, 0x5B, 0x18, 0xBD, 0xC1, 0x1A}};
const GUID kVideoCodec3 = {0xAAB147F4, 0x63EC, 0x4F1A, {0x93, 0xC3, 0x73, 0xC6, 0xE4, 0x11, 0x8D, 0x3F}};
const GUID kAudioCodec = {0xB8EE74C8, 0x7EAE, 0x4016, {0x90, 0x7D, 0x4F, 0x8D, 0x38, 0x18, 0xF9, 0x5E}};

const GUID k3gpExport = {0xA333431D, 0x26E4, 0x4BFB, {0xBD, 0x52, 0x7D, 0x48, 0x02, 0x4B, 0x88, 0x0C}};
const GUID kDvExport = {0xBAAE9A94, 0x2A1E, 0x43CD, {0xA2, 0xEF, 0x51, 0xAD, 0xB7, 0x9F, 0x5A, 0x2F}};
const GUID kMp4Export = {0xBC99931A, 0x8215, 0x4F53, {0x87, 0x62, 0x93, 0x66, 0xAD, 0x8D, 0xA0, 0x3A}};
const GUID kMovieWriter = {0x733E3501, 0x32ED, 0x40EB, {0xBD, 0xFB, 0x84, 0x2E, 0xCE, 0xA4, 0x82, 0x2F}};
const GUID kMovieExport = {0xC2E7DDAD, 0xC142, 0x4C30, {0x94, 0x61, 0x7C, 0x2F, 0x0F, 0xAB, 0x96, 0x37}};
const GUID kAifExport = {0x81CF4B2F, 0x7B31, 0x4617, {0x9F, 0x66, 0x3A, 0xC7, 0x97, 0x4C, 0x18, 0xBD}};
const GUID kFlcExport = {0x4B7DC760, 0x34AE, 0x4654, {0x8E, 0x8B, 0xE7, 0x20, 0x65, 0x7B, 0xCC, 0x76}};

// Slots take plain integers, so the block's address is passed as one and its size must travel in a
// separate argument.
LONG_PTR Bytes(const CHandle& handle) { return reinterpret_cast<LONG_PTR>(handle.GetBuffer()); }

} // namespace

CQuickTimeExportWriter::CQuickTimeExportWriter(CDirectShowGraph* graph, const char* name)
    : CMediaFileWriter(graph, name), mFileType('MooV'), mVideoBitRate(256000), mQuality(100),
      mAudioBitRate(128000), mVideoPin(CreateWriterInputPin(this, "Video", MEDIATYPE_Video)),
      mAudioPin(CreateWriterInputPin(this, "Audio", MEDIATYPE_Audio)), mSettings(nullptr),
      mSettingsData(nullptr), mSettings2(nullptr), mRates(nullptr) {
    // No filter is named at this level; each subclass puts its own export id here.
    mId = GUID_NULL;
    mOwnComponent = false;
}

CQuickTimeExportWriter::~CQuickTimeExportWriter() {
    Release();
    delete mVideoPin;
    delete mAudioPin;
}

bool CQuickTimeExportWriter::Create() {
    // The version is checked only once QuickTime is known to be started, because the first test
    // short-circuits the second.
    if (StQuickTime::sInitialized == 0 || !StQuickTime::CheckVersion())
        return false;
    if (!CreateFileSink())
        return false;
    if (!mSettingsData)
        mSettingsData = QueryFilterInterface<IOutsideSlots>(mFilter, kExportSettingsData);
    if (!mSettings)
        mSettings = QueryFilterInterface<IOutsideSlots>(mFilter, kExportSettings);
    if (!mSettings2)
        mSettings2 = QueryFilterInterface<IOutsideSlots>(mFilter, kExportSettings2);
    if (!mRates)
        mRates = QueryFilterInterface<IOutsideSlots>(mFilter, kExportRates);
    // None of the four interfaces is required: ConfigureFilter tests each one, so a filter
    // offering none is still created and keeps its own settings.
    ConfigureFilter();
    return true;
}

// The same settings block goes out through two interfaces, each with its own slot. The bit rates
// and quality follow it.
bool CQuickTimeExportWriter::ConfigureFilter() {
    LONG_PTR size = LONG_PTR(mExportSettings.GetSize());
    if (mSettingsData)
        mSettingsData->Slot2(Bytes(mExportSettings), size);
    if (mSettings)
        mSettings->Slot1(Bytes(mExportSettings), size);
    // This switch is sent only outside capture; while capturing, the filter's own state stands.
    if (mSettings2 && !CDirectShowSystem2::sCapturing)
        mSettings2->Slot5(TRUE, 0);
    if (mRates) {
        mRates->Slot6(mVideoBitRate, 0);
        mRates->Slot8(mQuality, 0);
        mRates->Slot10(mAudioBitRate, 0);
    }
    return true;
}

// Clearing the interfaces here makes the next Create query them from the new filter instead of
// using pointers to the old one.
void CQuickTimeExportWriter::Release() {
    ReleaseFilterInterface(mSettings);
    ReleaseFilterInterface(mSettingsData);
    ReleaseFilterInterface(mSettings2);
    ReleaseFilterInterface(mRates);
    mVideoPin->Release();
    mAudioPin->Release();
    CMediaFileWriter::Release();
}

CQuickTime3gpExportWriter::CQuickTime3gpExportWriter(CDirectShowGraph* graph, const char* name)
    : CQuickTimeExportWriter(graph, name) {
    mId = k3gpExport;
    // Set after the base constructor has stored 'MooV', so this value wins; '3gpp' packs to
    // 0x33677070.
    mFileType = '3gpp';
}

CQuickTimeDvExportWriter::CQuickTimeDvExportWriter(CDirectShowGraph* graph, const char* name)
    : CQuickTimeExportWriter(graph, name) {
    mId = kDvExport;
    mFileType = 'dvc!';
}

CQuickTimeMp4ExportWriter::CQuickTimeMp4ExportWriter(CDirectShowGraph* graph, const char* name)
    : CQuickTimeExportWriter(graph, name) {
    mId = kMp4Export;
    mFileType = 'mpg4';
}

CQuickTimeFileWriter::CQuickTimeFileWriter(CDirectShowGraph* graph, const char* name)
    : CMediaFileWriter(graph, name), mFileType('MooV'), mQuality(95), mVideoBitRate(320000),
      mKeyFrameRate(15), mVideoPin(CreateWriterInputPin(this, "Video", MEDIATYPE_Video)),
      mAudioPin(CreateWriterInputPin(this, "Audio", MEDIATYPE_Audio)), mVideo(nullptr), mVideo2(nullptr),
      mVideo3(nullptr), mAudio(nullptr), mSettings2(nullptr) {
    mId = kMovieWriter;
    // The movie export filter stands in when the movie writer filter is not available.
    mFallbackId = kMovieExport;
    mOwnComponent = false;
}

CQuickTimeFileWriter::~CQuickTimeFileWriter() {
    Release();
    delete mVideoPin;
    delete mAudioPin;
}

bool CQuickTimeFileWriter::Create() {
    if (StQuickTime::sInitialized == 0)
        return false;
    if (!CreateFileSink())
        return false;
    if (!mVideo)
        mVideo = QueryFilterInterface<IOutsideSlots>(mFilter, kVideoCodec);
    if (!mVideo2)
        mVideo2 = QueryFilterInterface<IOutsideSlots>(mFilter, kVideoCodec2);
    if (!mVideo3)
        mVideo3 = QueryFilterInterface<IOutsideSlots>(mFilter, kVideoCodec3);
    if (!mAudio)
        mAudio = QueryFilterInterface<IOutsideSlots>(mFilter, kAudioCodec);
    if (!mSettings2)
        mSettings2 = QueryFilterInterface<IOutsideSlots>(mFilter, kExportSettings2);
    // ConfigureFilter calls the video and audio interfaces without a null test, so both are
    // required; the other three are optional. On failure, what was already obtained stays held
    // until Release.
    if (!mVideo || !mAudio)
        return false;
    return ConfigureFilter();
}

// Codec names become format codes through the codec list of the current file type. With no loader,
// or no list for the type, both codes are 0 and are still sent.
bool CQuickTimeFileWriter::ConfigureFilter() {
    StQtCodecs* codecs =
        StQuickTimeLoader::sLoader ? StQuickTimeLoader::sLoader->GetFileTypeCodecs(mFileType) : nullptr;
    ULONG videoFormat = codecs ? codecs->GetVideoCodecFormatByName(mVideoCodecName) : 0;
    ULONG audioFormat = codecs ? codecs->GetAudioCodecFormatByName(mAudioCodecName) : 0;
    mVideo->Slot1(LONG_PTR(videoFormat), 0);
    mVideo->Slot2(mQuality, 0);
    if (mVideo2)
        mVideo2->Slot5(mVideoBitRate, 0);
    if (mVideo3) {
        mVideo3->Slot7(mKeyFrameRate, 0);
        // The settings block and its size go in one call, unlike the single values around it.
        mVideo3->Slot9(Bytes(mCodecSettings), LONG_PTR(mCodecSettings.GetSize()));
    }
    mAudio->Slot1(LONG_PTR(audioFormat), 0);
    // Capture sends 1 here and skips the switch below; otherwise 0 is sent and the switch is
    // turned on if the interface exists.
    mAudio->Slot2(CDirectShowSystem2::sCapturing ? 1 : 0, 0);
    if (mSettings2 && !CDirectShowSystem2::sCapturing)
        mSettings2->Slot5(TRUE, 0);
    return true;
}

void CQuickTimeFileWriter::Release() {
    ReleaseFilterInterface(mVideo);
    ReleaseFilterInterface(mVideo2);
    ReleaseFilterInterface(mVideo3);
    ReleaseFilterInterface(mAudio);
    ReleaseFilterInterface(mSettings2);
    mVideoPin->Release();
    mAudioPin->Release();
    CMediaFileWriter::Release();
}

CQuickTimeMovieExportWriter::CQuickTimeMovieExportWriter(CDirectShowGraph* graph, const char* name)
    : CQuickTimeFileWriter(graph, name) {
    mId = kMovieExport;
    // The base class has this same export id as its fallback; now that it is the main id, a second
    // try would gain nothing.
    mFallbackId = GUID_NULL;
}

CQuickTimeAifExportWriter::CQuickTimeAifExportWriter(CDirectShowGraph* graph, const char* name)
    : CQuickTimeMovieExportWriter(graph, name) {
    // The constructors run base first, so the id goes from kMovieWriter to kMovieExport to
    // kAifExport. The fallback was cleared on the way, and the codec lookup uses 'AIFF' in place
    // of 'MooV'.
    mId = kAifExport;
    mFileType = 'AIFF';
}

CQuickTimeFlcExportWriter::CQuickTimeFlcExportWriter(CDirectShowGraph* graph, const char* name)
    : CQuickTimeMovieExportWriter(graph, name) {
    mId = kFlcExport;
    // The trailing space is part of the code: it fills the fourth byte, giving 0x464C4320.
    mFileType = 'FLC ';
}
