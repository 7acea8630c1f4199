/*
 * Keeps a version combo and a profile combo in step with a CWmOutput2, whose stored version number
 * and profile name are looked up in the shared list CWmProfilesInfo::sInfo. Populate and Reflect
 * methods carry data from the list and the output to the combos, Enter methods carry a selection
 * back, and change broadcasts return through Respond. Profiles belong to a version, so the version
 * is settled before the profile both when defaults are set and when the combos are refreshed.
 */
#include "encodingui/settings/output/CWmOutput2Controller.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "encodingui/settings/output/UListenerUtils.h"
#include "graphengine/codecs/CWmProfilesInfo.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CWmOutput2.h"

#include <cstdlib>

namespace {

// Multi-character literals pack four characters into one integer whose value is
// implementation-defined. The first is the type of object expected here, the other two are codes
// that Respond compares.
enum : LONG { kMediaOutputType = 'mdo2', kWantsVideoChanged = 'mdo3', kWantsAudioChanged = 'mdo4' };

} // namespace

CWmOutput2Controller::CWmOutput2Controller()
    : mOutput(nullptr), mVersionCombo(nullptr), mProfileCombo(nullptr) {
    // The static_casts of GetObjectA() to CMediaOutput2 have no check of their own and rely on
    // this type.
    SetExpectedType(kMediaOutputType);
}

CWmOutput2Controller::~CWmOutput2Controller() {
    // Virtual calls made from a destructor stop at this class, so an override of SetOutput in a
    // derived class is not reached from here.
    SetObject(nullptr, false);
    SetOutput(nullptr);
}

bool CWmOutput2Controller::ListenToMessage(LONG message, void* p, void* q) {
    // A dead output must not stay in mOutput, which other methods dereference after no more than a
    // null test. The message still goes on to the base class.
    if (message == kMessageBroadcasterDied)
        UListenerUtils::Forget(mOutput, p);
    return CObjectController2::ListenToMessage(message, p, q);
}

void CWmOutput2Controller::SetObjectSelf(CPersistObject* object) {
    // The base call comes first because GetObjectA() is read straight afterwards and has to give
    // the newly bound object.
    CObjectController2::SetObjectSelf(object);
    CMediaOutput2* output = static_cast<CMediaOutput2*>(GetObjectA());
    SetOutput(output ? &output->GetWmOutput() : nullptr);
}

void CWmOutput2Controller::SetOutput(CWmOutput2* output) { UListenerUtils::Relisten(this, mOutput, output); }

void CWmOutput2Controller::SetControls(CComboBox* versionCombo, CComboBox* profileCombo) {
    mVersionCombo = versionCombo;
    mProfileCombo = profileCombo;
}

bool CWmOutput2Controller::WantsVideo() {
    CMediaOutput2* output = static_cast<CMediaOutput2*>(GetObjectA());
    return output && output->GetWantsVideo();
}

bool CWmOutput2Controller::WantsAudio() {
    CMediaOutput2* output = static_cast<CMediaOutput2*>(GetObjectA());
    return output && output->GetWantsAudio();
}

// Null without a list or an output. SetDefault also takes a null from Find as the sign that the
// stored version has to be replaced.
CWmProfileVersion* CWmOutput2Controller::GetVersion() {
    if (!CWmProfilesInfo::sInfo || !mOutput)
        return nullptr;
    return CWmProfilesInfo::sInfo->Find(mOutput->GetVersion());
}

// Searches only within the stored version, so a name known to another version does not count.
CWmProfile2* CWmOutput2Controller::GetProfile() {
    CWmProfileVersion* version = GetVersion();
    return version && mOutput ? version->Find(mOutput->GetProfile()) : nullptr;
}

CString CWmOutput2Controller::GetVersionText(unsigned short version) {
    CString text;
    text.Format("%d", version);
    return text;
}

// atoi reads leading digits and gives 0 for text without any, so an empty selection becomes
// version 0. The cast keeps the low 16 bits: "65537" would become 1.
unsigned short CWmOutput2Controller::GetVersion(const char* text) {
    return text ? static_cast<unsigned short>(atoi(text)) : 0;
}

void CWmOutput2Controller::PopulateVersionCombo() {
    if (!UControlUtils::HasWindow(mVersionCombo) || !CWmProfilesInfo::sInfo)
        return;
    UControlUtils::ResetContent(mVersionCombo);
    for (int i = 0; i < CWmProfilesInfo::sInfo->GetVersionCount(); ++i)
        UControlUtils::AddItem(mVersionCombo,
                               GetVersionText(CWmProfilesInfo::sInfo->GetVersion(i)->GetVersion()));
}

