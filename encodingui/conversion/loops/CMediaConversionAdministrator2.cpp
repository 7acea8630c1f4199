/*
 * Converts one media file, or a part of it, through a DirectShow graph and watches the job for
 * stalls. The owner sets file, part and output before Create, which checks the path and then
 * leaves the building to the base class and the overrides here; Play seeks to the part and starts
 * the graph. Polling GetProgress is also what feeds the stall monitor. A stall is handled in a
 * delayed call, which either rebuilds the graph once with an older source or ends the job with an
 * error text. A list of live objects, shared by all instances, guards that call.
 */
#include "encodingui/conversion/loops/CMediaConversionAdministrator2.h"

#include "basicutils/framework/CPointerList.h"
#include "basicutils/framework/UStringBuffer.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/inputs/CFileInputFilters2.h"
#include "graphengine/outputs/CFileOutputFilters2.h"
#include "mfcutils/app/CDelayedFunction.h"
#include "windowsutils/UFileUtils.h"

#include <cmath>
#include <cstdio>

// {187463A0-5BB7-11D3-ACBE-0080C75E246E}
const GUID CMediaConversionAdministrator2::kAsfReaderId = {
    0x187463A0, 0x5BB7, 0x11D3, {0xAC, 0xBE, 0x00, 0x80, 0xC7, 0x5E, 0x24, 0x6E}};
// {6B6D0800-9ADA-11D0-A520-00A0D10129C0}
const GUID CMediaConversionAdministrator2::kLegacyWmSourceId = {
    0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};

namespace {

// The administrators alive now: a stall call armed by one that has been
// deleted before the call ran must not reach it.
CPointerList& LiveAdministrators() {
    // Built on first use, so even an administrator constructed during static initialization finds
    // a list to join.
    static CPointerList live;
    return live;
}

bool IsQuickTimeExport(LONG type) {
    // CreateInputFilters turns the QuickTime block off for these output types; for any other type
    // it leaves the input chain's setting alone.
    switch (type) {
    case 610:
    case 611:
    case 620:
    case 630:
    case 631:
    case 640:
    case 650:
        return true;
    default:
        return false;
    }
}

bool IsWindowsMedia(LONG type) { return type == 200 || type == 250; }

// The values are those of DirectShow's EC_QUALITY_CHANGE, EC_CLOCK_CHANGED and EC_COMPLETE, so
// they compare directly with the code of a graph event.
enum : LONG { kEventQualityChange = 11, kEventClockChanged = 13, kEventComplete = 1 };

} // namespace

CMediaConversionAdministrator2::CMediaConversionAdministrator2()
    : mLegacySource(false), mStallTimeOut(kDefaultTimeOut) {
    LiveAdministrators().Add(this);
}

CMediaConversionAdministrator2::CMediaConversionAdministrator2(const CMediaConversionAdministrator2& other)
    : CMediaWriterAdministrator2(other), CWindowsProgressAction(other), mMediaFile(other.mMediaFile),
      mDuration(other.mDuration), mGraphMonitor(other.mGraphMonitor), mLegacySource(other.mLegacySource),
      mStallTimeOut(other.mStallTimeOut) {
    // A copy has an address of its own and can arm its own stall call, so it has to be listed like
    // any other object. Assignment needs no such step: both sides were listed when they were
    // constructed.
    LiveAdministrators().Add(this);
}

CMediaConversionAdministrator2&
CMediaConversionAdministrator2::operator=(const CMediaConversionAdministrator2& other) {
    if (this != &other) {
        CMediaWriterAdministrator2::operator=(other);
        CWindowsProgressAction::operator=(other);
        mMediaFile = other.mMediaFile;
        mDuration = other.mDuration;
        mGraphMonitor = other.mGraphMonitor;
        mLegacySource = other.mLegacySource;
        mStallTimeOut = other.mStallTimeOut;
    }
    return *this;
}

CMediaConversionAdministrator2::~CMediaConversionAdministrator2() { LiveAdministrators().Remove(this); }

void CMediaConversionAdministrator2::SetMediaFile(const CMediaFile2& file) {
    mLegacySource = false;
    mMediaFile = file;
    // The track comes from the member just assigned, not from the argument. A file without a video
    // track leaves the aspect ratio as it was.
    if (CVideoTrack* track = mMediaFile.GetVideoTrack(0))
        SetAspectRatio(track->GetAspectRatio());
}

