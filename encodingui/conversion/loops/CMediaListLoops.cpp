/*
 * Walks the files of a batch, or the slices of one file, and runs a playback or conversion job for
 * each. SetBatch and the slice loop's setters hand over pointers that the loops here borrow and do
 * not delete. For a conversion the output path goes into mSaveFile first; then ProcessItem copies
 * the settings into the administrator and calls Create and Play, and false from it means the job
 * did not start. The slice loop keeps its own failure list and finished time, while the batch
 * loops build on the templates they derive from.
 */
#include "encodingui/conversion/loops/CMediaListLoops.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/conversion/lists/UMediaValidator.h"
#include "encodingui/conversion/loops/CMediaConversionAdministrator2.h"
#include "graphengine/admin/CFilePlaybackAdministrator2.h"
#include "mediadata/CMediaBatch2.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CSaveDir2.h"
#include "mfcutils/app/UMediaFileExtension.h"
#include "windowsutils/UFileUtils.h"

#include <afxwin.h>

namespace {

// Zero counts as singular here: 0 and 1 give no ending, 2 and more give "s".
const char* Plural(int count) { return count > 1 ? "s" : ""; }

// The output path beside the input or in the folder, with the folder's policy.
void FillSaveFile(CSaveFile2& saveFile, CSaveDir2& folder, CMediaFile2& input, const char* name) {
    CString path;
    // Only the first branch adds a backslash. The folder's path is joined to the name as it
    // stands, so it must already end in a separator.
    if (folder.GetSameDirectory())
        path = input.GetFilePath().GetPathOnly() + "\\" + name;
    else
        path = folder.GetFilePath() + name;
    saveFile.SetFilePath(path);
    saveFile.SetFileReplace(folder.GetFileReplace());
}

} // namespace

// ---------------------------------------------------------------------------

CMediaPlaybackLoop::CMediaPlaybackLoop() : mList(nullptr) {}

CMediaPlaybackLoop::~CMediaPlaybackLoop() {}

void CMediaPlaybackLoop::Reset() {
    // The list pointer goes after the base class has reset itself, so that step can still reach
    // the list. The loop then has no items until SetBatch is called again.
    CItemPlaybackLoop::Reset();
    mList = nullptr;
}

// Points into the batch, so the batch must outlive the loop's use of it or be replaced with a call
// passing null.
void CMediaPlaybackLoop::SetBatch(CFileBatch2* batch) { mList = batch ? &batch->GetMediaList() : nullptr; }

double CMediaPlaybackLoop::SliceLength(CMediaFile2* file) {
    if (!file)
        return 0.0;
    CSliceDuration2* slice = file->GetSlice();
    return slice ? slice->GetDuration() : 0.0;
}

// Without a list this and the two lookups below report an empty walk: a count of 0, a null item
// and the index -1.
int CMediaPlaybackLoop::GetItemCount() const { return mList ? mList->GetFileCount() : 0; }

CMediaFile2* CMediaPlaybackLoop::GetItemAt(int index) const {
    return mList ? mList->GetFile(index) : nullptr;
}

int CMediaPlaybackLoop::GetItemIndex(CMediaFile2* file) const {
    return mList ? mList->GetFileIndex(file) : -1;
}

const char* CMediaPlaybackLoop::GetText() { return FormatText(kPlayingFormat); }

// ---------------------------------------------------------------------------

CAudioPlaybackLoop::CAudioPlaybackLoop() {}

CAudioPlaybackLoop::~CAudioPlaybackLoop() {}

// ProcessItem casts mAdministrator to this type without a check, so the two must change together.
CDirectShowAdministrator2* CAudioPlaybackLoop::CreateAdministratorSelf() {
    return new CFilePlaybackAdministrator2;
}

bool CAudioPlaybackLoop::ProcessItem() {
    CFilePlaybackAdministrator2* player = static_cast<CFilePlaybackAdministrator2*>(mAdministrator);
    if (!player || !mCurrentItem)
        return false;
    // The source and splitters recorded for the file are handed over before Create, which needs
    // them to build the graph. Each splitter slot is written for each file, so nothing from the
    // previous file stays behind.
    player->SetFilePath(mCurrentItem->GetFilePath().GetFilePath());
    player->SetInputId(mCurrentItem->GetFileSourceId());
    for (int i = 0; i < CMediaFile2::kSplitterCount; ++i)
        player->SetSplitterId(mCurrentItem->GetSplitterId(i), i);
    player->SetChainSplitter(mCurrentItem->GetChainSplitter());
    player->SetWantsAudio(true);
    // Both choices are made explicitly: a file with pictures is played for its sound alone.
    player->SetWantsVideo(false);
    if (!player->Create())
        return false;
    return player->Play();
}

