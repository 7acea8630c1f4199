/*
 * Plays or converts the tracks of an audio CD one at a time. Start() sets up the times and decides
 * whether a remembered track is resumed, NextItem() picks the current track, and ProcessItem()
 * hands it to the administrator that builds and runs the graph. The conversion loop narrows this
 * walk to the checked tracks, keeps each track's status and gathers failures for one report at the
 * end. Both loops share the current track, the advance flag and the done time, and both need
 * SetBatch() before Start(), because without a reader there is no track to pick.
 */
#include "encodingui/CAudioCdLoops.h"

#include "basicutils/framework/UStringBuffer.h"
#include "graphengine/CDiscInputFilters2.h"
#include "graphengine/CDiscPlaybackAdministrators2.h"
#include "graphengine/CMultiplexOutputFilters2.h"
#include "mediadata/CAudioCdReader2.h"
#include "mediadata/CSaveDir2.h"
#include "mediadata/CTovrikData.h"

#include <afxwin.h>

namespace {

// Counts of 0 and 1 both get no "s".
const char* Plural(int count) { return count > 1 ? "s" : ""; }

} // namespace

// ---------------------------------------------------------------------------

CAudioCdConversionAdministrator2::CAudioCdConversionAdministrator2() : mAdapterId(0), mScsiId(0) {}

CAudioCdConversionAdministrator2::CAudioCdConversionAdministrator2(const CAudioCdConversionAdministrator2& other)
    : CMediaWriterAdministrator2(other), CWindowsProgressAction(other), mTrack(other.mTrack),
      mAdapterId(other.mAdapterId), mScsiId(other.mScsiId) {}

CAudioCdConversionAdministrator2&
CAudioCdConversionAdministrator2::operator=(const CAudioCdConversionAdministrator2& other) {
    if (this != &other) {
        CMediaWriterAdministrator2::operator=(other);
        CWindowsProgressAction::operator=(other);
        mTrack = other.mTrack;
        mAdapterId = other.mAdapterId;
        mScsiId = other.mScsiId;
    }
    return *this;
}

CAudioCdConversionAdministrator2::~CAudioCdConversionAdministrator2() {}

// The track and drive ids are read here, so they must be set before the graph is built;
// ProcessItem() sets them ahead of Create().
bool CAudioCdConversionAdministrator2::CreateInputFilters() {
    CAudioCdInputFilters2* input = new CAudioCdInputFilters2(mGraph);
    input->SetAdapterId(mAdapterId);
    input->SetScsiId(mScsiId);
    input->SetTrackNumber(mTrack.GetTrackNumber());
    mInputFilters = input;
    return true;
}

bool CAudioCdConversionAdministrator2::Play() {
    StartProgress();
    return CMediaWriterAdministrator2::Play();
}

// Track numbers count from zero, so number 0 is shown as "Converting track 1...". The local string
// ends with the method, hence the pointer from UStringBuffer.
const char* CAudioCdConversionAdministrator2::GetText() {
    CString text;
    text.Format(kProgressFormat, mTrack.GetTrackNumber() + 1);
    return UStringBuffer::Text(text);
}

// Progress is the output's position over the track's length: 90 of 180 seconds gives 0.5. It is 0
// while the output is no multiplex output or has no position, and for a track without length,
// which would otherwise divide by zero. A position past the end is held at 1.
double CAudioCdConversionAdministrator2::GetProgress() {
    double duration = mTrack.GetDuration();
    CMultiplexOutputFilters2* output = dynamic_cast<CMultiplexOutputFilters2*>(mProcessingOutputFilters);
    double position = 0.0;
    if (duration <= 0.0 || !output || !output->GetPosition(position))
        return 0.0;
    double progress = position / duration;
    return progress > 1.0 ? 1.0 : progress;
}

// ---------------------------------------------------------------------------

CAudioCdPlaybackLoop::CAudioCdPlaybackLoop()
    : mReader(nullptr), mCurrentTrack(nullptr), mAdapterId(0), mScsiId(0), mTotalTime(0.0), mDoneTime(0.0),
      mAdvance(true), mWrap(true) {}

CAudioCdPlaybackLoop::~CAudioCdPlaybackLoop() {}

void CAudioCdPlaybackLoop::Reset() {
    CDxLoop2::Reset();
    mReader = nullptr;
    mCurrentTrack = nullptr;
}

