/*
 * Walks the files of a batch, or the slices of one file, and plays or converts them one after
 * another through a DirectShow administrator. Start measures the total length, NextItem moves to
 * the next item and, when converting, works out its save file, and ProcessItem hands the item to
 * the administrator, creates the graph and plays it. The length already finished is kept beside
 * the total, so progress is weighed by duration and not by number of items. Failures are gathered
 * by item during a conversion and shown in one report by FinishLoop.
 */
#include "encodingui/CMediaListLoops.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/CMediaConversionAdministrator2.h"
#include "encodingui/UMediaValidator.h"
#include "graphengine/CFilePlaybackAdministrator2.h"
#include "mediadata/CMediaBatch2.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CSaveDir2.h"
#include "mfcutils/app/UMediaFileExtension.h"
#include "windowsutils/UFileUtils.h"

#include <afxwin.h>

namespace {

// Zero takes the singular form just as one does.
const char* Plural(int count) { return count > 1 ? "s" : ""; }

// The progress over a walk: the parts already done plus the running part's
// share of its own length.
double WalkProgress(double total, double done, CProgressAction* running, double runningLength) {
    // Items without a duration can add up to a total of zero, which must not reach the divisions
    // below.
    if (total <= 0.0)
        return 0.0;
    // Between items only the finished lengths count.
    if (!running)
        return done / total;
    // With a total of 100, 40 done and a running part of length 20 at progress 0.5, this gives
    // (0.5 * 20 + 40) / 100 = 0.5.
    return (running->GetProgress() * runningLength + done) / total;
}

// The output path beside the input or in the folder, with the folder's policy.
void FillSaveFile(CSaveFile2& saveFile, CSaveDir2& folder, CMediaFile2& input, const char* name) {
    // Beside an input in C:\in the name a.mp3 becomes C:\in\a.mp3, with the separator added here.
    // The folder's own path is joined as it stands, so it has to end in a separator already.
    CString path;
    if (folder.GetSameDirectory())
        path = input.GetFilePath().GetPathOnly() + "\\" + name;
    else
        path = folder.GetFilePath() + name;
    saveFile.SetFilePath(path);
    saveFile.SetFileReplace(folder.GetFileReplace());
}

} // namespace

// ---------------------------------------------------------------------------

CMediaPlaybackLoop::CMediaPlaybackLoop()
    : mList(nullptr), mCurrentItem(nullptr), mTotalTime(0.0), mDoneTime(0.0), mAdvance(true), mWrap(true) {}

// The list and the current item point into the batch and are not deleted here.
CMediaPlaybackLoop::~CMediaPlaybackLoop() {}

// Drops the batch too, so SetBatch has to be called again before the next Start; without a list
// NextItem ends the walk at once.
void CMediaPlaybackLoop::Reset() {
    CDxLoop2::Reset();
    mList = nullptr;
    mCurrentItem = nullptr;
}

// Keeps a pointer into the batch, which therefore has to outlive the walk. The current item is
// left alone here; Start checks it against the new list.
void CMediaPlaybackLoop::SetBatch(CFileBatch2* batch) { mList = batch ? &batch->GetMediaList() : nullptr; }

// A file without a slice counts as length zero and so moves neither the total nor the done time.
double CMediaPlaybackLoop::SliceLength(CMediaFile2* file) {
    if (!file)
        return 0.0;
    CSliceDuration2* slice = file->GetSlice();
    return slice ? slice->GetDuration() : 0.0;
}

// Uses the same SliceLength that NextItem adds to the done time, so both sides of the progress
// fraction are measured alike.
double CMediaPlaybackLoop::CalculateTotalTime() {
    double total = 0.0;
    if (mList)
        for (int i = 0; i < mList->GetFileCount(); ++i)
            total += SliceLength(mList->GetFile(i));
    return total;
}

bool CMediaPlaybackLoop::IsLastItem() {
    return mList && mCurrentItem && mList->GetFileIndex(mCurrentItem) == mList->GetFileCount() - 1;
}

// A current item that is still in the list is where the walk begins: clearing mAdvance makes the
// first NextItem stay on it instead of stepping past it. An item the list no longer holds is
// dropped, and the walk begins with the first file.
bool CMediaPlaybackLoop::Start() {
    if (mCurrentItem) {
        if (!mList || mList->GetFileIndex(mCurrentItem) < 0) {
            mCurrentItem = nullptr;
            mAdvance = true;
        } else {
            mAdvance = false;
        }
    }
    mDoneTime = 0.0;
    // Measured once per walk, so a slice edited while the walk runs does not change the total.
    mTotalTime = CalculateTotalTime();
    if (mAdministrator)
        mAdministrator->Reset();
    return CDxLoop2::Start();
}