// ---------------------------------------------------------------------------

CMediaConversionLoop::CMediaConversionLoop() {}

CMediaConversionLoop::~CMediaConversionLoop() {}

// List, output and folder change together, so the loop never mixes two batches; a null batch
// clears all three.
void CMediaConversionLoop::SetBatch(CFileBatch2* batch) {
    CMediaPlaybackLoop::SetBatch(batch);
    mOutput = batch ? &batch->GetMediaOutput() : nullptr;
    mFolder = batch ? &batch->GetFilePath() : nullptr;
}

bool CMediaConversionLoop::Start() {
    // One output for every file: a batch that cannot be written never starts.
    if (!mOutput || !UMediaValidator::Validate(*mOutput, false))
        return false;
    return CItemConversionLoop::Start();
}

void CMediaConversionLoop::PrepareSaveFile() {
    if (!mCurrentItem || !mFolder)
        return;
    // The name was stored with the item; only the directory and the replace policy come from the
    // batch folder. ProcessFile passes mSaveFile on, so this has to run before it for each item.
    FillSaveFile(mSaveFile, *mFolder, *mCurrentItem, mCurrentItem->GetOutputFile().GetFilePath());
}

CMediaConversionAdministrator2* CMediaConversionLoop::GetConversionAdministrator() const {
    // Valid because both the audio and the video loop create exactly this type. A subclass that
    // makes another administrator cannot use ProcessFile. A null administrator stays null.
    return static_cast<CMediaConversionAdministrator2*>(mAdministrator);
}

bool CMediaConversionLoop::ProcessFile() {
    CMediaConversionAdministrator2* administrator = GetConversionAdministrator();
    if (!administrator || !mCurrentItem || !mOutput)
        return false;
    {
        // The braces end the wait cursor's life, and so restore the normal cursor, before the
        // graph is created.
        CWaitCursor wait;
        // Also clears the older-source retry left from the previous file, so each file starts with
        // its recorded source.
        administrator->SetMediaFile(*mCurrentItem);
        // A file without a part gets an empty one, never the last file's.
        CSliceDuration2* slice = mCurrentItem->GetSlice();
        // Either way the argument is a temporary CDuration that lives until the call ends;
        // SetDuration copies it, so no reference to the slice is kept.
        administrator->SetDuration(slice ? static_cast<CDuration&>(*slice) : CDuration());
        administrator->SetMediaOutput(*mOutput);
        administrator->SetSaveFile(mSaveFile);
        // The administrator gets the address of the loop's own prompter, so the loop must outlive
        // the job.
        administrator->SetFilePrompter(&mFilePrompter);
    }
    // A refusal leaves its reason in the administrator's error text.
    if (!administrator->Create())
        return false;
    return administrator->Play();
}

CString CMediaConversionLoop::BuildReport() const {
    // Files are listed by input path here, whereas the slice loop lists output names, since all
    // its slices share one input.
    return ReportOf(kReportHeader, kReportHints,
                    [](CMediaFile2* file) { return CString(file->GetFilePath().GetFilePath()); });
}

const char* CMediaConversionLoop::GetText() { return FormatText(kConvertingFormat); }

CProgressAction* CMediaConversionLoop::GetConversionAction() { return GetConversionAdministrator(); }

// ---------------------------------------------------------------------------

CAudioConversionLoop::CAudioConversionLoop() {}

CAudioConversionLoop::~CAudioConversionLoop() {}

CDirectShowAdministrator2* CAudioConversionLoop::CreateAdministratorSelf() {
    return new CMediaConversionAdministrator2;
}

bool CAudioConversionLoop::ProcessItem() { return ProcessFile(); }

double CAudioConversionLoop::GetProgress() { return GetConversionProgress(); }

CProgressAction* CAudioConversionLoop::GetChildAction() { return GetConversionAction(); }

CVideoConversionLoop::CVideoConversionLoop() {}

CVideoConversionLoop::~CVideoConversionLoop() {}

// The audio loop creates the same type. What is converted is decided by the file and the output
// passed in ProcessFile, not by this choice.
CDirectShowAdministrator2* CVideoConversionLoop::CreateAdministratorSelf() {
    return new CMediaConversionAdministrator2;
}

bool CVideoConversionLoop::ProcessItem() { return ProcessFile(); }

double CVideoConversionLoop::GetProgress() { return GetConversionProgress(); }

