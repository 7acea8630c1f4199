/*
 * Keeps the controls of one conversion item in step with its data. SetObjectSelf takes the output
 * and input from the item, and SetInput derives the output file and the first video track's aspect
 * ratio from the input; the controller listens to all four. A change in the data arrives at
 * Respond, which calls the matching Reflect method to update the controls. An edit goes the other
 * way through an Enter method, which writes the data and then re-runs the format decision,
 * withdraws the converted status or puts the old value back in the control.
 */
#include "encodingui/conversion/lists/CQuilloVideoController.h"

#include "basicutils/framework/UStringBuffer.h"
#include "datacommon/CPersistFile2.h"
#include "encodingui/conversion/decisions/CFormatDecision.h"
#include "encodingui/settings/output/CAspectRatioController.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "encodingui/settings/output/UListenerUtils.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CMediaConversionData.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaOutput2.h"
#include "mfcutils/app/UWindowsUtils.h"

#include <cstdlib>
#include <cstring>

namespace {

// Fills the ratio list and also serves GetAspectRatio as its lookup table, so a ratio added here
// is both offered and recognised by its text.
const double kNamedRatios[] = {4.0 / 3.0, 16.0 / 9.0, 2.11, 2.35};

// Tracks count from zero in the data and from one on screen: index 0 becomes "1", and GetAudio and
// GetSubtitle turn "1" back into 0.
CString TrackNumberText(int index) {
    CString text;
    text.Format("%d", index + 1);
    return text;
}

} // namespace

CQuilloVideoController::CQuilloVideoController()
    : mOutput(nullptr), mInput(nullptr), mAspectRatio(nullptr), mFile(nullptr), mDecision(nullptr),
      mTypeCombo(nullptr), mAspectRatioCombo(nullptr), mResetButton(nullptr), mAudioCombo(nullptr),
      mShowSubtitleCheck(nullptr), mSubtitleCombo(nullptr), mFileNameField(nullptr),
      mAspectRatioLabel(nullptr), mAudioLabel(nullptr) {
    // SetObjectSelf casts the object to CMediaConversionData without a check of its own, so it
    // counts on the type named here.
    SetExpectedType(CMediaConversionData::kMediaConversionDataType);
}

// Each call with null takes this controller off the objects and entry controls it listens to, so
// that none keeps a pointer to a deleted listener. Virtual calls made here run this class's
// versions, not a subclass's.
CQuilloVideoController::~CQuilloVideoController() {
    SetObject(nullptr, false);
    SetOutput(nullptr);
    SetInput(nullptr);
    SetControls(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Only the two entry controls are followed, because ListenToMessage acts on their commits; the
// others are kept as bare pointers. Null lets go of a control.
void CQuilloVideoController::SetControls(CComboBox* typeCombo, CEntryCombo* aspectRatioCombo,
                                         CButton* resetButton, CComboBox* audioCombo,
                                         CButton* showSubtitleCheck, CComboBox* subtitleCombo,
                                         CEntryField* fileNameField) {
    mTypeCombo = typeCombo;
    UControlUtils::FollowEntry(this, mAspectRatioCombo, aspectRatioCombo);
    mResetButton = resetButton;
    mAudioCombo = audioCombo;
    mShowSubtitleCheck = showSubtitleCheck;
    mSubtitleCombo = subtitleCombo;
    UControlUtils::FollowEntry(this, mFileNameField, fileNameField);
}

void CQuilloVideoController::SetStatics(CStatic* aspectRatioLabel, CStatic* audioLabel) {
    mAspectRatioLabel = aspectRatioLabel;
    mAudioLabel = audioLabel;
}

void CQuilloVideoController::SetObjectSelf(CPersistObject* object) {
    CObjectController2::SetObjectSelf(object);
    CMediaConversionData* item = static_cast<CMediaConversionData*>(GetObjectA());
    SetOutput(item ? &item->GetMediaOutput() : nullptr);
    SetInput(item ? &item->GetInput() : nullptr);
}

void CQuilloVideoController::SetOutput(CMediaOutput2* output) {
    UListenerUtils::Relisten(this, mOutput, output);
}

void CQuilloVideoController::SetInput(CMediaFile2* input) {
    if (!UListenerUtils::Relisten(this, mInput, input))
        return;
    SetFile(mInput ? &mInput->GetOutputFile() : nullptr);
    // Only the first video track counts. Without one mAspectRatio becomes null, and ReflectType
    // then hides the ratio controls and the reset button.
    CVideoTrack* track = mInput ? mInput->GetVideoTrack(0) : nullptr;
    SetAspectRatio(track ? &track->GetAspectRatio() : nullptr);
}

void CQuilloVideoController::SetAspectRatio(CAspectRatioInfo2* aspectRatio) {
    UListenerUtils::Relisten(this, mAspectRatio, aspectRatio);
}

void CQuilloVideoController::SetFile(CPersistFile2* file) { UListenerUtils::Relisten(this, mFile, file); }

bool CQuilloVideoController::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted) {
        if (UControlUtils::IsSender(p, mAspectRatioCombo)) {
            EnterAspectRatioByEditing();
            return true;
        }
        if (UControlUtils::IsSender(p, mFileNameField)) {
            EnterFileName();
            return true;
        }
    }
    // A followed object may be deleted before this controller. Its pointer is dropped here so that
    // no later Reflect or Enter method uses it, and the message still goes on to the base class.
    if (message == kMessageBroadcasterDied) {
        UControlUtils::ForgetEntry(p, mAspectRatioCombo);
        UControlUtils::ForgetEntry(p, mFileNameField);
        UListenerUtils::Forget(mOutput, p);
        UListenerUtils::Forget(mInput, p);
        UListenerUtils::Forget(mAspectRatio, p);
        UListenerUtils::Forget(mFile, p);
    }
    return CObjectController2::ListenToMessage(message, p, q);
}