CDirectShowAdministrator2* CAudioCdPlaybackLoop::CreateAdministratorSelf() {
    return new CAudioCdPlaybackAdministrator2;
}

// The reader is part of the batch and not owned here, so the batch must outlive its use by the
// loop. A null batch leaves no reader, and NextItem() then returns false.
void CAudioCdPlaybackLoop::SetBatch(CTovrikData* batch) { mReader = batch ? &batch->GetCd() : nullptr; }

double CAudioCdPlaybackLoop::CalculateTotalTime() {
    double total = 0.0;
    if (mReader)
        for (int i = 0; i < mReader->GetTrackCount(); ++i)
            total += mReader->GetTrack(i)->GetDuration();
    return total;
}

// Goes by the place on the disc, whether or not the track is checked.
bool CAudioCdPlaybackLoop::IsLastItem() {
    return mReader && mCurrentTrack && mReader->GetTrackIndex(mCurrentTrack) == mReader->GetTrackCount() - 1;
}

CAudioCdTrack2* CAudioCdPlaybackLoop::NextTrack(CAudioCdTrack2* track) {
    if (!mReader)
        return nullptr;
    return mReader->GetTrack(track ? mReader->GetTrackIndex(track) + 1 : 0);
}

// A track left from an earlier run is resumed if the reader still holds it: mAdvance is cleared so
// that the first NextItem() stays on it. A track the reader no longer knows is dropped, and the
// run begins at the first one.
bool CAudioCdPlaybackLoop::Start() {
    if (mCurrentTrack) {
        if (!mReader || mReader->GetTrackIndex(mCurrentTrack) < 0) {
            mCurrentTrack = nullptr;
            mAdvance = true;
        } else {
            mAdvance = false;
        }
    }
    mDoneTime = 0.0;
    // The call is virtual: the conversion loop sums only its checked tracks.
    mTotalTime = CalculateTotalTime();
    if (mAdministrator)
        mAdministrator->Reset();
    return CDxLoop2::Start();
}

// Moves on from the current track and adds its length to the done time, unless Start() asked to
// stay on it.
bool CAudioCdPlaybackLoop::NextItem() {
    if (!mReader)
        return false;
    if (mCurrentTrack) {
        if (mAdvance) {
            mDoneTime += mCurrentTrack->GetDuration();
            mCurrentTrack = NextTrack(mCurrentTrack);
        }
        // Past the last track NextTrack() gives null, and with mWrap the first track follows: on a
        // disc of three, index 2 leads to index 0. The conversion loop clears mWrap and so has an
        // end.
        if (!mCurrentTrack && mWrap)
            mCurrentTrack = NextTrack(nullptr);
    } else {
        mCurrentTrack = NextTrack(nullptr);
    }
    // Staying on a resumed track holds for one call only.
    mAdvance = true;
    Broadcast(kCurrentItemChanged, this, mCurrentTrack);
    return mCurrentTrack != nullptr;
}

bool CAudioCdPlaybackLoop::ProcessItem() {
    // The cast is unchecked and relies on the type that CreateAdministratorSelf() makes.
    CAudioCdPlaybackAdministrator2* player = static_cast<CAudioCdPlaybackAdministrator2*>(mAdministrator);
    if (!player || !mCurrentTrack)
        return false;
    player->SetAdapterId(mAdapterId);
    player->SetScsiId(mScsiId);
    player->SetTrackNumber(mCurrentTrack->GetTrackNumber());
    if (!player->Create())
        return false;
    return player->Play();
}

const char* CAudioCdPlaybackLoop::GetText() {
    if (!mReader || !mCurrentTrack)
        return UStringBuffer::Text("");
    int count = mReader->GetTrackCount();
    CString text;
    text.Format(kPlayingFormat, mReader->GetTrackIndex(mCurrentTrack) + 1, count, Plural(count));
    return UStringBuffer::Text(text);
}

// On the last track the time left is that of the track itself, so the child action's estimate is
// used when there is one.
double CAudioCdPlaybackLoop::GetEstimateTime() {
    if (IsLastItem() && GetChildAction())
        return GetDetailEstimateTime();
    return CWindowsProgressAction::GetEstimateTime();
}

// ---------------------------------------------------------------------------

CAudioCdConversionLoop::CAudioCdConversionLoop() : mOutput(nullptr), mFolder(nullptr) { mWrap = false; }

CAudioCdConversionLoop::~CAudioCdConversionLoop() {}