// With files A, B and C the current item goes from null to A, then B, then C. After C the index is
// one past the end, where GetFile is relied on to give null; that ends the walk, or leads back to
// A when mWrap is set.
bool CMediaPlaybackLoop::NextItem() {
    if (!mList)
        return false;
    if (mCurrentItem) {
        if (mAdvance) {
            // The finished item's length has to be added before mCurrentItem moves on.
            mDoneTime += SliceLength(mCurrentItem);
            mCurrentItem = mList->GetFile(mList->GetFileIndex(mCurrentItem) + 1);
        }
        if (!mCurrentItem && mWrap)
            mCurrentItem = mList->GetFile(0);
    } else {
        mCurrentItem = mList->GetFile(0);
    }
    // The hold set by Start is good for one call; from the next call on the walk advances.
    mAdvance = true;
    // Sent at the end of the walk as well, with a null item, so listeners learn that nothing is
    // current any more.
    Broadcast(kCurrentItemChanged, this, mCurrentItem);
    return mCurrentItem != nullptr;
}

// The format has to take two integers and a string, in this order: the position counted from one,
// the count and the plural ending. The third of five files passes 3, 5 and "s". The result goes
// through UStringBuffer because the local string is gone once the method returns.
const char* CMediaPlaybackLoop::FormatText(const char* format) {
    if (!mList || !mCurrentItem)
        return UStringBuffer::Text("");
    int count = mList->GetFileCount();
    CString text;
    text.Format(format, mList->GetFileIndex(mCurrentItem) + 1, count, Plural(count));
    return UStringBuffer::Text(text);
}

const char* CMediaPlaybackLoop::GetText() { return FormatText(kPlayingFormat); }

// On the last item the detail estimate stands for the whole walk, provided there is a child
// action; before that the base class estimates.
double CMediaPlaybackLoop::GetEstimateTime() {
    if (IsLastItem() && GetChildAction())
        return GetDetailEstimateTime();
    return CWindowsProgressAction::GetEstimateTime();
}

// ---------------------------------------------------------------------------

CAudioPlaybackLoop::CAudioPlaybackLoop() {}

CAudioPlaybackLoop::~CAudioPlaybackLoop() {}

// ProcessItem casts mAdministrator to this type without a check, so the two have to change
// together.
CDirectShowAdministrator2* CAudioPlaybackLoop::CreateAdministratorSelf() { return new CFilePlaybackAdministrator2; }

// Path, source id and splitter choices are handed over before Create, which takes no arguments and
// has to find them set.
bool CAudioPlaybackLoop::ProcessItem() {
    CFilePlaybackAdministrator2* player = static_cast<CFilePlaybackAdministrator2*>(mAdministrator);
    if (!player || !mCurrentItem)
        return false;
    player->SetFilePath(mCurrentItem->GetFilePath().GetFilePath());
    player->SetInputId(mCurrentItem->GetFileSourceId());
    for (int i = 0; i < CMediaFile2::kSplitterCount; ++i)
        player->SetSplitterId(mCurrentItem->GetSplitterId(i), i);
    player->SetChainSplitter(mCurrentItem->GetChainSplitter());
    player->SetWantsAudio(true);
    player->SetWantsVideo(false);
    if (!player->Create())
        return false;
    return player->Play();
}

// ---------------------------------------------------------------------------

CMediaConversionLoop::CMediaConversionLoop() : mOutput(nullptr), mFolder(nullptr) { mWrap = false; }

CMediaConversionLoop::~CMediaConversionLoop() {}

void CMediaConversionLoop::Reset() {
    CMediaPlaybackLoop::Reset();
    mOutput = nullptr;
    mFolder = nullptr;
}

// The output settings and the folder come from the same batch as the list, so all three pointers
// are set or cleared together.
void CMediaConversionLoop::SetBatch(CFileBatch2* batch) {
    CMediaPlaybackLoop::SetBatch(batch);
    mOutput = batch ? &batch->GetMediaOutput() : nullptr;
    mFolder = batch ? &batch->GetFilePath() : nullptr;
}

// Covers the whole list, including files before the one the walk will start from.
void CMediaConversionLoop::ResetStatus() {
    if (!mList)
        return;
    for (int i = 0; i < mList->GetFileCount(); ++i)
        mList->GetFile(i)->SetStatus(kStatusReady);
}