void CMediaConversionAdministrator2::SetDuration(const CDuration& duration) {
    mDuration = duration;
    mGraphMonitor.SetDuration(mDuration.GetDuration());
}

CString CMediaConversionAdministrator2::CheckSource(const char* path) {
    CString reason;
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Only regular files give their attributes: a pipe or a device has none.
    if (!path || !*path || !GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        DWORD error = GetLastError();
        bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        // The text has one %s, and a null pointer must not reach it, so a null path is printed as
        // an empty string.
        reason.Format(missing ? kSourceMissingText : kSourceNotFileText, path ? path : "");
    } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        reason.Format(kSourceNotFileText, path);
    } else if (!data.nFileSizeHigh && !data.nFileSizeLow) {
        // Both halves count: a file of exactly 4 GiB has a low half of 0 and a high half of 1, and
        // is not empty.
        reason.Format(kSourceEmptyText, path);
    }
    return reason;
}

bool CMediaConversionAdministrator2::Create() {
    // The check comes before any filter is made, because opening the wrong kind of source could
    // block for ever inside the graph.
    CString unreadable = CheckSource(mMediaFile.GetFilePath().GetFilePath());
    if (unreadable.IsEmpty())
        return CMediaWriterAdministrator2::Create();
    Release();
    // The text of an earlier job goes before the new reason is stored. The loops read the error
    // text to explain a failed item, so it must speak of this refusal.
    mErrorText.Empty();
    SetErrorText(unreadable);
    return false;
}

bool CMediaConversionAdministrator2::CreateInputFilters() {
    CFileInputFilters2* input = new CFileInputFilters2(GetGraph());
    mInputFilters = input;
    input->SetFilePath(mMediaFile.GetFilePath().GetFilePath());
    // Set while the chain is only being configured, before ConnectInput connects it.
    if (IsQuickTimeExport(mMediaOutput.GetSplitterType()))
        input->SetQuickTimeBlock(false);
    GUID source = mMediaFile.GetFileSourceId();
    bool asfReader = IsEqualGUID(source, kAsfReaderId) != 0;
    // True only while StopWithError rebuilds a stalled job. The splitter ids recorded for the file
    // belong to the ASF reader's chain, so they are left out with the older source.
    if (mLegacySource && asfReader) {
        input->SetInputId(kLegacyWmSourceId);
    } else {
        input->SetInputId(source);
        for (int i = 0; i < CMediaFile2::kSplitterCount; ++i)
            input->SetSplitterId(mMediaFile.GetSplitterId(i), i);
    }
    // The first try with the ASF reader gets 30 seconds. The rebuild of the same file still has
    // asfReader true, but mLegacySource is set by then, so it gets 60 like every other source.
    mGraphMonitor.SetTimeOut(asfReader && !mLegacySource ? kAsfReaderTimeOut : kDefaultTimeOut);
    input->SetChainSplitter(mMediaFile.GetChainSplitter());
    return true;
}

bool CMediaConversionAdministrator2::ConnectInput() {
    if (!CMediaWriterAdministrator2::ConnectInput())
        return false;
    // The seeker can be reconnected only after the base class has connected the input. An input
    // chain of another type skips the step and still counts as connected.
    if (CFileInputFilters2* input = dynamic_cast<CFileInputFilters2*>(GetInputFilters()))
        input->ReconnectSeeker();
    return true;
}

