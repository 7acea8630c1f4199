/*
 * Settles where a conversion's output goes and builds the multiplexers and the writer for it.
 * mSplitterType steers the work: UFilterUtils2 makes the filters from it, and ConfigureOutput uses
 * it to pick the overload that copies the stage's settings into the writer. PrepareOutput has to
 * come first, since it may change mFilePath and releases what an earlier attempt left;
 * CreateOutput then configures and creates the writer. ConfigureOutputBeforeConnect hands the
 * Windows Media and MPEG writers their settings again, for Windows Media with the decoding chains
 * counted.
 */
#include "graphengine/outputs/CFileOutputFilters2.h"

#include "graphengine/chains/CFileWriters.h"
#include "graphengine/chains/CFilterInterfaces.h"
#include "graphengine/chains/CMuxFilter.h"
#include "graphengine/chains/COutsideWriters.h"
#include "graphengine/chains/CQuickTimeWriters.h"
#include "graphengine/chains/CWmFileWriters2.h"
#include "graphengine/outputs/UFilterUtils2.h"
#include "graphengine/system/CQtExportSettings.h"
#include "graphengine/system/CQuickTimeExportPersist.h"
#include "mfcutils/dialogs/CRepeatPrompter.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/UFileUtils.h"

CFileOutputFilters2::CFileOutputFilters2(CDirectShowGraph* graph)
    : CMultiplexOutputFilters2(graph), mFilePrompter(nullptr), mFileOption(kFileReplaceAsk), mFtpPort(21),
      mFtpPassive(false) {
    // This member is inherited, so it is set in the body; an initialiser list can name only the
    // class's own members and its bases.
    mOutputType = kOutputProcessing;
}

CFileOutputFilters2::CFileOutputFilters2(const CFileOutputFilters2& other) : CMultiplexOutputFilters2(other) {
    CopySettings(other);
}

CFileOutputFilters2& CFileOutputFilters2::operator=(const CFileOutputFilters2& other) {
    if (this != &other) {
        CMultiplexOutputFilters2::operator=(other);
        CopySettings(other);
    }
    return *this;
}

void CFileOutputFilters2::CopySettings(const CFileOutputFilters2& other) {
    // Just the pointer is copied: source and copy ask through the same prompter, and neither
    // deletes it.
    mFilePrompter = other.mFilePrompter;
    mFileOption = other.mFileOption;
    mFilePath = other.mFilePath;
    mFtpServer = other.mFtpServer;
    mFtpPath = other.mFtpPath;
    mFtpUserName = other.mFtpUserName;
    mFtpPassword = other.mFtpPassword;
    mFtpPort = other.mFtpPort;
    mFtpPassive = other.mFtpPassive;
}

CFileOutputFilters2::~CFileOutputFilters2() {}

// The target

bool CFileOutputFilters2::PrepareOutput(CInputFilters2*) {
    // A refusal returns before Release, so filters from an earlier attempt stay as they were.
    if (!CanCreateFile())
        return false;
    // An image upload goes to a server, so no local folder is made for it.
    if (mSplitterType != kSplitterImageUpload)
        UDirectoryUtils::EstablishPath(mFilePath);
    // Whatever an earlier attempt left goes first.
    Release();
    return CreateMux() && CreateMux2();
}

bool CFileOutputFilters2::CanCreateFile() {
    // The file option matters only when a local file is in the way; a free path passes whichever
    // option is set.
    if (mSplitterType == kSplitterImageUpload || !UFileUtils::FileExist(mFilePath))
        return true;
    switch (mFileOption) {
    case kFileReplaceAsk:
        return PromptReplaceFile();
    case kFileReplaceOverwrite:
        // Every writer opens its file anew, cut to nothing.
        return true;
    case kFileReplaceRename:
        return AutoRenameFilePath();
    default:
        return false;
    }
}

bool CFileOutputFilters2::PromptReplaceFile() {
    CString question;
    // The cast gives the variadic Format the plain character pointer that %s expects.
    question.Format(kReplaceQuestion, static_cast<const char*>(mFilePath));
    if (mFilePrompter) {
        if (!mFilePrompter->Prompt(question, true))
            return false;
        UFileUtils::DeleteFileA(mFilePath);
        // A file that could not be removed is not written over by surprise.
        return !UFileUtils::FileExist(mFilePath);
    }
    CRepeatPrompter prompter(nullptr);
    return prompter.Prompt(question, false);
}

bool CFileOutputFilters2::AutoRenameFilePath() {
    mFilePath = FreeNumberedPath(mFilePath);
    return !mFilePath.IsEmpty();
}