// Validation comes before the resets, so a refused start leaves the statuses and the gathered
// failures as they were.
bool CMediaConversionLoop::Start() {
    // One output for every file: a batch that cannot be written never starts.
    if (!mOutput || !UMediaValidator::Validate(*mOutput, false))
        return false;
    ResetStatus();
    mFailedItems.RemoveAll();
    mErrorTexts.clear();
    StartProgress();
    // One prompter serves all files of the walk, so it is reset here and not for each file.
    mFilePrompter.Reset();
    return CMediaPlaybackLoop::Start();
}

// The constructor turns mWrap off, so the base class answers false after the last file and each
// file gets one turn. The save file is prepared here so that ProcessFile finds it ready.
bool CMediaConversionLoop::NextItem() {
    if (!CMediaPlaybackLoop::NextItem())
        return false;
    mCurrentItem->SetStatus(kStatusConverting);
    PrepareSaveFile();
    return true;
}

void CMediaConversionLoop::PrepareSaveFile() {
    if (!mCurrentItem || !mFolder)
        return;
    FillSaveFile(mSaveFile, *mFolder, *mCurrentItem, mCurrentItem->GetOutputFile().GetFilePath());
}

// The cast holds as long as the derived loops create their administrator with this type.
CMediaConversionAdministrator2* CMediaConversionLoop::GetConversionAdministrator() const {
    return static_cast<CMediaConversionAdministrator2*>(mAdministrator);
}

// Shared by the audio and the video loop. The administrator is used again from file to file, so
// each setting is handed over anew before Create.
bool CMediaConversionLoop::ProcessFile() {
    CMediaConversionAdministrator2* administrator = GetConversionAdministrator();
    if (!administrator || !mCurrentItem || !mOutput)
        return false;
    {
        // The wait cursor lasts only to the end of this block and is gone before Create and Play
        // run.
        CWaitCursor wait;
        administrator->SetMediaFile(*mCurrentItem);
        // A file without a part gets an empty one, never the last file's.
        CSliceDuration2* slice = mCurrentItem->GetSlice();
        administrator->SetDuration(slice ? static_cast<CDuration&>(*slice) : CDuration());
        administrator->SetMediaOutput(*mOutput);
        administrator->SetSaveFile(mSaveFile);
        administrator->SetFilePrompter(&mFilePrompter);
    }
    if (!administrator->Create())
        return false;
    return administrator->Play();
}

// Marking the same file twice keeps one entry in the list and the later reason in the map. A null
// reason is stored as an empty text, which the report leaves out.
void CMediaConversionLoop::MarkFailed(const char* reason) {
    if (!mCurrentItem)
        return;
    mCurrentItem->SetStatus(kStatusError);
    if (mFailedItems.GetIndex(mCurrentItem) < 0)
        mFailedItems.Add(mCurrentItem);
    mErrorTexts[mCurrentItem] = reason ? reason : "";
}

void CMediaConversionLoop::OnComplete() {
    // A job that ended on an error is no conversion, whatever was written.
    CString error = mAdministrator ? mAdministrator->GetErrorText() : CString();
    if (!error.IsEmpty())
        MarkFailed(error);
    else if (mCurrentItem)
        mCurrentItem->SetStatus(kStatusConverted);
    // The base call comes last, so the status goes to the file that just ended even if the base
    // class moves on.
    CMediaPlaybackLoop::OnComplete();
}

void CMediaConversionLoop::FailItem() {
    // The cast gives both arms of the conditional the same plain pointer type. The pointer is
    // needed only during the call, since MarkFailed stores the text as a string of its own.
    MarkFailed(mAdministrator ? static_cast<const char*>(mAdministrator->GetErrorText()) : "");
}

void CMediaConversionLoop::Skip() {
    if (mCurrentItem)
        mCurrentItem->SetStatus(kStatusCanceled);
    CMediaPlaybackLoop::Skip();
}

// Marks the current file and those after it; with five files and the third current, indexes 2, 3
// and 4 are canceled while the first two keep their results. An index of -1 marks nothing.
void CMediaConversionLoop::Cancel() {
    if (mList && mCurrentItem)
        for (int i = mList->GetFileIndex(mCurrentItem); i >= 0 && i < mList->GetFileCount(); ++i)
            mList->GetFile(i)->SetStatus(kStatusCanceled);
    CMediaPlaybackLoop::Cancel();
    // With the failures gone, a FinishLoop after a cancel has no report to show.
    mFailedItems.RemoveAll();
    mErrorTexts.clear();
}

CMediaFile2* CMediaConversionLoop::GetFailedItem(int index) const {
    return static_cast<CMediaFile2*>(mFailedItems.GetAt(index));
}

