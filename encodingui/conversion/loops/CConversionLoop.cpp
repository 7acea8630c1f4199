/*
 * Runs a conversion list item by item and records how each one ended. NextItem marks the item
 * converting and settles its output path, ProcessItem hands its settings to the administrator,
 * builds the graph and plays it, and then OnComplete or FailItem sets the final status. The steps
 * share state: a refused name waits in mStartError until FailItem reads it, and file marks taken
 * before the job decide what is deleted after a failure. Failures gather in mFailedItems and
 * mErrorTexts, FinishLoop turns them into a report, and ProcessNext shows it once the walk has
 * ended.
 */
#include "encodingui/conversion/loops/CConversionLoop.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/conversion/decisions/UEstimateSize.h"
#include "encodingui/conversion/loops/CMediaConversionAdministrator2.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "mediadata/CConversionBatch.h"
#include "windowsutils/UFileUtils.h"

#include <cmath>
#include <cstring>

namespace {

// Uploads leave no file of their own behind.
enum : LONG { kFtpOutputType = 1800 };

// Lengths read from the same file differ by less: the list keeps six decimals.
const double kSameLength = 0.001;

} // namespace

// With wrapping off the walk ends after the last item instead of starting again at the first.
CConversionLoop::CConversionLoop() : mFolder(nullptr) { mWrap = false; }

// The folder pointer is shared with the other loop, not owned. Prompter, start error, report and
// file marks belong to a run in progress and are not carried over.
CConversionLoop::CConversionLoop(const CConversionLoop& other)
    : CConversionPlaybackLoop(other), mFolder(other.mFolder), mFailedItems(other.mFailedItems),
      mSaveFile(other.mSaveFile), mErrorTexts(other.mErrorTexts), mLeftAlone(other.mLeftAlone) {}

CConversionLoop& CConversionLoop::operator=(const CConversionLoop& other) {
    if (this != &other) {
        CConversionPlaybackLoop::operator=(other);
        mFolder = other.mFolder;
        mFailedItems = other.mFailedItems;
        mSaveFile = other.mSaveFile;
        mErrorTexts = other.mErrorTexts;
        mLeftAlone = other.mLeftAlone;
    }
    return *this;
}

CConversionLoop::~CConversionLoop() {}

void CConversionLoop::Reset() {
    CConversionPlaybackLoop::Reset();
    mFolder = nullptr;
}

CDirectShowAdministrator2* CConversionLoop::CreateAdministratorSelf() {
    return new CMediaConversionAdministrator2();
}

// mFolder points into the batch, so the batch has to outlive its use here. A null batch leaves the
// loop without a folder, and then no output path can be formed.
void CConversionLoop::SetBatch(CConversionBatch* batch) {
    CConversionPlaybackLoop::SetBatch(batch);
    mFolder = batch ? &batch->GetFilePath() : nullptr;
}

// The movie is looked for where the present settings would put it, so an item converted earlier
// into another folder gets ready again when the new folder has no such file. The set is emptied
// before the list is tested, so no item of an earlier list stays in it.
void CConversionLoop::ResetStatus() {
    mLeftAlone.clear();
    if (!mList)
        return;
    for (int i = 0; i < mList->GetFileCount(); ++i) {
        CMediaConversionData* item = mList->GetFile(i);
        CMediaFile2& input = item->GetInput();
        // Converting it again would only write its movie a second time.
        if (input.GetStatus() == kStatusConverted && HasContent(GetMoviePath(item)))
            mLeftAlone.insert(item);
        else
            input.SetStatus(kStatusReady);
    }
}

bool CConversionLoop::IsLeftOut(CMediaConversionData* item) { return mLeftAlone.count(item) != 0; }

bool CConversionLoop::Start() {
    // This comes before the base start because IsLeftOut answers from the set filled here, and the
    // walk passes over those items.
    ResetStatus();
    mFailedItems.RemoveAll();
    mErrorTexts.clear();
    mReport.Empty();
    StartProgress();
    mFilePrompter.Reset();
    return CConversionPlaybackLoop::Start();
}

bool CConversionLoop::NextItem() {
    if (!CConversionPlaybackLoop::NextItem())
        return false;
    mCurrentItem->GetInput().SetStatus(kStatusConverting);
    PrepareSaveFile();
    return true;
}

