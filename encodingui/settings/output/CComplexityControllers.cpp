/*
 * Shows the mode and complexity of a video or audio track in two combos and writes the user's
 * selection back to the track. Both controllers are thin shells over the helpers in the unnamed
 * namespace, which work on tables where the position of a text is the number the track stores.
 * Refresh fills the combos and then selects the stored values. An Enter method turns the selected
 * text back into a number and offers it to the track, and selects the stored value again if the
 * track returns false. Change notices from the bound track come in through Respond and update only
 * the combo concerned.
 */
#include "encodingui/settings/output/CComplexityControllers.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "mediadata/CVideoOutput2.h"

#include <cstring>

namespace {

// The index is the mode number: Normal is 0, Smooth 1, Sharp 2 and Slide Show 3. The order has to
// agree with CVideoOutput2::EVideoMode, because EnterMode casts the index straight to that type.
// Sorting the table for display would change what is stored.
const char* const kVideoModes[] = {
    CVideoComplexityController::kModeNormalText, CVideoComplexityController::KModeSmoothText,
    CVideoComplexityController::KModeSharpText, CVideoComplexityController::KModeSlideShowText};
// Music is 0 and Voice is 1. As with the video modes, the position is cast to the track's
// enumeration.
const char* const kAudioModes[] = {CAudioComplexityController::kModeMusicText,
                                   CAudioComplexityController::KModeVoiceText};
// Low is 0, Medium 1 and High 2, for video and audio tracks alike.
const char* const kComplexities[] = {CVideoComplexityController::kComplexityLowText,
                                     CVideoComplexityController::kComplexityMediumText,
                                     CVideoComplexityController::kComplexityHighText};

// The array is taken by reference so that N is its real length. A value outside the table gives an
// empty text instead of a read past the end: with three texts, 2 gives the last one, while 3 and
// -1 give an empty text.
template <size_t N> const char* TextOf(const char* const (&texts)[N], LONG value) {
    return value >= 0 && value < static_cast<LONG>(N) ? texts[value] : "";
}

// The reverse of TextOf. The comparison is exact and case-sensitive, so in the video table "Sharp"
// gives 2, but "sharp" gives 0. Null, empty and unknown texts also end up as 0, so callers can't
// tell them from the first entry.
template <size_t N> LONG ValueOf(const char* const (&texts)[N], const char* text) {
    // The null test sits in the loop condition, so strcmp is never reached without a text.
    for (size_t i = 0; text && i < N; ++i)
        if (strcmp(texts[i], text) == 0)
            return static_cast<LONG>(i);
    return 0;
}

template <size_t N> void Populate(CComboBox* combo, const char* const (&texts)[N]) {
    if (!UControlUtils::HasWindow(combo))
        return;
    // Emptying the combo first lets Refresh run repeatedly without doubling the items. It also
    // drops the selection, so a Reflect call has to follow.
    UControlUtils::ResetContent(combo);
    for (const char* text : texts)
        UControlUtils::AddItem(combo, text);
}

const char* Summary(const char* mode, const char* complexity) {
    CString text;
    text.Format("%s %s", mode, complexity);
    // The local string is destroyed on return, so a pointer into it would dangle.
    // UStringBuffer::Text supplies the pointer that is handed out.
    return UStringBuffer::Text(text);
}

// The complexity belongs to every track output: both controllers show and take it alike.
void ShowComplexity(CPersistObject* object, CComboBox* combo) {
    // The cast makes no check at run time, so the object must be a track output or null. A null
    // object stays null and is caught by the next test.
    CTrackOutput* track = static_cast<CTrackOutput*>(object);
    if (track && UControlUtils::HasWindow(combo))
        UControlUtils::SelectExact(combo,
                                   CVideoComplexityController::GetComplexityText(track->GetComplexity()));
}

void TakeComplexity(CPersistObject* object, CComboBox* combo) {
    CTrackOutput* track = static_cast<CTrackOutput*>(object);
    if (!track || !UControlUtils::HasWindow(combo))
        return;
    // After a false result the combo still shows the user's pick, so the stored complexity is
    // selected again to keep the display and the track in step.
    if (!track->SetComplexity(
            CVideoComplexityController::GetComplexity(UControlUtils::GetSelectedText(combo))))
        ShowComplexity(object, combo);
}

template <class Controller> void RefreshCombos(Controller& controller) {
    // Each combo is filled before its value is selected, because filling it throws the selection
    // away.
    controller.PopulateModeCombo();
    controller.ReflectMode();
    controller.PopulateComplexityCombo();
    controller.ReflectComplexity();
}

// Answers the track's own change notices; false for any other.
template <class Controller>
bool RespondToTrack(Controller& controller, LONG code, CBroadcaster* sender, LONG modeChanged) {
    // Without the null test, a null sender would match a controller that has no object bound.
    if (!sender || sender != controller.GetObjectA())
        return false;
    // The mode code is a parameter because video and audio tracks announce a mode change under
    // different codes. The complexity code comes from their common base and is the same for both.
    if (code == modeChanged) {
        controller.ReflectMode();
        return true;
    }
    if (code == CTrackOutput::kTrackOutputComplexityChanged) {
        controller.ReflectComplexity();
        return true;
    }
    // False tells the calling Respond to pass the notice on to the base class.
    return false;
}

} // namespace

CVideoComplexityController::CVideoComplexityController() : mModeCombo(nullptr), mComplexityCombo(nullptr) {
    SetExpectedType(CVideoOutput2::kVideoOutputType);
}

CVideoComplexityController::~CVideoComplexityController() {}