void CAudioCdConversionLoop::Reset() {
    CAudioCdPlaybackLoop::Reset();
    mOutput = nullptr;
    mFolder = nullptr;
}

// GetConversionAdministrator() casts to this type without a check, so the two must change
// together.
CDirectShowAdministrator2* CAudioCdConversionLoop::CreateAdministrator() {
    return new CAudioCdConversionAdministrator2;
}

// Output and folder point into the batch too, and replace those given earlier through SetOutput()
// and SetSaveDir().
void CAudioCdConversionLoop::SetBatch(CTovrikData* batch) {
    CAudioCdPlaybackLoop::SetBatch(batch);
    mOutput = batch ? &batch->GetMediaOutput() : nullptr;
    mFolder = batch ? &batch->GetFilePath() : nullptr;
}

double CAudioCdConversionLoop::CalculateTotalTime() {
    double total = 0.0;
    if (mReader)
        for (int i = 0; i < mReader->GetTrackCount(); ++i)
            if (mReader->GetTrack(i)->GetChecked())
                total += mReader->GetTrack(i)->GetDuration();
    return total;
}

void CAudioCdConversionLoop::ResetStatus() {
    if (!mReader)
        return;
    for (int i = 0; i < mReader->GetTrackCount(); ++i)
        mReader->GetTrack(i)->SetStatus(kStatusReady);
}

// Failures of an earlier run are cleared before the first track. The prompter is reset once per
// run and not per track, as ProcessItem() hands the same one to the administrator each time.
bool CAudioCdConversionLoop::Start() {
    ResetStatus();
    mFailedTracks.RemoveAll();
    mErrorTexts.clear();
    StartProgress();
    mFilePrompter.Reset();
    return CAudioCdPlaybackLoop::Start();
}

bool CAudioCdConversionLoop::NextItem() {
    if (!mReader)
        return false;
    // A run resumed at a remembered track starts with that track itself.
    CAudioCdTrack2* track = mCurrentTrack;
    if (!track || mAdvance) {
        if (track)
            mDoneTime += track->GetDuration();
        track = NextTrack(track);
    }
    // Unchecked tracks are passed over without adding to the done time, even a resumed one. With
    // only tracks 2 and 4 of four checked, the step from 2 passes 3 and stops at 4; the next step
    // finds null and ends the run.
    while (track && !track->GetChecked())
        track = NextTrack(track);
    mCurrentTrack = track;
    mAdvance = true;
    // Listeners hear of the end as well, with a null track, so this comes before the return.
    Broadcast(kCurrentItemChanged, this, mCurrentTrack);
    if (!mCurrentTrack)
        return false;
    mCurrentTrack->SetStatus(kStatusConverting);
    PrepareSaveFile();
    return true;
}

void CAudioCdConversionLoop::PrepareSaveFile() {
    if (!mCurrentTrack || !mFolder)
        return;
    // The policy stays "ask": an existing file is asked about through the
    // loop's prompter.
    mSaveFile.SetFilePath(mFolder->GetFilePath() + mCurrentTrack->GetOutputFile().GetFilePath());
}

CAudioCdConversionAdministrator2* CAudioCdConversionLoop::GetConversionAdministrator() const {
    return static_cast<CAudioCdConversionAdministrator2*>(mAdministrator);
}

// The administrator gets its own copy of the track, so status changes go to mCurrentTrack and not
// to that copy. Everything has to be set before Create().
bool CAudioCdConversionLoop::ProcessItem() {
    CAudioCdConversionAdministrator2* administrator = GetConversionAdministrator();
    if (!administrator || !mCurrentTrack || !mOutput)
        return false;
    administrator->SetMediaFile(*mCurrentTrack);
    administrator->SetAdapterId(mAdapterId);
    administrator->SetScsiId(mScsiId);
    administrator->SetMediaOutput(*mOutput);
    administrator->SetSaveFile(mSaveFile);
    administrator->SetFilePrompter(&mFilePrompter);
    if (!administrator->Create())
        return false;
    return administrator->Play();
}

// A track is listed once however often it fails, while a later reason replaces the earlier one. A
// null reason is stored as empty text.
void CAudioCdConversionLoop::MarkFailed(const char* reason) {
    if (!mCurrentTrack)
        return;
    mCurrentTrack->SetStatus(kStatusError);
    if (mFailedTracks.GetIndex(mCurrentTrack) < 0)
        mFailedTracks.Add(mCurrentTrack);
    mErrorTexts[mCurrentTrack] = reason ? reason : "";
}