void CWmOutput2Controller::PopulateProfileCombo() {
    CWmProfileVersion* version = GetVersion();
    if (!UControlUtils::HasWindow(mProfileCombo) || !version)
        return;
    UControlUtils::ResetContent(mProfileCombo);
    bool video = WantsVideo();
    for (int i = 0; i < version->GetProfileCount(); ++i) {
        CWmProfile2* profile = version->GetProfile(i);
        // Only profiles of the output's own kind are offered: with video wanted, an audio-only
        // profile has false against true and is left out.
        if (profile->GetHasVideo() == video)
            UControlUtils::AddItem(mProfileCombo, profile->GetName());
    }
}

void CWmOutput2Controller::ReflectVersion() {
    if (mOutput && UControlUtils::HasWindow(mVersionCombo))
        UControlUtils::SelectExactOrPrefix(mVersionCombo, GetVersionText(mOutput->GetVersion()));
    // Each version has its own profiles, so the list is rebuilt first. Clearing it also drops the
    // selection, which ReflectProfile then restores.
    PopulateProfileCombo();
    ReflectProfile();
}

void CWmOutput2Controller::ReflectProfile() {
    if (mOutput && UControlUtils::HasWindow(mProfileCombo))
        UControlUtils::SelectExactOrPrefix(mProfileCombo, mOutput->GetProfile());
}

void CWmOutput2Controller::EnterVersion() {
    if (!mOutput || !UControlUtils::HasWindow(mVersionCombo))
        return;
    // A false result means the output did not take the value, so the combo is set back to the
    // stored version. After an accepted change the profile follows through the broadcast handled
    // in Respond.
    if (!mOutput->SetVersion(GetVersion(UControlUtils::GetSelectedText(mVersionCombo))))
        ReflectVersion();
}

void CWmOutput2Controller::EnterProfile() {
    if (!mOutput || !UControlUtils::HasWindow(mProfileCombo))
        return;
    if (!mOutput->SetProfile(UControlUtils::GetSelectedText(mProfileCombo)))
        ReflectProfile();
}

void CWmOutput2Controller::SetDefault() {
    // A version found in the list is kept; otherwise the first entry replaces it, with the count
    // tested before index 0 is read.
    if (mOutput && CWmProfilesInfo::sInfo && !GetVersion() && CWmProfilesInfo::sInfo->GetVersionCount() > 0)
        mOutput->SetVersion(CWmProfilesInfo::sInfo->GetVersion(0)->GetVersion());
    SetDefaultProfile();
}

void CWmOutput2Controller::SetDefaultProfile() {
    CWmProfileVersion* version = GetVersion();
    if (!mOutput || !version)
        return;
    // A profile of the other kind is no profile for this output.
    CWmProfile2* current = GetProfile();
    if (current && current->GetHasVideo() == WantsVideo())
        return;
    // FindFirst gets the opposite flag: an output that wants video passes false. If nothing fits,
    // the stored profile name stays.
    CWmProfile2* first = version->FindFirst(!WantsVideo());
    if (first)
        mOutput->SetProfile(first->GetName());
}

void CWmOutput2Controller::Refresh() {
    // The versions must be in the combo before ReflectVersion can select one of them.
    PopulateVersionCombo();
    ReflectVersion();
    PopulateProfileCombo();
    ReflectProfile();
}

const char* CWmOutput2Controller::GetText() {
    if (!GetObjectA() || !mOutput)
        return CObjectController2::GetText();
    return UStringBuffer::Text(mOutput->GetProfile());
}

bool CWmOutput2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA() && (code == kWantsVideoChanged || code == kWantsAudioChanged)) {
        // The stored profile may now be of the wrong kind, so a fitting one is chosen before the
        // combos are refilled.
        SetDefault();
        Refresh();
        return true;
    }
    if (sender && sender == static_cast<CBroadcaster*>(mOutput)) {
        if (code == CWmOutput2::kWmOutputVersionChanged) {
            // The old profile name may not exist in the new version, so the profile is settled
            // before ReflectVersion shows it.
            SetDefaultProfile();
            ReflectVersion();
            return true;
        }
        if (code == CWmOutput2::kWmOutputProfileChanged) {
            ReflectProfile();
            return true;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}