bool CMediaConversionAdministrator2::CreateProcessingOutputFilters() {
    if (!CMediaWriterAdministrator2::CreateProcessingOutputFilters())
        return false;
    // The base class must have made the chain already. Everything below is specific to
    // CFileOutputFilters2, so a chain of another type fails the creation.
    CFileOutputFilters2* chain = dynamic_cast<CFileOutputFilters2*>(GetProcessingOutputFilters());
    if (!chain)
        return false;
    chain->SetWantsSubtitle(mMediaFile.GetShowSubtitle());
    chain->SetPickVideo(true, mMediaFile.GetSelectVideo());
    chain->SetPickAudio(true, mMediaFile.GetSelectAudio());
    chain->SetPickSubtitle(true, mMediaFile.GetSelectSubtitle());
    // The input format is passed on only for a stream that is really selected; without one the
    // chain keeps its own values. The same holds for the video below.
    if (CAudioTrack* audio = mMediaFile.GetSelectedAudio()) {
        const CAudioInfo2& info = audio->GetAudioInfo();
        chain->SetAudioInSampleRate(info.GetSampleRate());
        chain->SetAudioInChannel(info.GetChannel());
        chain->SetAudioInBitsPerSample(info.GetBitsPerSample());
    }
    if (CVideoTrack* video = mMediaFile.GetSelectedVideo()) {
        const CVideoInfo2& info = video->GetVideoInfo();
        chain->SetVideoInWidth(info.GetWidth());
        chain->SetVideoInHeight(info.GetHeight());
        chain->SetVideoInFrameRate(info.GetFrameRate());
        chain->SetVideoCropLeft(video->GetCropLeft());
        chain->SetVideoCropRight(video->GetCropRight());
        chain->SetVideoCropTop(video->GetCropTop());
        chain->SetVideoCropBottom(video->GetCropBottom());
    }
    CSnapshotOutput& snapshot = mMediaOutput.GetSnapshotOutput();
    chain->SetThumbnailFrameCapture(snapshot.GetFrameCapture());
    chain->SetThumbnailImageType(snapshot.GetImageType());
    // The first choice is a fraction of the whole file, the second the same fraction of the part.
    // With a file of 600 s, a capture position of 0.1 and a part of 30 s, 60 lies outside the
    // part, so the thumbnail is taken at 3 s. Without a part, InPart accepts the first time.
    double at = mMediaFile.GetDuration() * snapshot.GetCapturePosition();
    if (!InPart(at))
        at = mDuration.GetDuration() * snapshot.GetCapturePosition();
    chain->SetThumbnailCaptureTime(at);
    chain->SetThumbnailResize(snapshot.GetResize());
    chain->SetThumbnailWidth(snapshot.GetWidth());
    chain->SetThumbnailHeight(snapshot.GetHeight());
    chain->SetThumbnailFilePath(GetThumbnailFilePath());
    return true;
}

CString CMediaConversionAdministrator2::GetThumbnailFilePath() {
    // Any image type other than BMP and GIF ends up as jpg. The rest of the path is the output's,
    // so the thumbnail follows the file being written.
    const char* extension = "jpg";
    switch (mMediaOutput.GetSnapshotOutput().GetImageType()) {
    case CSnapshotOutput::kImageBmp:
        extension = "bmp";
        break;
    case CSnapshotOutput::kImageGif:
        extension = "gif";
        break;
    default:
        break;
    }
    return UFileUtils::ReplaceExtension(mSaveFile.GetFilePath(), extension);
}

CString CMediaConversionAdministrator2::CheckResult() { return CString(); }

double CMediaConversionAdministrator2::GetPartLength() const {
    double length = mDuration.GetDuration();
    return length > 0 ? length : mMediaFile.GetDuration();
}

bool CMediaConversionAdministrator2::Play() {
    // A part that covers everything needs no seek: start 0 and end equal to the maximum skip it. A
    // part from 10 to 40 out of 100 sets both ends, and this must happen before the base class
    // starts the graph.
    if (mDuration.GetStart() != 0 || mDuration.GetEnd() != mDuration.GetMax()) {
        SetPosition(mDuration.GetStart());
        SetStop(mDuration.GetEnd());
    }
    StartProgress();
    return CMediaWriterAdministrator2::Play();
}

const char* CMediaConversionAdministrator2::GetText() {
    CString name = mMediaFile.GetFilePath().GetFileNameOnly();
    // The fixed text of kProgressFormat is 14 characters, 15 with the terminator, so 32 leaves
    // room. A format with more than 31 fixed characters would be cut off by snprintf.
    size_t size = name.GetLength() + 32;
    char* text = UStringBuffer::Reserve(size);
    std::snprintf(text, size, kProgressFormat, static_cast<const char*>(name));
    return text;
}