// The sender is not looked at: each Reflect method reads the objects held now. Both output
// messages lead to ReflectType, as either flag can change which controls are shown.
bool CQuilloVideoController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    switch (code) {
    case CAspectRatioInfo2::kAspectRatioInputChanged:
        ReflectAspectRatio();
        return true;
    case CMediaOutput2::kMediaOutputWantsVideoChanged:
    case CMediaOutput2::kMediaOutputWantsAudioChanged:
        ReflectType();
        return true;
    case CMediaStream::kMediaStreamSelectAudioChanged:
        ReflectAudio();
        return true;
    case CMediaStream::kMediaStreamShowSubtitleChanged:
        ReflectEnableSubtitle();
        return true;
    case CMediaStream::kMediaStreamSelectSubtitleChanged:
        ReflectSubtitle();
        return true;
    case CPersistFile2::kPersistFilePathChanged:
        ReflectFileName();
        return true;
    default:
        return CObjectController2::Respond(code, sender, p1, p2);
    }
}

CString CQuilloVideoController::GetAspectRatioText(double ratio) {
    return CAspectRatioController::GetAspectRatioText(ratio);
}

// Named ratios are looked up by their text first, which gives back the exact value and not just
// the digits shown: the text made from 4.0 / 3.0 returns 4.0 / 3.0 itself. Other text goes through
// atof, so "1.85" gives 1.85 and text without a leading number gives 0.
double CQuilloVideoController::GetAspectRatio(const char* text) {
    if (!text)
        return 0;
    for (double ratio : kNamedRatios)
        if (GetAspectRatioText(ratio) == text)
            return ratio;
    return atof(text);
}

CString CQuilloVideoController::GetAudioText(int index) { return TrackNumberText(index); }

CString CQuilloVideoController::GetSubtitleText(int index) { return TrackNumberText(index); }

// "3" gives 2. Null, or text without a leading number, gives -1, which EnterAudio refuses.
int CQuilloVideoController::GetAudio(const char* text) { return (text ? atoi(text) : 0) - 1; }

int CQuilloVideoController::GetSubtitle(const char* text) { return (text ? atoi(text) : 0) - 1; }

void CQuilloVideoController::PopulateTypeCombo() {
    if (!UControlUtils::HasWindow(mTypeCombo))
        return;
    UControlUtils::ResetContent(mTypeCombo);
    if (!mInput)
        return;
    if (mInput->HasVideo())
        UControlUtils::AddItem(mTypeCombo, kVideoText);
    if (mInput->HasAudio())
        UControlUtils::AddItem(mTypeCombo, kAudioText);
}

void CQuilloVideoController::PopulateAspectRatioCombo() {
    if (!UControlUtils::HasWindow(mAspectRatioCombo))
        return;
    UControlUtils::ResetContent(mAspectRatioCombo);
    if (!mAspectRatio)
        return;
    for (double ratio : kNamedRatios)
        UControlUtils::AddItem(mAspectRatioCombo, GetAspectRatioText(ratio));
}