CProgressAction* CVideoConversionLoop::GetChildAction() { return GetConversionAction(); }

// ---------------------------------------------------------------------------

CMediaSliceLoop::CMediaSliceLoop()
    : mAudio(false), mMediaFile(nullptr), mOutput(nullptr), mCurrentSlice(nullptr), mTotalTime(0.0),
      mDoneTime(0.0), mFolder(nullptr) {}

CMediaSliceLoop::~CMediaSliceLoop() {}

void CMediaSliceLoop::Reset() {
    CDxLoop2::Reset();
    // File, output and folder stay set, so the loop can be started again without being configured
    // anew.
    mCurrentSlice = nullptr;
}

double CMediaSliceLoop::CalculateTotalTime() {
    double total = 0.0;
    if (mMediaFile)
        for (int i = 0; i < mMediaFile->GetSliceCount(); ++i)
            total += mMediaFile->GetSliceAt(i)->GetDuration();
    return total;
}

bool CMediaSliceLoop::IsLastItem() {
    // Compares positions, not pointers: of 3 slices, the one with index 2 is the last. False
    // before the first slice and after the end of the walk.
    return mMediaFile && mCurrentSlice &&
           mMediaFile->GetSliceIndex(mCurrentSlice) == mMediaFile->GetSliceCount() - 1;
}

bool CMediaSliceLoop::Start() {
    // Failures of an earlier run must not show up in this run's report.
    mFailedSlices.RemoveAll();
    mFailedNames.clear();
    StartProgress();
    mDoneTime = 0.0;
    // Null makes NextItem begin with slice 0. This and the two times must be in place before the
    // base class takes over the walk.
    mCurrentSlice = nullptr;
    mTotalTime = CalculateTotalTime();
    if (mAdministrator)
        mAdministrator->Reset();
    return CDxLoop2::Start();
}

bool CMediaSliceLoop::NextItem() {
    if (!mMediaFile)
        return false;
    if (mCurrentSlice) {
        // Adds the slice being left, converted or failed, so the progress moves on in both cases.
        // With slices of 10, 20 and 30 seconds, mDoneTime is 30 when the third begins.
        mDoneTime += mCurrentSlice->GetDuration();
        mCurrentSlice = mMediaFile->GetSliceAt(mMediaFile->GetSliceIndex(mCurrentSlice) + 1);
    } else {
        mCurrentSlice = mMediaFile->GetSliceAt(0);
    }
    PrepareSaveFile();
    // The walk relies on GetSliceAt giving null for the index after the last slice.
    // PrepareSaveFile does nothing in that case, so mSaveFile keeps the last slice's path.
    return mCurrentSlice != nullptr;
}

CString CMediaSliceLoop::GetEncodingFileName(int index) {
    if (!mMediaFile || !mOutput)
        return CString();
    LONG type = mOutput->GetSplitterType();
    CString extension = mAudio ? UMediaFileExtension::GetAudioFileExtension(type)
                               : UMediaFileExtension::GetVideoFileExtension(type);
    CString name;
    // CString objects cannot go through the variable arguments as they are, hence the casts. Input
    // "trip.avi" with index 2 and extension "mp4" gives "trip_2.mp4".
    name.Format("%s_%d.%s", static_cast<const char*>(mMediaFile->GetFilePath().GetFileNameWithoutExtension()),
                index, static_cast<const char*>(extension));
    // Image files go into a folder of that name, one picture a frame.
    if (type == kSplitterImageFiles)
        name += "\\n.gif";
    return name;
}

void CMediaSliceLoop::PrepareSaveFile() {
    if (!mMediaFile || !mFolder || !mCurrentSlice)
        return;
    // Slice indexes start at 0 but file names at 1, so the first slice ends in "_1", matching the
    // number shown by GetText.
    CString name = GetEncodingFileName(mMediaFile->GetSliceIndex(mCurrentSlice) + 1);
    FillSaveFile(mSaveFile, *mFolder, *mMediaFile, name);
}

void CMediaSliceLoop::FailItem() {
    if (!mCurrentSlice)
        return;
    // A slice may fail more than once, for example at its start and again at its end. It is listed
    // once, and the line stored below replaces the earlier one, so the report gives the latest
    // reason.
    if (mFailedSlices.GetIndex(mCurrentSlice) < 0)
        mFailedSlices.Add(mCurrentSlice);
    // Both the name and the reason describe the current job, so this must run before NextItem
    // changes mSaveFile and before the administrator is set up for another slice.
    CString line = UFileUtils::GetFileNameOnly(mSaveFile.GetFilePath());
    CString reason = mAdministrator ? mAdministrator->GetErrorText() : CString();
    if (!reason.IsEmpty())
        line += " (" + reason + ")";
    mFailedNames[mCurrentSlice] = line;
}