CString CFileOutputFilters2::FreeNumberedPath(const char* path) {
    CString folder = UFileUtils::GetPathOnly(path);
    CString name = UFileUtils::GetFileNameWithoutExtension(path);
    CString extension = UFileUtils::GetFileExtension(path);
    for (int i = kFirstRenameNumber; i <= kLastRenameNumber; ++i) {
        CString numbered;
        numbered.Format("%s_%d", static_cast<const char*>(name), i);
        CString candidate = folder + "\\" + numbered;
        // A name without an extension gets no trailing dot.
        if (!extension.IsEmpty())
            candidate += "." + extension;
        if (!UFileUtils::FileExist(candidate))
            return candidate;
    }
    // Reached after 9997 taken names, 2 to 9998. The empty path makes AutoRenameFilePath answer
    // false, and the output is refused.
    return CString();
}

bool CFileOutputFilters2::CreateMux() {
    mMultiplexer = UFilterUtils2::CreateMultiplexer(mGraph, mSplitterType);
    // A format without a multiplexer gets null, which counts as success; false means that one was
    // made but its Create failed. The old pointer is overwritten here, so Release has to run
    // first, as it does in PrepareOutput.
    return !mMultiplexer || mMultiplexer->Create();
}

bool CFileOutputFilters2::CreateMux2() {
    mMultiplexer2 = UFilterUtils2::CreateMultiplexer2(mGraph, mSplitterType);
    // Null is success here too, so a format with a single multiplexer passes.
    return !mMultiplexer2 || mMultiplexer2->Create();
}

bool CFileOutputFilters2::CreateOutput() {
    // An existing writer is kept and configured afresh. Settings and path go in before Create, so
    // that creation can already depend on them.
    if (!mWriter)
        mWriter = UFilterUtils2::CreateOutput(mGraph, mSplitterType);
    if (!mWriter)
        return false;
    ConfigureOutput();
    mWriter->SetFilePath(mFilePath);
    return mWriter->Create();
}

// The writer's settings

bool CFileOutputFilters2::HasVideo() { return GetWantsVideo() && SupportVideo(); }

bool CFileOutputFilters2::HasAudio() { return GetWantsAudio() && SupportAudio(); }

// The dynamic_cast in each case does two jobs: its static type selects the overload, and it yields
// null when the writer is missing or of another class, in which case the overload returns without
// doing anything. A new format with settings needs a case here and an overload that accepts null.
void CFileOutputFilters2::ConfigureOutput() {
    switch (static_cast<LONG>(mSplitterType)) {
    case kSplitterWindowsMedia:
        ConfigureOutput(dynamic_cast<CWmCodecFileWriter2*>(mWriter));
        break;
    case kSplitterWmProfileResized:
        ConfigureOutput(dynamic_cast<CWmProfileResizingFileWriter2*>(mWriter));
        break;
    case kSplitterWmProfile:
        ConfigureOutput(dynamic_cast<CWmProfileFileWriter2*>(mWriter));
        break;
    case kSplitterMpeg1:
    case kSplitterMpeg1Vcd:
    case kSplitterMpeg2:
    case kSplitterMpeg2Svcd:
    case kSplitterMpeg2Dvd:
        ConfigureOutput(dynamic_cast<CDornelMpegWriter*>(mWriter));
        break;
    case kSplitterQuickTime:
        ConfigureOutput(dynamic_cast<CQuickTimeFileWriter*>(mWriter));
        break;
    case kSplitterQuickTimeDv:
    case kSplitterQuickTimeDvPro:
        ConfigureOutput(dynamic_cast<CQuickTimeDvExportWriter*>(mWriter));
        break;
    case kSplitterQuickTimeFlc:
        ConfigureOutput(dynamic_cast<CQuickTimeFlcExportWriter*>(mWriter));
        break;
    case kSplitter3gp:
    case kSplitter3g2:
        ConfigureOutput(dynamic_cast<CQuickTime3gpExportWriter*>(mWriter));
        break;
    case kSplitterMpeg4:
        ConfigureOutput(dynamic_cast<CQuickTimeMp4ExportWriter*>(mWriter));
        break;
    case kSplitterAiff:
        ConfigureOutput(dynamic_cast<CQuickTimeAifExportWriter*>(mWriter));
        break;
    case kSplitterRealMedia:
        ConfigureOutput(dynamic_cast<CRealFileWriter*>(mWriter));
        break;
    case kSplitterAnimatedGif:
        // Here the setting belongs to the multiplexer, so the writer is left alone.
        ConfigureAnimatedGifMux();
        break;
    case kSplitterImageUpload:
        ConfigureOutput(dynamic_cast<CFtpFileWriter*>(mWriter));
        break;
    case kSplitterffMpeg1:
    case kSplitterPspMpeg4:
        ConfigureOutput(dynamic_cast<CffWriter*>(mWriter));
        break;
    default:
        // A format not listed has no settings to pass, which is no error.
        break;
    }
}