void CQuilloVideoController::PopulateAudioCombo() {
    if (!UControlUtils::HasWindow(mAudioCombo))
        return;
    UControlUtils::ResetContent(mAudioCombo);
    if (!mInput)
        return;
    for (int i = 0; i < mInput->GetAudioTrackCount(); ++i)
        UControlUtils::AddItem(mAudioCombo, GetAudioText(i));
}

void CQuilloVideoController::PopulateSubtitleCombo() {
    if (!UControlUtils::HasWindow(mSubtitleCombo))
        return;
    UControlUtils::ResetContent(mSubtitleCombo);
    if (!mInput)
        return;
    for (int i = 0; i < mInput->GetSubtitleTrackCount(); ++i)
        UControlUtils::AddItem(mSubtitleCombo, GetSubtitleText(i));
}

// The comparison is exact: with an original of 1.85 and an input of 16.0 / 9.0 the button shows,
// and once the two are equal again it hides. It also stays hidden while the item is converted as
// audio only.
bool CQuilloVideoController::ShowReset() const {
    return mInput && mOutput && mAspectRatio && mInput->HasVideo() && mOutput->GetWantsVideo() &&
           mAspectRatio->GetInput() != mAspectRatio->GetOriginal();
}

void CQuilloVideoController::ReflectType() {
    if (!mOutput || !mInput)
        return;
    UControlUtils::SelectExact(mTypeCombo, mOutput->GetWantsVideo() ? kVideoText : kAudioText);
    bool showAspect = mInput->HasVideo() && mOutput->GetWantsVideo() && mAspectRatio;
    UWindowsUtils::ShowWindow(mAspectRatioLabel, showAspect);
    UWindowsUtils::ShowWindow(mAspectRatioCombo, showAspect);
    // The button depends on the type as well as on the ratio, so both this method and
    // ReflectAspectRatio update it.
    UWindowsUtils::ShowWindow(mResetButton, ShowReset());
    bool showAudio = mInput->HasAudio() && mOutput->GetWantsAudio();
    UWindowsUtils::ShowWindow(mAudioLabel, showAudio);
    UWindowsUtils::ShowWindow(mAudioCombo, showAudio);
}

void CQuilloVideoController::ReflectAspectRatio() {
    if (!UControlUtils::HasWindow(mAspectRatioCombo) || !mAspectRatio)
        return;
    // SelectOrShow is used here instead of SelectExact because a typed ratio need not be among the
    // list's entries.
    UControlUtils::SelectOrShow(mAspectRatioCombo, GetAspectRatioText(mAspectRatio->GetInput()));
    UWindowsUtils::ShowWindow(mResetButton, ShowReset());
}

void CQuilloVideoController::ReflectAudio() {
    if (mInput && mInput->HasAudio())
        UControlUtils::SelectExact(mAudioCombo, GetAudioText(mInput->GetSelectAudio()));
}

// Both branches set the visibility, so controls shown for one item are hidden again for the next.
// The track list is enabled only while subtitles are switched on.
void CQuilloVideoController::ReflectEnableSubtitle() {
    if (mInput && mInput->HasSubtitle() && CDirectShowSystem2::SupportSubtitle()) {
        UWindowsUtils::ShowWindow(mShowSubtitleCheck, true);
        UWindowsUtils::ShowWindow(mSubtitleCombo, true);
        UWindowsUtils::SetCheck(mShowSubtitleCheck, mInput->GetShowSubtitle());
        UWindowsUtils::EnableWindow(mSubtitleCombo, mInput->GetShowSubtitle());
    } else {
        UWindowsUtils::ShowWindow(mShowSubtitleCheck, false);
        UWindowsUtils::ShowWindow(mSubtitleCombo, false);
    }
}

void CQuilloVideoController::ReflectSubtitle() {
    if (mInput && mInput->HasSubtitle())
        UControlUtils::SelectExact(mSubtitleCombo, GetSubtitleText(mInput->GetSelectSubtitle()));
}

void CQuilloVideoController::ReflectFileName() {
    if (mFile)
        UControlUtils::SetText(mFileNameField, mFile->GetFileNameOnly());
}

// The lists are filled before any value is reflected: populating empties a combo box, so a
// selection made earlier would be lost, and SelectExact needs its entry to be there.
void CQuilloVideoController::Refresh() {
    PopulateTypeCombo();
    PopulateAspectRatioCombo();
    PopulateAudioCombo();
    PopulateSubtitleCombo();
    ReflectType();
    ReflectAspectRatio();
    ReflectAudio();
    ReflectEnableSubtitle();
    ReflectSubtitle();
    ReflectFileName();
}

