/*
 * Keeps the RealMedia profile of a media output and the combo box that shows it in step. The
 * controller listens to two objects: the media output, which says whether video is wanted, and its
 * Real output, which stores the profile name. A change in what is wanted first corrects the stored
 * profile and then rebuilds the list, while a profile change only moves the selection. Without a
 * CRealSystem the list and the default are left alone.
 */
#include "encodingui/settings/output/CRealProfileOutputController.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "encodingui/settings/output/UListenerUtils.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CWmOutput2.h"
#include "platform/standins/CRealSystem.h"

namespace {

// The codes are multi-character constants compared as plain numbers, so they must match the media
// output's own values exactly.
enum : LONG { kMediaOutputType = 'mdo2', kWantsVideoChanged = 'mdo3', kWantsAudioChanged = 'mdo4' };

} // namespace

CRealProfileOutputController::CRealProfileOutputController() : mOutput(nullptr), mProfileCombo(nullptr) {
    // The static_casts of GetObjectA to CMediaOutput2 in this class rely on this expected type.
    SetExpectedType(kMediaOutputType);
}

CRealProfileOutputController::~CRealProfileOutputController() {
    // Both objects are released here because, once the base destructor runs, virtual calls no
    // longer reach this class's overrides.
    SetObject(nullptr, false);
    SetOutput(nullptr);
}

bool CRealProfileOutputController::ListenToMessage(LONG message, void* p, void* q) {
    // The base class does not know mOutput, which is this class's own second object, so its death
    // is handled here. The message still goes on to the base for the main object.
    if (message == kMessageBroadcasterDied)
        UListenerUtils::Forget(mOutput, p);
    return CObjectController2::ListenToMessage(message, p, q);
}

void CRealProfileOutputController::SetObjectSelf(CPersistObject* object) {
    CObjectController2::SetObjectSelf(object);
    // The base has to take the new object first, since GetObjectA is read back here. A null object
    // also clears mOutput.
    CMediaOutput2* output = static_cast<CMediaOutput2*>(GetObjectA());
    SetOutput(output ? &output->GetRealOutput() : nullptr);
}

void CRealProfileOutputController::SetOutput(CRealOutput* output) {
    // The listening and the pointer change together here; assigning mOutput directly would leave
    // the controller registered with the old output.
    UListenerUtils::Relisten(this, mOutput, output);
}

void CRealProfileOutputController::SetControls(CComboBox* profileCombo) { mProfileCombo = profileCombo; }

bool CRealProfileOutputController::WantsVideo() {
    CMediaOutput2* output = static_cast<CMediaOutput2*>(GetObjectA());
    return output && output->GetWantsVideo();
}

bool CRealProfileOutputController::WantsAudio() {
    CMediaOutput2* output = static_cast<CMediaOutput2*>(GetObjectA());
    return output && output->GetWantsAudio();
}

CRealProfile* CRealProfileOutputController::GetProfile() {
    if (!CRealSystem::sSystem || !mOutput)
        return nullptr;
    return CRealSystem::sSystem->FindProfile(mOutput->GetProfile());
}

void CRealProfileOutputController::PopulateProfileCombo() {
    if (!UControlUtils::HasWindow(mProfileCombo) || !CRealSystem::sSystem)
        return;
    UControlUtils::ResetContent(mProfileCombo);
    bool video = WantsVideo();
    for (int i = 0; i < CRealSystem::sSystem->GetProfileCount(); ++i) {
        CRealProfile* profile = CRealSystem::sSystem->GetProfile(i);
        // Only profiles of the wanted kind are listed: an output with video gets no audio-only
        // profile, and the reverse. Without an object WantsVideo is false, so the audio-only ones
        // appear.
        if (profile && profile->GetHasVideo() == video)
            UControlUtils::AddItem(mProfileCombo, profile->GetName());
    }
}

void CRealProfileOutputController::ReflectProfile() {
    if (mOutput && UControlUtils::HasWindow(mProfileCombo))
        UControlUtils::SelectExactOrPrefix(mProfileCombo, mOutput->GetProfile());
}

void CRealProfileOutputController::EnterProfile() {
    if (!mOutput || !UControlUtils::HasWindow(mProfileCombo))
        return;
    // When the output refuses the name, the combo box goes back to the stored profile.
    if (!mOutput->SetProfile(UControlUtils::GetSelectedText(mProfileCombo)))
        ReflectProfile();
}

void CRealProfileOutputController::SetDefault() { SetDefaultProfile(); }

void CRealProfileOutputController::SetDefaultProfile() {
    if (!mOutput || !CRealSystem::sSystem)
        return;
    // A profile of the other kind is no profile for this output.
    CRealProfile* current = GetProfile();
    if (current && current->GetHasVideo() == WantsVideo())
        return;
    // The argument is the negated wish for video. If an output with a video profile turns
    // audio-only, the check above fails, FindFirst gets true, and the name of the profile found
    // replaces the old one. If none is found, the old name stays.
    CRealProfile* first = CRealSystem::sSystem->FindFirst(!WantsVideo());
    if (first)
        mOutput->SetProfile(first->GetName());
}

void CRealProfileOutputController::Refresh() {
    // Filling the list clears the selection, so the profile must be reflected afterwards.
    PopulateProfileCombo();
    ReflectProfile();
}

const char* CRealProfileOutputController::GetText() {
    if (!GetObjectA() || !mOutput)
        return CObjectController2::GetText();
    return UStringBuffer::Text(mOutput->GetProfile());
}

bool CRealProfileOutputController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The null test matters because GetObjectA can be null too, and a null sender would then match
    // it. SetDefault runs before Refresh so that the rebuilt list contains the profile to be
    // selected.
    if (sender && sender == GetObjectA() && (code == kWantsVideoChanged || code == kWantsAudioChanged)) {
        SetDefault();
        Refresh();
        return true;
    }
    if (sender && sender == static_cast<CBroadcaster*>(mOutput) &&
        code == CRealOutput::kRealOutputProfileChanged) {
        ReflectProfile();
        return true;
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}