// An empty error text is what counts as success. The status is set before the base class is
// called, while mCurrentTrack is still the track that ended.
void CAudioCdConversionLoop::OnComplete() {
    CString error = mAdministrator ? mAdministrator->GetErrorText() : CString();
    if (!error.IsEmpty())
        MarkFailed(error);
    else if (mCurrentTrack)
        mCurrentTrack->SetStatus(kStatusConverted);
    CAudioCdPlaybackLoop::OnComplete();
}

void CAudioCdConversionLoop::FailItem() {
    MarkFailed(mAdministrator ? static_cast<const char*>(mAdministrator->GetErrorText()) : "");
}

// A skipped track is marked canceled and not added to the failed ones, so the report leaves it
// out.
void CAudioCdConversionLoop::Skip() {
    if (mCurrentTrack)
        mCurrentTrack->SetStatus(kStatusCanceled);
    CAudioCdPlaybackLoop::Skip();
}

// Marks the current track and the checked ones after it; earlier tracks keep their status.
// Canceling at the third of five touches indexes 2 to 4. An index below zero ends the loop at
// once.
void CAudioCdConversionLoop::Cancel() {
    if (mReader && mCurrentTrack)
        for (int i = mReader->GetTrackIndex(mCurrentTrack); i >= 0 && i < mReader->GetTrackCount(); ++i)
            if (mReader->GetTrack(i)->GetChecked())
                mReader->GetTrack(i)->SetStatus(kStatusCanceled);
    CAudioCdPlaybackLoop::Cancel();
    // With the list emptied, BuildReport() returns empty text, so a canceled run has no failures
    // to show.
    mFailedTracks.RemoveAll();
    mErrorTexts.clear();
}

CString CAudioCdConversionLoop::BuildReport() {
    if (mFailedTracks.GetItemCount() == 0)
        return CString();
    CString text = kReportHeader;
    for (int i = 0; i < mFailedTracks.GetItemCount(); ++i) {
        CAudioCdTrack2* track = static_cast<CAudioCdTrack2*>(mFailedTracks.GetAt(i));
        CString line;
        line.Format("Track %d", track->GetTrackNumber() + 1);
        // MarkFailed() stores a text for each track it lists, so this lookup finds an entry and
        // adds none.
        const CString& reason = mErrorTexts[track];
        if (!reason.IsEmpty())
            line += " (" + reason + ")";
        text += line + "\n";
    }
    text += kReportHints;
    return text;
}

// The lists are emptied only after the report is built from them, and GetFailedCount() is 0 from
// then on.
void CAudioCdConversionLoop::FinishLoop() {
    CString report = BuildReport();
    if (!report.IsEmpty())
        AfxMessageBox(report, MB_OK);
    mFailedTracks.RemoveAll();
    mErrorTexts.clear();
}

const char* CAudioCdConversionLoop::GetText() {
    if (!mReader || !mCurrentTrack)
        return UStringBuffer::Text("");
    // The position counts the checked tracks up to the current one, so it
    // never passes the count of checked tracks.
    int position = 0;
    // With tracks 2, 4 and 5 checked and track 4 current, this gives "Converting 2 out of 3
    // tracks...".
    for (int i = 0; i <= mReader->GetTrackIndex(mCurrentTrack); ++i)
        if (mReader->GetTrack(i)->GetChecked())
            ++position;
    int count = mReader->GetCheckedTrackCount();
    CString text;
    text.Format(kConvertingFormat, position, count, Plural(count));
    return UStringBuffer::Text(text);
}

// Weighs tracks by length: with 100 seconds done, a 200-second track at 0.5 and 400 in total, the
// result is (100 + 100) / 400 = 0.5. Without a current track only the done time counts.
double CAudioCdConversionLoop::GetProgress() {
    if (mTotalTime <= 0.0)
        return 0.0;
    CAudioCdConversionAdministrator2* administrator = GetConversionAdministrator();
    if (!administrator || !mCurrentTrack)
        return mDoneTime / mTotalTime;
    return (administrator->GetProgress() * mCurrentTrack->GetDuration() + mDoneTime) / mTotalTime;
}

CProgressAction* CAudioCdConversionLoop::GetChildAction() { return GetConversionAdministrator(); }