void CFileOutputFilters2::ConfigureOutputBeforeConnect() {
    if (mSplitterType == kSplitterWindowsMedia || mSplitterType == kSplitterWmProfile ||
        mSplitterType == kSplitterWmProfileResized) {
        // This has to precede the two switches below, because the codec and profile overloads set
        // them without looking at the chains. With audio wanted and supported but no audio chain,
        // the overload turns audio on and the count of 0 then turns it off. ConfigureBeforeConnect
        // comes last and so sees the final switches.
        ConfigureOutput();
        CWmFileWriter2* writer = dynamic_cast<CWmFileWriter2*>(mWriter);
        if (!writer)
            return;
        writer->SetVideoOn(HasVideo() && GetVideoChainCount() > 0);
        writer->SetAudioOn(HasAudio() && GetAudioChainCount() > 0);
        writer->ConfigureBeforeConnect();
    } else if (mSplitterType >= kSplitterMpeg1 && mSplitterType <= kSplitterMpeg2Dvd &&
               mSplitterType != kSplitterMp3) {
        // The condition relies on the order of the enum, with MP3 ruled out by name. Any other
        // type within the range whose writer is not an MPEG one becomes null in the cast and is
        // ignored.
        ConfigureOutput(dynamic_cast<CDornelMpegWriter*>(mWriter));
    }
}

void CFileOutputFilters2::ConfigureAnimatedGifMux() {
    if (!mMultiplexer)
        return;
    CGifMuxInterface mux(mMultiplexer);
    mux.SetLoop(mLoop);
}

void CFileOutputFilters2::ConfigureOutput(CWmCodecFileWriter2* writer) {
    if (!writer)
        return;
    writer->SetVideoOn(HasVideo());
    writer->SetAudioOn(HasAudio());
    writer->mVideoCodecName = mVideoCodecName;
    writer->mAudioCodecName = mAudioCodecName;
    writer->mAudioSampleRate = static_cast<LONG>(mAudioSampleRate);
    writer->mChannels = mAudioChannels;
    writer->mBitsPerSample = mAudioBitsPerSample;
    writer->mAudioQualityMode = mAudioQualityMode;
    writer->mAudioBitRate = static_cast<LONG>(mAudioBitrate);
    writer->mAudioQuality = mAudioQuality;
    writer->mWidth = mVideoWidth;
    writer->mHeight = mVideoHeight;
    writer->mFrameRate = mVideoFrameRate;
    writer->mVbrMode = mVideoQualityMode;
    writer->SetVideoBitRate(static_cast<LONG>(mVideoBitrate));
    // This overload alone passes the quality through LimitQuality; the others hand it over as it
    // is.
    writer->mVideoQuality = LimitQuality(mVideoQuality);
}

void CFileOutputFilters2::ConfigureOutput(CWmProfileFileWriter2* writer) {
    if (!writer)
        return;
    writer->SetVideoOn(HasVideo());
    writer->SetAudioOn(HasAudio());
    writer->mProfileVersion = static_cast<unsigned short>(mWmVersion);
    writer->mProfileName = mWmProfile;
}

void CFileOutputFilters2::ConfigureOutput(CWmProfileResizingFileWriter2* writer) {
    if (!writer)
        return;
    // The cast selects the overload for the base class, which sets the switches and the profile.
    // Without it the call would choose this same function and never end.
    ConfigureOutput(static_cast<CWmProfileFileWriter2*>(writer));
    writer->mResizeWidth = mVideoWidth;
    writer->mResizeHeight = mVideoHeight;
    writer->mResizeFrameRate = mVideoFrameRate;
}

void CFileOutputFilters2::ConfigureOutput(CDornelMpegWriter* writer) {
    if (!writer)
        return;
    // The writer receives the enum's own number, so renumbering ESplitterType would change the
    // format it is told to write.
    writer->mFormatId = static_cast<int>(mSplitterType);
    // 2 tells the writer that no pictures come.
    writer->mVideoOff = GetWantsVideo() ? 0 : 2;
    writer->mTvType = static_cast<int>(mTvType);
    writer->mWidth = mVideoWidth;
    writer->mHeight = mVideoHeight;
    writer->mVideoQualityMode = mVideoQualityMode;
    writer->mVideoQuality = mVideoQuality;
    writer->mVideoBitRate = static_cast<LONG>(mVideoBitrate);
    writer->mAudioSampleRate = static_cast<LONG>(mAudioSampleRate);
    writer->mAudioBitRate = static_cast<LONG>(mAudioBitrate);
}