void CQuilloVideoController::RerunFormatDecision() {
    // False keeps the user's choice of video or audio only.
    if (mDecision && mInput && mOutput)
        mDecision->SetFormat(mInput, mOutput, false);
}

void CQuilloVideoController::EnterType() {
    if (!UControlUtils::HasWindow(mTypeCombo) || !mOutput)
        return;
    // The setter's result tells whether the data took a new value. If it did not, the combo box is
    // set back from the data; the other Enter methods follow the same pattern.
    if (mOutput->SetWantsVideo(UControlUtils::GetSelectedText(mTypeCombo) == kVideoText))
        RerunFormatDecision();
    else
        ReflectType();
}

// mAspectRatio must not be null here; the three callers test it first. Chosen, typed and reset
// ratios all pass through this method and so are handled alike.
void CQuilloVideoController::EnterRatio(double ratio) {
    if (mAspectRatio->SetInput(ratio))
        RerunFormatDecision();
    else
        ReflectAspectRatio();
}

// Reads the selected entry, since the edit text of a Windows combo box can still be the old one
// while a selection change is being reported. EnterAspectRatioByEditing reads the edit text, which
// may match no entry.
void CQuilloVideoController::EnterAspectRatio() {
    if (UControlUtils::HasWindow(mAspectRatioCombo) && mAspectRatio)
        EnterRatio(GetAspectRatio(UControlUtils::GetSelectedText(mAspectRatioCombo)));
}

void CQuilloVideoController::EnterAspectRatioByEditing() {
    if (UControlUtils::HasWindow(mAspectRatioCombo) && mAspectRatio)
        EnterRatio(GetAspectRatio(UControlUtils::GetText(mAspectRatioCombo)));
}

void CQuilloVideoController::ResetAspectRatio() {
    if (mAspectRatio)
        EnterRatio(mAspectRatio->GetOriginal());
}

void CQuilloVideoController::EnterAudio() {
    if (!UControlUtils::HasWindow(mAudioCombo) || !mInput || !UControlUtils::HasSelection(mAudioCombo))
        return;
    int index = GetAudio(UControlUtils::GetSelectedText(mAudioCombo));
    if (index >= 0 && mInput->SetSelectAudio(static_cast<unsigned char>(index)))
        RerunFormatDecision();
    else
        ReflectAudio();
}

void CQuilloVideoController::EnterEnableSubtitle() {
    if (!UControlUtils::HasWindow(mShowSubtitleCheck) || !mInput)
        return;
    // A subtitle change does not go through the format decision, but a movie already converted
    // lacks it, so the converted status is withdrawn.
    if (mInput->SetShowSubtitle(UWindowsUtils::GetCheck(mShowSubtitleCheck)))
        ForgetConversion();
    else
        ReflectEnableSubtitle();
}

void CQuilloVideoController::EnterSubtitle() {
    if (!UControlUtils::HasWindow(mSubtitleCombo) || !mInput || !UControlUtils::HasSelection(mSubtitleCombo))
        return;
    int index = GetSubtitle(UControlUtils::GetSelectedText(mSubtitleCombo));
    // A negative index has to stop before the cast to unsigned char, which would turn -1 into 255.
    if (index < 0 || !mInput->SetSelectSubtitle(static_cast<unsigned char>(index)))
        ReflectSubtitle();
    else
        ForgetConversion();
}

// An unchanged name is caught before SetFilePath runs: for the path D:\Out\Trip the field shows
// Trip, and committing Trip leaves the path whole.
void CQuilloVideoController::EnterFileName() {
    if (!UControlUtils::HasWindow(mFileNameField) || !mFile)
        return;
    CString text = UControlUtils::GetText(mFileNameField);
    // The field shows the name without its folder: committing it unchanged
    // must not drop the folder of a path that has one.
    if (text == mFile->GetFileNameOnly() || !mFile->SetFilePath(text))
        ReflectFileName();
    else
        ForgetConversion();
}

void CQuilloVideoController::ForgetConversion() {
    // The movie converted before is not the one the item would now write.
    if (mInput && mInput->GetStatus() == kStatusConverted)
        mInput->SetStatus(kStatusReady);
}

const char* CQuilloVideoController::GetText() {
    if (!mFile)
        return UStringBuffer::Reserve(1);
    CString text;
    text.Format("Save to %s.", static_cast<const char*>(mFile->GetFileNameOnly()));
    // The local CString is gone on return, so the caller gets text held by UStringBuffer and not a
    // pointer into the local.
    return UStringBuffer::Text(text);
}