// A bad name does not stop the walk here: the reason is kept, ProcessItem then refuses the item,
// and FailItem reports it.
void CConversionLoop::PrepareSaveFile() {
    mStartError.Empty();
    if (!mCurrentItem || !mFolder)
        return;
    const CString& name = mCurrentItem->GetInput().GetOutputFile().GetFilePath();
    if (!IsPlainFileName(name)) {
        // A name with folder parts would write outside the chosen folder.
        mStartError.Format(kNotPlainNameText, static_cast<const char*>(name));
        // Clearing the path keeps the previous item's file from standing as this item's output.
        mSaveFile.SetFilePath("");
        return;
    }
    mSaveFile.SetFilePath(GetMoviePath(mCurrentItem));
    mSaveFile.SetFileReplace(mFolder->GetFileReplace());
}

// For the input's own directory a backslash is put between path and name. The chosen folder's path
// is joined as it stands, so it must already end in a separator.
CString CConversionLoop::GetMoviePath(CMediaConversionData* item) {
    if (!item || !mFolder)
        return CString();
    CMediaFile2& input = item->GetInput();
    const CString& name = input.GetOutputFile().GetFilePath();
    if (!IsPlainFileName(name))
        return CString();
    if (mFolder->GetSameDirectory())
        return input.GetFilePath().GetPathOnly() + "\\" + name;
    return mFolder->GetFilePath() + name;
}

CMediaConversionAdministrator2* CConversionLoop::GetConversionAdministrator() const {
    return dynamic_cast<CMediaConversionAdministrator2*>(GetAdministrator());
}

bool CConversionLoop::ProcessItem() {
    // Cleared before any early return: otherwise a failure here would let RemoveUnfinished judge,
    // and perhaps delete, the files of the item before.
    mMovieMark = SFileMark();
    mThumbnailMark = SFileMark();
    CMediaConversionAdministrator2* administrator = GetConversionAdministrator();
    if (!administrator || !mCurrentItem)
        return false;
    if (!mStartError.IsEmpty())
        return false;
    CWaitCursor wait;
    CMediaFile2& input = mCurrentItem->GetInput();
    administrator->SetMediaFile(input);
    CSliceDuration2* slice = input.GetSlice();
    administrator->SetDuration(slice ? static_cast<const CDuration&>(*slice) : CDuration());
    administrator->SetMediaOutput(mCurrentItem->GetMediaOutput());
    administrator->SetSaveFile(mSaveFile);
    administrator->SetFilePrompter(&mFilePrompter);
    // Both marks must be taken before Create and Play, so that they show the disk as it was before
    // the job. The thumbnail path is asked for only after the output and save file are set.
    mMovieMark = MarkFile(mSaveFile.GetFilePath());
    mThumbnailMark = MarkFile(administrator->GetThumbnailFilePath());
    if (!administrator->Create())
        return false;
    // The file may have changed since it was added: converted to the length
    // the item knew, it would never be whole.
    double seconds = 0;
    // The present length can be asked only of a built graph. When it differs, file and duration
    // are passed again and the graph is created a second time.
    CDirectShowGraph* graph = administrator->GetGraph();
    if (graph && graph->GetDuration(seconds) && FollowFileLength(*mCurrentItem, seconds)) {
        slice = input.GetSlice();
        administrator->SetMediaFile(input);
        administrator->SetDuration(slice ? static_cast<const CDuration&>(*slice) : CDuration());
        if (!administrator->Create())
            return false;
    }
    return administrator->Play();
}

// With a known length of 60 s, a reading of 60.0004 changes nothing. A reading of 50 turns a slice
// of 0 to 60 into 0 to 50, while one of 10 to 40 is not treated as whole.
bool CConversionLoop::FollowFileLength(CMediaConversionData& item, double seconds) {
    CMediaFile2& input = item.GetInput();
    double known = input.GetDuration();
    if (!std::isfinite(seconds) || seconds <= 0 || std::fabs(seconds - known) < kSameLength)
        return false;
    input.SetDuration(seconds);
    for (int i = 0; i < input.GetSliceCount(); ++i) {
        CSliceDuration2* slice = input.GetSliceAt(i);
        // A slice that was the whole file stays the whole file; a part of
        // it is kept as far as the file now reaches.
        bool whole = slice->GetStart() == 0 && std::fabs(slice->GetEnd() - known) < kSameLength;
        // The test for a whole slice compares its end with the old length, so it has to precede
        // this call. The limit is set before the end, so that a longer end lies within it.
        slice->SetMax(seconds);
        if (whole)
            slice->SetEnd(seconds);
    }
    UEstimateSize::EstimateSize(&input, &item.GetMediaOutput());
    return true;
}

