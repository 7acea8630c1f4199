#include "encodingui/conversion/loops/CAudioCdLoops.h"

#include "basicutils/framework/UStringBuffer.h"
#include "graphengine/admin/CDiscPlaybackAdministrators2.h"
#include "graphengine/inputs/CDiscInputFilters2.h"
#include "graphengine/outputs/CMultiplexOutputFilters2.h"
#include "mediadata/CAudioCdReader2.h"
#include "mediadata/CSaveDir2.h"
#include "mediadata/CTovrikData.h"

#include <afxwin.h>

CAudioCdConversionAdministrator2::CAudioCdConversionAdministrator2() : mAdapterId(0), mScsiId(0) {}

CAudioCdConversionAdministrator2::CAudioCdConversionAdministrator2(
    const CAudioCdConversionAdministrator2& other)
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

const char* CAudioCdConversionAdministrator2::GetText() {
    CString text;
    text.Format(kProgressFormat, mTrack.GetTrackNumber() + 1);
    return UStringBuffer::Text(text);
}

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

CAudioCdPlaybackLoop::CAudioCdPlaybackLoop() : mReader(nullptr), mAdapterId(0), mScsiId(0) {}

CAudioCdPlaybackLoop::~CAudioCdPlaybackLoop() {}

void CAudioCdPlaybackLoop::Reset() {
    CItemPlaybackLoop::Reset();
    mReader = nullptr;
}

CDirectShowAdministrator2* CAudioCdPlaybackLoop::CreateAdministratorSelf() {
    return new CAudioCdPlaybackAdministrator2;
}

void CAudioCdPlaybackLoop::SetBatch(CTovrikData* batch) { mReader = batch ? &batch->GetCd() : nullptr; }

int CAudioCdPlaybackLoop::GetItemCount() const { return mReader ? mReader->GetTrackCount() : 0; }

CAudioCdTrack2* CAudioCdPlaybackLoop::GetItemAt(int index) const {
    return mReader ? mReader->GetTrack(index) : nullptr;
}

int CAudioCdPlaybackLoop::GetItemIndex(CAudioCdTrack2* track) const {
    return mReader ? mReader->GetTrackIndex(track) : -1;
}

double CAudioCdPlaybackLoop::GetItemLength(CAudioCdTrack2* track) {
    return track ? track->GetDuration() : 0.0;
}

bool CAudioCdPlaybackLoop::ProcessItem() {
    CAudioCdPlaybackAdministrator2* player = static_cast<CAudioCdPlaybackAdministrator2*>(mAdministrator);
    if (!player || !mCurrentItem)
        return false;
    player->SetAdapterId(mAdapterId);
    player->SetScsiId(mScsiId);
    player->SetTrackNumber(mCurrentItem->GetTrackNumber());
    if (!player->Create())
        return false;
    return player->Play();
}

const char* CAudioCdPlaybackLoop::GetText() { return FormatText(kPlayingFormat); }

// ---------------------------------------------------------------------------

CAudioCdConversionLoop::CAudioCdConversionLoop() {}

CAudioCdConversionLoop::~CAudioCdConversionLoop() {}

CDirectShowAdministrator2* CAudioCdConversionLoop::CreateAdministrator() {
    return new CAudioCdConversionAdministrator2;
}

void CAudioCdConversionLoop::SetBatch(CTovrikData* batch) {
    CAudioCdPlaybackLoop::SetBatch(batch);
    mOutput = batch ? &batch->GetMediaOutput() : nullptr;
    mFolder = batch ? &batch->GetFilePath() : nullptr;
}

bool CAudioCdConversionLoop::IsWalked(CAudioCdTrack2* track) const { return track && track->GetChecked(); }

void CAudioCdConversionLoop::PrepareSaveFile() {
    if (!mCurrentItem || !mFolder)
        return;
    // The policy stays "ask": an existing file is asked about through the
    // loop's prompter.
    mSaveFile.SetFilePath(mFolder->GetFilePath() + mCurrentItem->GetOutputFile().GetFilePath());
}

CAudioCdConversionAdministrator2* CAudioCdConversionLoop::GetConversionAdministrator() const {
    return static_cast<CAudioCdConversionAdministrator2*>(mAdministrator);
}

bool CAudioCdConversionLoop::ProcessItem() {
    CAudioCdConversionAdministrator2* administrator = GetConversionAdministrator();
    if (!administrator || !mCurrentItem || !mOutput)
        return false;
    administrator->SetMediaFile(*mCurrentItem);
    administrator->SetAdapterId(mAdapterId);
    administrator->SetScsiId(mScsiId);
    administrator->SetMediaOutput(*mOutput);
    administrator->SetSaveFile(mSaveFile);
    administrator->SetFilePrompter(&mFilePrompter);
    if (!administrator->Create())
        return false;
    return administrator->Play();
}

CString CAudioCdConversionLoop::BuildReport() const {
    return ReportOf(kReportHeader, kReportHints, [](CAudioCdTrack2* track) {
        CString name;
        name.Format("Track %d", track->GetTrackNumber() + 1);
        return name;
    });
}

// The position counts the checked tracks up to the current one, so it never
// passes the count of checked tracks.
const char* CAudioCdConversionLoop::GetText() { return FormatText(kConvertingFormat); }

double CAudioCdConversionLoop::GetProgress() { return GetConversionProgress(); }

CProgressAction* CAudioCdConversionLoop::GetConversionAction() { return GetConversionAdministrator(); }

CProgressAction* CAudioCdConversionLoop::GetChildAction() { return GetConversionAction(); }