CString CMediaConversionLoop::GetErrorText(CMediaFile2* file) const {
    // A lookup with find works on a const map and adds no entry for a file that never failed.
    auto found = mErrorTexts.find(file);
    return found == mErrorTexts.end() ? CString() : found->second;
}

// Gives one line per failed file, its input path and then the reason in parentheses if there is
// one. An empty result means there is nothing to show.
CString CMediaConversionLoop::BuildReport() const {
    if (mFailedItems.GetItemCount() == 0)
        return CString();
    CString text = kReportHeader;
    for (int i = 0; i < mFailedItems.GetItemCount(); ++i) {
        CMediaFile2* file = GetFailedItem(i);
        text += file->GetFilePath().GetFilePath();
        CString reason = GetErrorText(file);
        if (!reason.IsEmpty())
            text += " (" + reason + ")";
        text += "\n";
    }
    text += kReportHints;
    return text;
}

void CMediaConversionLoop::FinishLoop() {
    CString report = BuildReport();
    // The box returns only when the user closes it; the failures are cleared after that.
    if (!report.IsEmpty())
        AfxMessageBox(report, MB_OK);
    mFailedItems.RemoveAll();
    mErrorTexts.clear();
}

const char* CMediaConversionLoop::GetText() { return FormatText(kConvertingFormat); }

// With a finished file of length 30 and a running one of length 90 at 0.5, the answer is (0.5 * 90
// + 30) / 120 = 0.625. Without a current item only the done time counts.
double CMediaConversionLoop::GetConversionProgress() {
    CMediaConversionAdministrator2* administrator = mCurrentItem ? GetConversionAdministrator() : nullptr;
    return WalkProgress(mTotalTime, mDoneTime, administrator, SliceLength(mCurrentItem));
}

CProgressAction* CMediaConversionLoop::GetConversionAction() { return GetConversionAdministrator(); }

// ---------------------------------------------------------------------------

CAudioConversionLoop::CAudioConversionLoop() {}

CAudioConversionLoop::~CAudioConversionLoop() {}

// Has to be the type that GetConversionAdministrator casts to.
CDirectShowAdministrator2* CAudioConversionLoop::CreateAdministratorSelf() {
    return new CMediaConversionAdministrator2;
}

bool CAudioConversionLoop::ProcessItem() { return ProcessFile(); }

double CAudioConversionLoop::GetProgress() { return GetConversionProgress(); }

CProgressAction* CAudioConversionLoop::GetChildAction() { return GetConversionAction(); }

CVideoConversionLoop::CVideoConversionLoop() {}

CVideoConversionLoop::~CVideoConversionLoop() {}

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

// The media file, the output and the folder stay set, so unlike the batch loops this one can start
// again without being given them anew.
void CMediaSliceLoop::Reset() {
    CDxLoop2::Reset();
    mCurrentSlice = nullptr;
}

// Slices that overlap each count in full, as each is converted by itself.
double CMediaSliceLoop::CalculateTotalTime() {
    double total = 0.0;
    if (mMediaFile)
        for (int i = 0; i < mMediaFile->GetSliceCount(); ++i)
            total += mMediaFile->GetSliceAt(i)->GetDuration();
    return total;
}

bool CMediaSliceLoop::IsLastItem() {
    return mMediaFile && mCurrentSlice &&
           mMediaFile->GetSliceIndex(mCurrentSlice) == mMediaFile->GetSliceCount() - 1;
}

// Clearing the current slice makes each start begin with the first one; there is no resuming in
// the middle.
bool CMediaSliceLoop::Start() {
    mFailedSlices.RemoveAll();
    mFailedNames.clear();
    StartProgress();
    mDoneTime = 0.0;
    mCurrentSlice = nullptr;
    mTotalTime = CalculateTotalTime();
    if (mAdministrator)
        mAdministrator->Reset();
    return CDxLoop2::Start();
}

// As in the batch walk, the finished length is added before stepping on, and GetSliceAt is relied
// on to give null one past the end.
bool CMediaSliceLoop::NextItem() {
    if (!mMediaFile)
        return false;
    if (mCurrentSlice) {
        mDoneTime += mCurrentSlice->GetDuration();
        mCurrentSlice = mMediaFile->GetSliceAt(mMediaFile->GetSliceIndex(mCurrentSlice) + 1);
    } else {
        mCurrentSlice = mMediaFile->GetSliceAt(0);
    }
    // Has to follow the step, since the file number comes from the current slice. Past the last
    // slice it changes nothing.
    PrepareSaveFile();
    return mCurrentSlice != nullptr;
}