// A repeated failure replaces the reason but lists the item once. A null or empty reason becomes
// the general text, so a failed item has some reason to show.
void CConversionLoop::MarkFailed(const char* reason) {
    if (!mCurrentItem)
        return;
    mCurrentItem->GetInput().SetStatus(kStatusError);
    mErrorTexts[mCurrentItem] = reason && *reason ? reason : kNotStartedText;
    if (mFailedItems.GetIndex(mCurrentItem) < 0)
        mFailedItems.Add(mCurrentItem);
}

void CConversionLoop::OnComplete() {
    // An end that carries an error (the graph aborted, or stalled) is a
    // failed item, never a converted one.
    CMediaConversionAdministrator2* administrator = GetConversionAdministrator();
    // The writers complete their files when the graph stops.
    if (administrator)
        administrator->Stop();
    bool upload =
        mCurrentItem && static_cast<LONG>(mCurrentItem->GetMediaOutput().GetSplitterType()) == kFtpOutputType;
    CString wrong;
    // The first finding wins: the administrator's error, then a missing or empty movie, then a
    // result that differs from the request. Uploads are judged by the error text alone, as there
    // is no local movie to inspect.
    if (administrator && !administrator->GetErrorText().IsEmpty())
        wrong = administrator->GetErrorText();
    else if (mCurrentItem && !upload && !HasContent(mSaveFile.GetFilePath()))
        // A graph can reach its end without its writer ever writing (no
        // stream reached it): that is no converted file either.
        wrong = kNotWrittenText;
    else if (administrator && mCurrentItem && !upload)
        // Nor is a file that ended up other than its item asked for.
        wrong = administrator->CheckResult();
    if (!wrong.IsEmpty()) {
        MarkFailed(wrong);
        RemoveUnfinished();
    } else if (mCurrentItem && KeepOutput()) {
        mCurrentItem->GetInput().SetStatus(kStatusConverted);
    }
    CConversionPlaybackLoop::OnComplete();
}

// Here the job writes straight to the final path, so nothing is left to do. An override returning
// false must mark the item failed itself, because OnComplete then sets no status.
bool CConversionLoop::KeepOutput() { return true; }

bool CConversionLoop::HasContent(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!path || !*path || !GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return false;
    // Both halves of the size count: a file of exactly 4 GiB has a low part of 0 and a high part
    // of 1.
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (data.nFileSizeHigh || data.nFileSizeLow);
}

// "a.avi" passes, while "..\a.avi" fails on the backslash and "C:a.avi" on the colon. The unsigned
// cast keeps accented characters, negative where char is signed, from counting as control codes.
bool CConversionLoop::IsPlainFileName(const char* name) {
    if (!name || !*name || !lstrcmpA(name, ".") || !lstrcmpA(name, ".."))
        return false;
    for (const char* c = name; *c; ++c)
        if (std::strchr("\\/:*?\"<>|", *c) || static_cast<unsigned char>(*c) < 32)
            return false;
    return true;
}

// A start error comes first because the administrator was never asked to run that item. MarkFailed
// copies the text, so it can be emptied afterwards.
void CConversionLoop::FailItem() {
    CDirectShowAdministrator2* administrator = GetAdministrator();
    if (!mStartError.IsEmpty())
        MarkFailed(mStartError);
    else
        MarkFailed(administrator ? static_cast<const char*>(administrator->GetErrorText()) : nullptr);
    mStartError.Empty();
    RemoveUnfinished();
}

CConversionLoop::SFileMark CConversionLoop::MarkFile(const char* path) {
    SFileMark mark;
    mark.path = path ? path : "";
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!mark.path.IsEmpty() && GetFileAttributesExA(mark.path, GetFileExInfoStandard, &data)) {
        mark.existed = true;
        mark.written = data.ftLastWriteTime;
    }
    return mark;
}

