/*
 * Fills the engine's file output chain from the stored job settings and turns a writer's abort
 * code into a readable text. CreateProcessingOutputFilters makes the chain over the current graph
 * and passes it the media output, the save file and the aspect ratio one value at a time, so these
 * must be set before it is called. When the graph later aborts, ListenToMessage receives the code,
 * WriteFailureText words it with the path from the same save file, and the base class then handles
 * the message.
 */
#include "encodingui/conversion/loops/CMediaWriterAdministrator2.h"

#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/outputs/CFileOutputFilters2.h"
#include "windowsutils/UFileUtils.h"

CMediaWriterAdministrator2::CMediaWriterAdministrator2() : mFilePrompter(nullptr) {}

// The prompter is copied as a pointer, so both administrators use the same one and its owner must
// outlive them both.
CMediaWriterAdministrator2::CMediaWriterAdministrator2(const CMediaWriterAdministrator2& other)
    : CDirectShowAdministrator2(other), mAspectRatio(other.mAspectRatio), mMediaOutput(other.mMediaOutput),
      mSaveFile(other.mSaveFile), mFilePrompter(other.mFilePrompter) {}

CMediaWriterAdministrator2& CMediaWriterAdministrator2::operator=(const CMediaWriterAdministrator2& other) {
    if (this != &other) {
        CDirectShowAdministrator2::operator=(other);
        mAspectRatio = other.mAspectRatio;
        mMediaOutput = other.mMediaOutput;
        mSaveFile = other.mSaveFile;
        mFilePrompter = other.mFilePrompter;
    }
    return *this;
}

CMediaWriterAdministrator2::~CMediaWriterAdministrator2() {}

// The cast gives null both when there is no chain and when the chain is of another kind, so 0
// stands for either case.
ULONG CMediaWriterAdministrator2::GetBitrate() {
    CMultiplexOutputFilters2* chain = dynamic_cast<CMultiplexOutputFilters2*>(GetProcessingOutputFilters());
    return chain ? chain->GetBitrate() : 0;
}

namespace {

// An empty text when no installed codec of the type has the name.
CString DeviceName(CCodecsInfo* codecs, ESplitterType type, const CString& name) {
    // A null codec table is treated like a name the table does not find, so callers need no check
    // of their own.
    const char* device = codecs ? codecs->GetDeviceName(type, name) : nullptr;
    return device ? CString(device) : CString();
}

} // namespace