// Only stores the pointers and fills nothing, so a Refresh is needed before the combos show
// anything. The combos must stay alive as long as the controller can use them, or be replaced
// here.
void CVideoComplexityController::SetControls(CComboBox* modeCombo, CComboBox* complexityCombo) {
    mModeCombo = modeCombo;
    mComplexityCombo = complexityCombo;
}

const char* CVideoComplexityController::GetModeText(LONG mode) { return TextOf(kVideoModes, mode); }

LONG CVideoComplexityController::GetMode(const char* text) { return ValueOf(kVideoModes, text); }

const char* CVideoComplexityController::GetComplexityText(LONG complexity) {
    return TextOf(kComplexities, complexity);
}

LONG CVideoComplexityController::GetComplexity(const char* text) { return ValueOf(kComplexities, text); }

void CVideoComplexityController::PopulateModeCombo() { Populate(mModeCombo, kVideoModes); }

void CVideoComplexityController::PopulateComplexityCombo() { Populate(mComplexityCombo, kComplexities); }

void CVideoComplexityController::ReflectMode() {
    CVideoOutput2* track = static_cast<CVideoOutput2*>(GetObjectA());
    if (track && UControlUtils::HasWindow(mModeCombo))
        UControlUtils::SelectExact(mModeCombo, GetModeText(track->GetVideoMode()));
}

void CVideoComplexityController::ReflectComplexity() { ShowComplexity(GetObjectA(), mComplexityCombo); }

void CVideoComplexityController::EnterMode() {
    CVideoOutput2* track = static_cast<CVideoOutput2*>(GetObjectA());
    // Without a track or a combo window there is no selection to read, and going on would store
    // mode 0 in place of the real one.
    if (!track || !UControlUtils::HasWindow(mModeCombo))
        return;
    // GetMode returns a value from 0 to 3, so the cast below can't produce a number that lacks a
    // text in the table.
    LONG mode = GetMode(UControlUtils::GetSelectedText(mModeCombo));
    if (!track->SetVideoMode(static_cast<CVideoOutput2::EVideoMode>(mode)))
        ReflectMode();
}

void CVideoComplexityController::EnterComplexity() { TakeComplexity(GetObjectA(), mComplexityCombo); }

void CVideoComplexityController::Refresh() { RefreshCombos(*this); }

const char* CVideoComplexityController::GetText() {
    CVideoOutput2* track = static_cast<CVideoOutput2*>(GetObjectA());
    // With no track bound, the base class supplies the text.
    if (!track)
        return CObjectController2::GetText();
    // Mode 2 with complexity 0 gives "Sharp Low". A number outside its table leaves its half of
    // the text empty.
    return Summary(GetModeText(track->GetVideoMode()), GetComplexityText(track->GetComplexity()));
}

bool CVideoComplexityController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The base class is asked only when the helper has not handled the notice, so a mode or
    // complexity change of the bound track stops here.
    return RespondToTrack(*this, code, sender, CVideoOutput2::kVideoOutputVideoModeChanged) ||
           CObjectController2::Respond(code, sender, p1, p2);
}

CAudioComplexityController::CAudioComplexityController() : mModeCombo(nullptr), mComplexityCombo(nullptr) {
    // This type and the casts to CAudioOutput2 below belong together and have to change together.
    SetExpectedType(CAudioOutput2::kAudioOutputType);
}

CAudioComplexityController::~CAudioComplexityController() {}

void CAudioComplexityController::SetControls(CComboBox* modeCombo, CComboBox* complexityCombo) {
    mModeCombo = modeCombo;
    mComplexityCombo = complexityCombo;
}

const char* CAudioComplexityController::GetModeText(LONG mode) { return TextOf(kAudioModes, mode); }

LONG CAudioComplexityController::GetMode(const char* text) { return ValueOf(kAudioModes, text); }

void CAudioComplexityController::PopulateModeCombo() { Populate(mModeCombo, kAudioModes); }

// Uses the same table as the video controller, so an added complexity level appears in both.
void CAudioComplexityController::PopulateComplexityCombo() { Populate(mComplexityCombo, kComplexities); }

void CAudioComplexityController::ReflectMode() {
    CAudioOutput2* track = static_cast<CAudioOutput2*>(GetObjectA());
    if (track && UControlUtils::HasWindow(mModeCombo))
        UControlUtils::SelectExact(mModeCombo, GetModeText(track->GetAudioMode()));
}

void CAudioComplexityController::ReflectComplexity() { ShowComplexity(GetObjectA(), mComplexityCombo); }

void CAudioComplexityController::EnterMode() {
    CAudioOutput2* track = static_cast<CAudioOutput2*>(GetObjectA());
    if (!track || !UControlUtils::HasWindow(mModeCombo))
        return;
    // A text that is not in the table gives 0, which is Music.
    LONG mode = GetMode(UControlUtils::GetSelectedText(mModeCombo));
    if (!track->SetAudioMode(static_cast<CAudioOutput2::EAudioMode>(mode)))
        ReflectMode();
}

void CAudioComplexityController::EnterComplexity() { TakeComplexity(GetObjectA(), mComplexityCombo); }

void CAudioComplexityController::Refresh() { RefreshCombos(*this); }

const char* CAudioComplexityController::GetText() {
    CAudioOutput2* track = static_cast<CAudioOutput2*>(GetObjectA());
    if (!track)
        return CObjectController2::GetText();
    // Mode 1 with complexity 2 gives "Voice High".
    return Summary(GetModeText(track->GetAudioMode()), GetComplexityText(track->GetComplexity()));
}

bool CAudioComplexityController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    return RespondToTrack(*this, code, sender, CAudioOutput2::kAudioOutputAudioModeChanged) ||
           CObjectController2::Respond(code, sender, p1, p2);
}