void CMediaSliceLoop::OnComplete() {
    // A slice whose job ended on an error did not convert.
    if (mAdministrator && !mAdministrator->GetErrorText().IsEmpty())
        FailItem();
    // Comes last because the base class may move on, and FailItem needs the current slice and its
    // output path unchanged.
    CDxLoop2::OnComplete();
}

CString CMediaSliceLoop::BuildReport() {
    if (mFailedSlices.GetItemCount() == 0)
        return CString();
    CString text = kReportHeader;
    // Follows the list, not the map: the list keeps the order of failure, while the map is sorted
    // by address. FailItem fills both, so each listed slice has its line.
    for (int i = 0; i < mFailedSlices.GetItemCount(); ++i)
        text += mFailedNames[static_cast<CSliceDuration2*>(mFailedSlices.GetAt(i))] + "\n";
    text += kReportHints;
    return text;
}

void CMediaSliceLoop::FinishLoop() {
    CString report = BuildReport();
    // No box appears when nothing failed. The lists are emptied only after the text is built, and
    // GetFailedCount gives 0 once this returns.
    if (!report.IsEmpty())
        AfxMessageBox(report, MB_OK);
    mFailedSlices.RemoveAll();
    mFailedNames.clear();
}

void CMediaSliceLoop::Cancel() {
    CDxLoop2::Cancel();
    // A canceled run shows no report of its own failures. Clearing after the base call also drops
    // entries added while it was canceling.
    mFailedSlices.RemoveAll();
    mFailedNames.clear();
}

const char* CMediaSliceLoop::GetText() {
    if (!mMediaFile || !mCurrentSlice)
        return UStringBuffer::Text("");
    int count = mMediaFile->GetSliceCount();
    CString text;
    text.Format(kConvertingFormat, mMediaFile->GetSliceIndex(mCurrentSlice) + 1, count, Plural(count));
    // The local CString dies on return, so the text is handed to UStringBuffer and its pointer is
    // returned. The second of three slices reads "Converting 2 out of 3 slices...".
    return UStringBuffer::Text(text);
}

// ---------------------------------------------------------------------------

CVideoConversionSliceLoop::CVideoConversionSliceLoop() {}

CVideoConversionSliceLoop::~CVideoConversionSliceLoop() {}

CDirectShowAdministrator2* CVideoConversionSliceLoop::CreateAdministratorSelf() {
    return new CMediaConversionAdministrator2;
}

bool CVideoConversionSliceLoop::ProcessItem() {
    CMediaConversionAdministrator2* administrator =
        static_cast<CMediaConversionAdministrator2*>(mAdministrator);
    if (!administrator || !mMediaFile || !mCurrentSlice || !mOutput)
        return false;
    // The administrator gets the whole file for each slice; the slice given as duration is what
    // makes Play seek to its start and stop at its end.
    administrator->SetMediaFile(*mMediaFile);
    administrator->SetDuration(*mCurrentSlice);
    administrator->SetMediaOutput(*mOutput);
    administrator->SetSaveFile(mSaveFile);
    if (!administrator->Create())
        return false;
    return administrator->Play();
}

double CVideoConversionSliceLoop::GetProgress() {
    CProgressAction* running = mCurrentSlice ? GetChildAction() : nullptr;
    // With slices of 10, 20 and 30 seconds and the second one running, this passes a total of 60,
    // a finished time of 10, the running job and its length of 20. Between slices there is no job
    // and the length is 0.
    return WalkProgress(mTotalTime, mDoneTime, running, mCurrentSlice ? mCurrentSlice->GetDuration() : 0.0);
}

CProgressAction* CVideoConversionSliceLoop::GetChildAction() {
    // The progress interface is a separate base of the administrator, so the pointer has to go
    // through the full type to reach it; a null pointer stays null.
    return static_cast<CMediaConversionAdministrator2*>(mAdministrator);
}

double CVideoConversionSliceLoop::GetEstimateTime() {
    // On the last slice, what remains of the running job is all that remains of the loop, so the
    // detailed estimate can stand for both. Earlier slices, or a missing administrator, use the
    // estimate for the whole walk.
    if (IsLastItem() && GetChildAction())
        return GetDetailEstimateTime();
    return CWindowsProgressAction::GetEstimateTime();
}