bool CMediaWriterAdministrator2::CreateProcessingOutputFilters() {
    CFileOutputFilters2* chain = new CFileOutputFilters2(GetGraph());
    // The base class's member keeps the chain, while the local pointer keeps the concrete type
    // whose setters are called below.
    mProcessingOutputFilters = chain;

    ESplitterType type = mMediaOutput.GetSplitterType();
    CAudioOutput2& audio = mMediaOutput.GetAudioOutput();
    CVideoOutput2& video = mMediaOutput.GetVideoOutput();
    // The lookup takes the splitter type as well as the display name, so a change of type needs
    // the device names looked up again.
    CString audioDevice = DeviceName(CAudioCodecsInfo::sInfo, type, audio.GetDisplayName());
    CString videoDevice = DeviceName(CVideoCodecsInfo::sInfo, type, video.GetDisplayName());

    chain->SetSplitterType(type);
    chain->SetTvType(mMediaOutput.GetTvType());
    chain->SetLoop(mMediaOutput.GetLoop());
    chain->SetAudioMode(audio.GetAudioMode());
    chain->SetAudioComplexity(audio.GetComplexity());
    chain->SetAudioCodecName(audio.GetDisplayName(), audioDevice);
    chain->SetAudioRemux(audio.GetRemux());
    chain->SetAudioKeepSettings(audio.GetAutoSettings());
    chain->SetAudioSampleRate(audio.GetAudioInfo().GetSampleRate());
    chain->SetAudioChannelCount(audio.GetAudioInfo().GetChannel());
    chain->SetAudioBitsPerSample(audio.GetAudioInfo().GetBitsPerSample());
    // The cast carries the number over unchanged, so the settings' control values and
    // EEncoderControl must keep the same numbering. The same holds for the video control and the
    // scaling further down.
    chain->SetAudioQualityMode(static_cast<EEncoderControl>(audio.GetEncoderControl()));
    chain->SetAudioBitrate(audio.GetBitrate());
    chain->SetAudioQuality(audio.GetQuality());
    chain->SetWmVersion(mMediaOutput.GetWmOutput().GetVersion());
    chain->SetWmProfile(mMediaOutput.GetWmOutput().GetProfile());
    chain->SetRealAudience(mMediaOutput.GetRealOutput().GetProfile());
    chain->SetFilePath(mSaveFile.GetFilePath());
    chain->SetFileOption(mSaveFile.GetFileReplace());
    chain->SetVideoMode(video.GetVideoMode());
    chain->SetVideoComplexity(video.GetComplexity());
    chain->SetVideoCodecName(video.GetDisplayName(), videoDevice);
    chain->SetVideoRemux(video.GetRemux());
    chain->SetVideoSettings(video.GetSettings());
    chain->SetVideoQualityMode(static_cast<EEncoderControl>(video.GetEncoderControl()));
    chain->SetVideoBitrate(video.GetBitrate());
    chain->SetVideoQuality(video.GetQuality());
    chain->SetVideoKeyFrame(video.GetKeyFrame());
    chain->SetVideoLatency(video.GetLatency());
    chain->SetVideoKeepSize(video.GetKeepSize());
    chain->SetVideoWidth(video.GetVideoInfo().GetWidth());
    chain->SetVideoHeight(video.GetVideoInfo().GetHeight());
    chain->SetVideoKeepFrameRate(video.GetKeepFrameRate());
    chain->SetVideoGreyScale(video.GetGreyScale());
    chain->SetVideoFrameRate(video.GetVideoInfo().GetFrameRate());
    chain->SetVideoRegulateTimecode(video.GetRegulateTimecode());
    chain->SetVideoInputAspectRatio(mAspectRatio.GetInput());
    chain->SetVideoOutputAspectRatio(mAspectRatio.GetOutput());
    chain->SetVideoScaling(static_cast<TVideoScaling>(mAspectRatio.GetScaling()));
    chain->SetWantsAudio(mMediaOutput.GetWantsAudio());
    chain->SetWantsVideo(mMediaOutput.GetWantsVideo());
    chain->SetFilePrompter(mFilePrompter);
    // The chain reports its own connection errors when it connects.
    return true;
}

// Compares the code with the HRESULT form of each listed Win32 error. ERROR_DISK_FULL, for
// example, is 112 and arrives as 0x80070070; HRESULT_CODE takes the 112 out again to look up the
// system's message.
CString CMediaWriterAdministrator2::WriteFailureText(HRESULT code) const {
    // Only the codes a writer aborts with for its file.
    static const DWORD kFileErrors[] = {ERROR_DISK_FULL,      ERROR_ACCESS_DENIED, ERROR_WRITE_PROTECT,
                                        ERROR_PATH_NOT_FOUND, ERROR_WRITE_FAULT,   ERROR_DEV_NOT_EXIST,
                                        ERROR_FILE_TOO_LARGE};
    bool known = false;
    for (DWORD error : kFileErrors)
        known = known || code == HRESULT_FROM_WIN32(error);
    if (!known)
        return CString();
    // Starts empty, so a failed message lookup leaves an empty reason.
    char reason[256] = "";
    // System messages can hold placeholders such as %1. No arguments are passed here, so inserts
    // have to be ignored.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, HRESULT_CODE(code), 0,
                   reason, sizeof reason, nullptr);
    CString why = reason;
    // System messages end in a line break, which would otherwise end up in the error text.
    why.TrimRight();
    const CString& path = mSaveFile.GetFilePath();
    CString text;
    // A file at the path selects the writing text with the full path; without one, the text names
    // only the folder.
    if (UFileUtils::FileExist(path))
        text.Format(kNotWrittenFormat, static_cast<const char*>(path), static_cast<const char*>(why));
    else
        text.Format(kNotCreatedFormat, UFileUtils::GetPathOnly(path), static_cast<const char*>(why));
    return text;
}

// For an abort, p points to the LONG holding the code; a null p sets no text. The text is set
// before the base class sees the message, and the message is passed on in every case.
bool CMediaWriterAdministrator2::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CDirectShowGraph::kErrorAbort && p)
        SetErrorText(WriteFailureText(*static_cast<LONG*>(p)));
    return CDirectShowAdministrator2::ListenToMessage(message, p, q);
}