double CMediaConversionAdministrator2::GetProgress() {
    // The part given to SetDuration: the loops give the slice being
    // converted, which for a slice loop need not be the file's first.
    double length = mDuration.GetDuration();
    // Guards the division at the end. Without a part the call returns here, before the monitor is
    // given a position.
    if (length <= 0)
        return 0;
    CFileOutputFilters2* chain = dynamic_cast<CFileOutputFilters2*>(GetProcessingOutputFilters());
    if (!chain)
        return 0;
    double position = 0;
    if (!chain->GetPosition(position))
        return 0;
    if (!mGraphMonitor.SetPosition(position)) {
        // Kept before anything is rebuilt, because CreateInputFilters sets a new time-out: after a
        // 30-second stall and a failed rebuild the error text must still say 30, not 60.
        mStallTimeOut = mGraphMonitor.GetTimeOut();
        mGraphMonitor.Reset();
        // Delayed, since the handler stops and may rebuild the very graph this call is reading.
        CDelayedFunction::Run(StopWithErrorCall, reinterpret_cast<LPARAM>(this), 0);
    }
    double progress = position / length;
    // The position can run a little past the end of the part: 61 of 60 seconds is reported as 1.
    return progress > 1 ? 1 : progress;
}

int CMediaConversionAdministrator2::StopWithErrorCall(LPARAM administrator, LPARAM) {
    CMediaConversionAdministrator2* self = reinterpret_cast<CMediaConversionAdministrator2*>(administrator);
    // Until the lookup succeeds the pointer may dangle, so it is only compared with the list and
    // not followed.
    if (LiveAdministrators().GetIndex(self) < 0)
        return 0;
    self->StopWithError();
    return 0;
}

void CMediaConversionAdministrator2::StopWithError() {
    mLegacySource = false;
    CSplitterInputFilters2* input = dynamic_cast<CSplitterInputFilters2*>(GetInputFilters());
    // Progress and source id are read before Stop and Create change the graph. An ASF reader job
    // stalled at 40 % qualifies for a rebuild; one at 97 % does not, nor does a second stall,
    // because the chain then holds kLegacyWmSourceId.
    if (GetProgress() < kNearlyDone && input && IsEqualGUID(input->GetInputId(), kAsfReaderId))
        mLegacySource = true;
    Stop();
    // The flag is still true while Create runs, which makes CreateInputFilters pick the older
    // source. Afterwards it holds the outcome: true means the new graph is playing and the job
    // goes on without an end message.
    if (mLegacySource) {
        // Once only: the rebuilt graph reads through the older source, which
        // is not the ASF reader.
        mLegacySource = Create() && Play();
        if (mLegacySource)
            return;
    }
    // A stalled job is never a converted one: the loop ends the item on the
    // error text.
    CString stall;
    stall.Format(kStallFormat, static_cast<int>(mStallTimeOut));
    SetErrorText(stall);
    // Comes after the error text is set, since listeners told of the end may read that text to
    // tell a failure from a success.
    EndJob();
}

void CMediaConversionAdministrator2::EndJob() {
    // The graph is stopped before the listeners hear of the end, so they can react without it
    // still running.
    Stop();
    Broadcast(kJobEnded, this, GetGraph());
}

bool CMediaConversionAdministrator2::ListenToMessage(LONG message, void* p, void* q) {
    // Everything but graph events belongs to the base class. Graph events end here with true,
    // whether or not they were acted on.
    if (message != CDirectShowGraph::kGraphEvent)
        return CMediaWriterAdministrator2::ListenToMessage(message, p, q);
    SGraphEvent* event = static_cast<SGraphEvent*>(p);
    if (event && (event->code == kEventQualityChange || event->code == kEventClockChanged) &&
        IsWindowsMedia(mMediaOutput.GetSplitterType()) && GetProgress() > kNearlyDone) {
        Stop();
        // The record is the sender's, reached through a pointer, so the sender also sees a
        // completion once this returns.
        event->code = kEventComplete;
        EndJob();
    }
    return true;
}

bool CMediaConversionAdministrator2::InPart(double seconds) const {
    double length = mDuration.GetDuration();
    // No length means no part, and then any time is inside. The end itself is outside: 30 in a
    // part of 30 seconds gives false.
    return length <= 0 || seconds < length;
}

double CMediaConversionAdministrator2::PspCaptureTime(double seconds) {
    double t = seconds * 0.25;
    // Halving never brings an infinite time down.
    if (!std::isfinite(t))
        return 0;
    // 80 s starts at 20 and stays there; 200 s starts at 50 and goes through 25 to 12.5.
    while (t > 20)
        t *= 0.5;
    return t;
}