CString CMediaSliceLoop::GetEncodingFileName(int index) {
    if (!mMediaFile || !mOutput)
        return CString();
    LONG type = mOutput->GetSplitterType();
    // The same splitter type can stand for different extensions, so mAudio chooses which table is
    // asked.
    CString extension =
        mAudio ? UMediaFileExtension::GetAudioFileExtension(type) : UMediaFileExtension::GetVideoFileExtension(type);
    CString name;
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
    CString name = GetEncodingFileName(mMediaFile->GetSliceIndex(mCurrentSlice) + 1);
    FillSaveFile(mSaveFile, *mFolder, *mMediaFile, name);
}

void CMediaSliceLoop::FailItem() {
    if (!mCurrentSlice)
        return;
    if (mFailedSlices.GetIndex(mCurrentSlice) < 0)
        mFailedSlices.Add(mCurrentSlice);
    // The line is made now because mSaveFile will name another slice's output by the time the
    // report is built.
    CString line = UFileUtils::GetFileNameOnly(mSaveFile.GetFilePath());
    CString reason = mAdministrator ? mAdministrator->GetErrorText() : CString();
    if (!reason.IsEmpty())
        line += " (" + reason + ")";
    mFailedNames[mCurrentSlice] = line;
}

// FailItem reads the current slice and the save file, so it has to run before the base class can
// move on.
void CMediaSliceLoop::OnComplete() {
    // A slice whose job ended on an error did not convert.
    if (mAdministrator && !mAdministrator->GetErrorText().IsEmpty())
        FailItem();
    CDxLoop2::OnComplete();
}

// The list supplies the order in which slices failed, which a map keyed by pointer does not keep;
// the map supplies the text.
CString CMediaSliceLoop::BuildReport() {
    if (mFailedSlices.GetItemCount() == 0)
        return CString();
    CString text = kReportHeader;
    for (int i = 0; i < mFailedSlices.GetItemCount(); ++i)
        text += mFailedNames[static_cast<CSliceDuration2*>(mFailedSlices.GetAt(i))] + "\n";
    text += kReportHints;
    return text;
}

void CMediaSliceLoop::FinishLoop() {
    CString report = BuildReport();
    if (!report.IsEmpty())
        AfxMessageBox(report, MB_OK);
    mFailedSlices.RemoveAll();
    mFailedNames.clear();
}

void CMediaSliceLoop::Cancel() {
    CDxLoop2::Cancel();
    mFailedSlices.RemoveAll();
    mFailedNames.clear();
}

const char* CMediaSliceLoop::GetText() {
    if (!mMediaFile || !mCurrentSlice)
        return UStringBuffer::Text("");
    int count = mMediaFile->GetSliceCount();
    CString text;
    text.Format(kConvertingFormat, mMediaFile->GetSliceIndex(mCurrentSlice) + 1, count, Plural(count));
    return UStringBuffer::Text(text);
}

// ---------------------------------------------------------------------------

CVideoConversionSliceLoop::CVideoConversionSliceLoop() {}

CVideoConversionSliceLoop::~CVideoConversionSliceLoop() {}

CDirectShowAdministrator2* CVideoConversionSliceLoop::CreateAdministratorSelf() {
    return new CMediaConversionAdministrator2;
}

// The whole media file is handed over each time, and the slice passed as duration selects the part
// to convert.
bool CVideoConversionSliceLoop::ProcessItem() {
    CMediaConversionAdministrator2* administrator = static_cast<CMediaConversionAdministrator2*>(mAdministrator);
    if (!administrator || !mMediaFile || !mCurrentSlice || !mOutput)
        return false;
    administrator->SetMediaFile(*mMediaFile);
    administrator->SetDuration(*mCurrentSlice);
    administrator->SetMediaOutput(*mOutput);
    administrator->SetSaveFile(mSaveFile);
    if (!administrator->Create())
        return false;
    return administrator->Play();
}

// Before the first slice and after the last there is no running part, so the answer rests on the
// done time alone.
double CVideoConversionSliceLoop::GetProgress() {
    CProgressAction* running = mCurrentSlice ? GetChildAction() : nullptr;
    return WalkProgress(mTotalTime, mDoneTime, running, mCurrentSlice ? mCurrentSlice->GetDuration() : 0.0);
}

CProgressAction* CVideoConversionSliceLoop::GetChildAction() {
    return static_cast<CMediaConversionAdministrator2*>(mAdministrator);
}

double CVideoConversionSliceLoop::GetEstimateTime() {
    if (IsLastItem() && GetChildAction())
        return GetDetailEstimateTime();
    return CWindowsProgressAction::GetEstimateTime();
}