// A file last written at 10:00 before the job and still at 10:00 stays; at 10:05 it goes, as does
// one that did not exist before. An empty mark has no path and deletes nothing.
void CConversionLoop::RemoveIfTouched(const SFileMark& mark) {
    SFileMark now = MarkFile(mark.path);
    if (!now.existed)
        return;
    if (mark.existed && CompareFileTime(&mark.written, &now.written) == 0)
        return;
    UFileUtils::DeleteFileA(mark.path);
}

void CConversionLoop::RemoveUnfinished() {
    if (mCurrentItem && static_cast<LONG>(mCurrentItem->GetMediaOutput().GetSplitterType()) == kFtpOutputType)
        return;
    RemoveIfTouched(mMovieMark);
    RemoveIfTouched(mThumbnailMark);
    mMovieMark = SFileMark();
    mThumbnailMark = SFileMark();
}

void CConversionLoop::Skip() {
    if (mCurrentItem)
        mCurrentItem->GetInput().SetStatus(kStatusCanceled);
    CConversionPlaybackLoop::Skip();
}

// With five items and the third current, the third to fifth become canceled and the first two keep
// their results. An item not in the list has index -1, so the loop does not run.
void CConversionLoop::Cancel() {
    if (mList && mCurrentItem) {
        for (int i = mList->GetFileIndex(mCurrentItem); i >= 0 && i < mList->GetFileCount(); ++i)
            if (!IsLeftOut(mList->GetFile(i)))
                mList->GetFile(i)->GetInput().SetStatus(kStatusCanceled);
    }
    CConversionPlaybackLoop::Cancel();
    // Without failed items BuildReport returns an empty text, so a canceled run has none to list.
    mFailedItems.RemoveAll();
}

CMediaConversionData* CConversionLoop::GetFailedItem(int index) const {
    return static_cast<CMediaConversionData*>(mFailedItems.GetAt(index));
}

CString CConversionLoop::GetErrorText(CMediaConversionData* item) const {
    auto found = mErrorTexts.find(item);
    return found == mErrorTexts.end() ? CString() : found->second;
}

CString CConversionLoop::BuildReport() const {
    if (mFailedItems.GetItemCount() == 0)
        return CString();
    CString text = kReportHeader;
    for (int i = 0; i < mFailedItems.GetItemCount(); ++i) {
        CMediaConversionData* item = GetFailedItem(i);
        text += item->GetInput().GetFilePath().GetFilePath() + "\n";
        CString reason = GetErrorText(item);
        if (!reason.IsEmpty())
            text += kReasonIndent + reason + "\n";
    }
    text += kReportHints;
    return text;
}

void CConversionLoop::FinishLoop() {
    // The report must be built before the list it reads is emptied.
    mReport = BuildReport();
    mFailedItems.RemoveAll();
}

bool CConversionLoop::ProcessNext() {
    if (CConversionPlaybackLoop::ProcessNext())
        return true;
    // The end of the list has been broadcast: the task has ended and its
    // progress dialog is gone, so the box opens over the main window, which
    // it keeps from every command until it is answered.
    if (!mReport.IsEmpty() && !mReporting) {
        // The message box runs its own message loop, which can bring control back here. Emptying
        // the report first and raising mReporting keep a second box from opening.
        CString report = mReport;
        mReport.Empty();
        mReporting = true;
        AfxMessageBox(report, MB_OK);
        mReporting = false;
    }
    return false;
}

const char* CConversionLoop::GetText() { return FormatText(kConvertingFormat); }

// With 100 s in total, 40 s done and a 20 s item half converted, the result is (0.5 * 20 + 40) /
// 100 = 0.5. A total of zero gives 0 rather than a division by zero.
double CConversionLoop::GetProgress() {
    if (mTotalTime <= 0)
        return 0;
    CMediaConversionAdministrator2* administrator = GetConversionAdministrator();
    if (administrator && mCurrentItem)
        return (administrator->GetProgress() * SliceLength(mCurrentItem) + mDoneTime) / mTotalTime;
    return mDoneTime / mTotalTime;
}

CProgressAction* CConversionLoop::GetChildAction() {
    CMediaConversionAdministrator2* administrator = GetConversionAdministrator();
    return administrator ? static_cast<CProgressAction*>(administrator) : nullptr;
}