void CFileOutputFilters2::ConfigureOutput(CQuickTimeFileWriter* writer) {
    if (!writer)
        return;
    writer->mVideoCodecName = mVideoCodecName;
    writer->mQuality = mVideoQuality;
    writer->mVideoBitRate = static_cast<LONG>(mVideoBitrate);
    writer->mCodecSettings = mVideoSettings;
    writer->mKeyFrameRate = static_cast<LONG>(mVideoKeyFrame);
    writer->mAudioCodecName = mAudioCodecName;
}

void CFileOutputFilters2::ConfigureOutput(CQuickTimeExportWriter* writer) {
    // The export writer has no codec names or codec state of its own: its
    // presets carry them.
    if (!writer)
        return;
    writer->mQuality = mVideoQuality;
    writer->mVideoBitRate = static_cast<LONG>(mVideoBitrate);
}

// Sets the rates and the quality first, then looks for a saved preset. With no preset list, or no
// match, the writer still has those values and its mExportSettings stays untouched.
void CFileOutputFilters2::ConfigureExport(CQuickTimeExportWriter* writer, bool exact) {
    if (!writer)
        return;
    writer->mQuality = mVideoQuality;
    writer->mVideoBitRate = static_cast<LONG>(mVideoBitrate);
    writer->mAudioBitRate = static_cast<LONG>(mAudioBitrate);
    CQuickTimeExportPersist* presets = CQuickTimeExportPersist::sData;
    if (!presets)
        return;
    // A stream that is not wanted is searched for with an empty codec name, so a conversion
    // without sound looks for a preset with no audio codec.
    CString video = GetWantsVideo() ? mVideoCodecName : CString();
    CString audio = GetWantsAudio() ? mAudioCodecName : CString();
    // Both searches take the same keys; exact only decides whether a near match is accepted.
    CQtExportSettings* found =
        exact ? presets->Find(mSplitterType, mTvType, video, audio, mAudioSampleRate, mAudioChannels,
                              mAudioBitsPerSample, mAudioBitrate)
              : presets->RoughFind(mSplitterType, mTvType, video, audio, mAudioSampleRate, mAudioChannels,
                                   mAudioBitsPerSample, mAudioBitrate);
    if (found)
        writer->mExportSettings = found->GetSettings();
}

void CFileOutputFilters2::ConfigureOutput(CQuickTimeDvExportWriter* writer) {
    ConfigureExport(writer, false);
}

void CFileOutputFilters2::ConfigureOutput(CQuickTime3gpExportWriter* writer) {
    ConfigureExport(writer, false);
}

void CFileOutputFilters2::ConfigureOutput(CQuickTimeMp4ExportWriter* writer) {
    // MPEG-4 insists on an exact preset, where the DV and 3GP formats take the closest one.
    ConfigureExport(writer, true);
}

void CFileOutputFilters2::ConfigureOutput(CQuickTimeFlcExportWriter* writer) {
    if (!writer)
        return;
    // Only the codec name and the quality are passed on; bit rates are not used for this format.
    writer->mVideoCodecName = mVideoCodecName;
    writer->mQuality = mVideoQuality;
}

void CFileOutputFilters2::ConfigureOutput(CQuickTimeAifExportWriter* writer) {
    if (!writer)
        return;
    writer->mAudioCodecName = mAudioCodecName;
}

void CFileOutputFilters2::ConfigureOutput(CRealFileWriter* writer) {
    if (!writer)
        return;
    // Frame size and bit rates are not passed here. The casts fit the values to the writer's
    // fields, and the latency goes into a short, so it must not exceed 32767.
    writer->mTargetAudience = mRealAudience;
    writer->mVideoMode = static_cast<int>(mVideoMode);
    writer->mVideoComplexity = static_cast<int>(mVideoComplexity);
    writer->mKeyFrameInterval = static_cast<int>(mVideoKeyFrame);
    writer->mLatency = static_cast<short>(mVideoLatency);
    writer->mAudioMode = static_cast<int>(mAudioMode);
    writer->mAudioComplexity = static_cast<int>(mAudioComplexity);
}

void CFileOutputFilters2::ConfigureOutput(CFtpFileWriter* writer) {
    if (!writer)
        return;
    // CreateOutput still calls SetFilePath afterwards, so the writer gets the local path besides
    // these server details.
    writer->SetServer(mFtpServer);
    writer->SetPath(mFtpPath);
    writer->SetUserName(mFtpUserName);
    writer->SetPassword(mFtpPassword);
    writer->SetPort(static_cast<int>(mFtpPort));
    writer->SetPassive(mFtpPassive);
}

void CFileOutputFilters2::ConfigureOutput(CffWriter* writer) {
    if (!writer)
        return;
    // Serves both kSplitterffMpeg1 and kSplitterPspMpeg4; the two bit rates are all it takes from
    // the stage.
    writer->SetVideoBitRate(static_cast<LONG>(mVideoBitrate));
    writer->SetAudioBitRate(static_cast<LONG>(mAudioBitrate));
}
