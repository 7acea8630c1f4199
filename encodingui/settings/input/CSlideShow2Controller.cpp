/*
 * Keeps the controls for slide timing and picture shape in step with the bound slide show or
 * slide. Populate methods fill the lists, Reflect methods write the model's value into a control,
 * and Enter methods read a control and store the result in the model. When a setter returns false,
 * Enter calls Reflect, which puts the stored value back on screen. Model changes come in through
 * Respond and typed text through ListenToMessage.
 */
#include "encodingui/settings/input/CSlideShow2Controller.h"

#include "encodingui/settings/output/UControlUtils.h"
#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CSlideInfo2.h"
#include "mediadata/CSlideShow2.h"
#include "mfcutils/app/UWindowsUtils.h"

#include <cstdlib>

namespace {

// A text's place is its duration type, and GetDurationType turns the text back into that number,
// so the texts must differ and keep this order.
const char* const kDurationTypeTexts[] = {"Adjust automatically according to the audio",
                                          "Specify for all slides", "Specify for each slide"};
// The first two have to be the same expressions as in GetAspectRatioText, which compares doubles
// with ==.
const double kAspectRatios[] = {4.0 / 3.0, 16.0 / 9.0, 2.11, 2.35};

// "%f" writes six decimals, so 2.5 is shown as "2.500000".
CString Seconds(double seconds) {
    CString text;
    text.Format("%f", seconds);
    return text;
}

// static_cast checks nothing, so both casts rest on the type the constructors pass to
// SetExpectedType. A null object stays null, which the callers test for.
CSlideShow2* AsShow(CPersistObject* object) { return static_cast<CSlideShow2*>(object); }
CSlideInfo2* AsSlide(CPersistObject* object) { return static_cast<CSlideInfo2*>(object); }

} // namespace

CSlideShow2Controller::CSlideShow2Controller()
    : mDurationTypeCombo(nullptr), mDurationCombo(nullptr), mSecondsLabel(nullptr) {
    SetExpectedType(CSlideShow2::kSlideShowType);
}

CSlideShow2Controller::~CSlideShow2Controller() {
    UControlUtils::FollowEntry(this, mDurationCombo, static_cast<CEntryCombo*>(nullptr));
}

// The range test keeps an unknown type from indexing past the table.
const char* CSlideShow2Controller::GetDurationTypeText(LONG type) {
    return type >= 0 && type < 3 ? kDurationTypeTexts[type] : "";
}

LONG CSlideShow2Controller::GetDurationType(CComboBox* combo) {
    if (!UControlUtils::HasWindow(combo))
        return kSlideDurationSame;
    // Matching by text rather than list position keeps the result right even if the combo sorts
    // its items: "Specify for each slide" gives 2.
    CString text = UControlUtils::GetSelectedText(combo);
    for (LONG type = 0; type < 3; ++type)
        if (text == kDurationTypeTexts[type])
            return type;
    return kSlideDurationSame;
}

void CSlideShow2Controller::SetControls(CComboBox* durationTypeCombo, CEntryCombo* durationCombo) {
    mDurationTypeCombo = durationTypeCombo;
    // FollowEntry also takes care of mDurationCombo itself, since the controller must listen to
    // this combo. The type combo needs only its pointer.
    UControlUtils::FollowEntry(this, mDurationCombo, durationCombo);
}

bool CSlideShow2Controller::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted && UControlUtils::IsSender(p, mDurationCombo)) {
        EnterDurationByEditing();
        return true;
    }
    // The death message is not used up here: it goes on to the base whether or not the sender was
    // the combo.
    if (message == kMessageBroadcasterDied)
        UControlUtils::ForgetEntry(p, mDurationCombo);
    return CObjectController2::ListenToMessage(message, p, q);
}

void CSlideShow2Controller::PopulateDurationTypeCombo() {
    if (!UControlUtils::HasWindow(mDurationTypeCombo))
        return;
    // Emptying the list first keeps a repeated Refresh from doubling the items.
    UControlUtils::ResetContent(mDurationTypeCombo);
    for (const char* text : kDurationTypeTexts)
        UControlUtils::AddItem(mDurationTypeCombo, text);
}

void CSlideShow2Controller::PopulateDurationCombo() {
    if (!UControlUtils::HasWindow(mDurationCombo))
        return;
    UControlUtils::ResetContent(mDurationCombo);
    // These are only suggestions; other durations can be typed.
    for (const char* text : {"1", "2", "3", "4", "5"})
        UControlUtils::AddItem(mDurationCombo, text);
}

void CSlideShow2Controller::ReflectDurationType() {
    CSlideShow2* show = AsShow(GetObjectA());
    if (!show)
        return;
    if (UControlUtils::HasWindow(mDurationTypeCombo))
        UControlUtils::SelectOrShow(mDurationTypeCombo, GetDurationTypeText(show->GetDurationType()));
    // A common duration applies only to this type, so the combo and its label are hidden for types
    // 0 and 2.
    bool same = show->GetDurationType() == kSlideDurationSame;
    UWindowsUtils::ShowWindow(mDurationCombo, same);
    UWindowsUtils::ShowWindow(mSecondsLabel, same);
}

void CSlideShow2Controller::ReflectDuration() {
    CSlideShow2* show = AsShow(GetObjectA());
    if (show)
        UControlUtils::SetText(mDurationCombo, Seconds(show->GetSlideDuration()));
}

void CSlideShow2Controller::EnterDurationType() {
    CSlideShow2* show = AsShow(GetObjectA());
    if (show && !show->SetDurationType(static_cast<ESlideDuration>(GetDurationType(mDurationTypeCombo))))
        ReflectDurationType();
}

// While a selection change is being handled, the edit box of a combo still holds the old text, so
// the chosen item is read from the list.
void CSlideShow2Controller::EnterDuration() {
    CSlideShow2* show = AsShow(GetObjectA());
    if (show && UControlUtils::HasWindow(mDurationCombo) &&
        !show->SetSlideDuration(atof(UControlUtils::GetSelectedText(mDurationCombo))))
        ReflectDuration();
}

// Typed text need not be in the list, so the edit text is read here. atof gives 0 for text such as
// "abc", and SetSlideDuration decides whether to take it.
void CSlideShow2Controller::EnterDurationByEditing() {
    CSlideShow2* show = AsShow(GetObjectA());
    if (show && UControlUtils::HasWindow(mDurationCombo) &&
        !show->SetSlideDuration(atof(UControlUtils::GetText(mDurationCombo))))
        ReflectDuration();
}

// Each list is filled before its value is shown, because emptying a combo also clears its
// selection and edit text.
void CSlideShow2Controller::Refresh() {
    PopulateDurationTypeCombo();
    ReflectDurationType();
    PopulateDurationCombo();
    ReflectDuration();
}

bool CSlideShow2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // With nothing bound GetObjectA is null, and without the first test a null sender would match
    // it.
    if (sender && sender == GetObjectA()) {
        if (code == CSlideShow2::kSlideShowDurationTypeChanged) {
            ReflectDurationType();
            return true;
        }
        if (code == CSlideShow2::kSlideShowSlideDurationChanged) {
            ReflectDuration();
            return true;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

CSlideInfo2Controller::CSlideInfo2Controller()
    : mAspectRatio(nullptr), mFilePathLabel(nullptr), mAspectCombo(nullptr), mDurationField(nullptr),
      mDurationLabel(nullptr), mSecondsLabel(nullptr) {
    SetExpectedType(CSlideInfo2::kSlideInfoType);
}

// The aspect ratio belongs to the slide, which can live longer than this controller, so listening
// to it has to end here.
CSlideInfo2Controller::~CSlideInfo2Controller() {
    SetAspectRatio(nullptr);
    SetControls(nullptr, nullptr, nullptr);
}

CString CSlideInfo2Controller::GetAspectRatioText(double ratio) {
    // Only an exact match gets a name: 4.0 / 3.0 gives "4 x 3 - TV", but 1.3333 gives "1.33".
    if (ratio == 4.0 / 3.0)
        return "4 x 3 - TV";
    if (ratio == 16.0 / 9.0)
        return "16 x 9 - Wide";
    CString text;
    text.Format("%.2f", ratio);
    return text;
}

double CSlideInfo2Controller::GetAspectRatio(const char* text) {
    CString wanted = text ? text : "";
    // The listed texts must be tried before atof, which would read "16 x 9 - Wide" as 16. An
    // unlisted "1.85" falls through and gives 1.85.
    for (double ratio : kAspectRatios)
        if (wanted == GetAspectRatioText(ratio))
            return ratio;
    return atof(wanted);
}

void CSlideInfo2Controller::SetObjectSelf(CPersistObject* object) {
    // The base goes first, and the slide is then read back from it, so the aspect ratio followed
    // is that of the object really bound.
    CObjectController2::SetObjectSelf(object);
    CSlideInfo2* slide = AsSlide(GetObjectA());
    SetAspectRatio(slide ? &slide->GetAspectRatio() : nullptr);
}

void CSlideInfo2Controller::SetAspectRatio(CAspectRatioInfo2* aspectRatio) {
    // Setting the same ratio again must not add this controller as a listener twice.
    if (aspectRatio == mAspectRatio)
        return;
    if (mAspectRatio)
        mAspectRatio->RemoveListener(this);
    mAspectRatio = aspectRatio;
    if (mAspectRatio)
        mAspectRatio->AddListener(this);
}

void CSlideInfo2Controller::SetControls(CStatic* filePathLabel, CEntryCombo* aspectCombo,
                                        CEntryField* durationField) {
    mFilePathLabel = filePathLabel;
    UControlUtils::FollowEntry(this, mAspectCombo, aspectCombo);
    UControlUtils::FollowEntry(this, mDurationField, durationField);
}

void CSlideInfo2Controller::SetStatics(CStatic* durationLabel, CStatic* secondsLabel) {
    mDurationLabel = durationLabel;
    mSecondsLabel = secondsLabel;
}

bool CSlideInfo2Controller::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted) {
        if (UControlUtils::IsSender(p, mAspectCombo)) {
            EnterAspectRatioByEditing();
            return true;
        }
        if (UControlUtils::IsSender(p, mDurationField)) {
            EnterDuration();
            return true;
        }
    }
    // Both pointers are offered because the sender may be either control.
    if (message == kMessageBroadcasterDied) {
        UControlUtils::ForgetEntry(p, mAspectCombo);
        UControlUtils::ForgetEntry(p, mDurationField);
    }
    return CObjectController2::ListenToMessage(message, p, q);
}

void CSlideInfo2Controller::PopulateAspectRatioCombo() {
    if (!UControlUtils::HasWindow(mAspectCombo))
        return;
    UControlUtils::ResetContent(mAspectCombo);
    for (double ratio : kAspectRatios)
        UControlUtils::AddItem(mAspectCombo, GetAspectRatioText(ratio));
}

void CSlideInfo2Controller::ReflectAspectRatio() {
    // The ratio and the slide are both required, so a ratio set without a bound slide is not
    // shown.
    if (mAspectRatio && GetObjectA() && UControlUtils::HasWindow(mAspectCombo))
        UControlUtils::SelectOrShow(mAspectCombo, GetAspectRatioText(mAspectRatio->GetInput()));
}

void CSlideInfo2Controller::ReflectDuration() {
    CSlideInfo2* slide = AsSlide(GetObjectA());
    if (slide)
        UControlUtils::SetText(mDurationField, Seconds(slide->GetDuration()));
}

void CSlideInfo2Controller::ReflectFilePath() {
    CSlideInfo2* slide = AsSlide(GetObjectA());
    if (slide)
        UControlUtils::SetText(mFilePathLabel, slide->GetImageFile().GetFilePath());
}

// Reads the list's selection, while EnterAspectRatioByEditing reads the edit text; both convert it
// with GetAspectRatio, so a typed "4 x 3 - TV" works as well.
void CSlideInfo2Controller::EnterAspectRatio() {
    if (mAspectRatio && GetObjectA() && UControlUtils::HasWindow(mAspectCombo) &&
        !mAspectRatio->SetInput(GetAspectRatio(UControlUtils::GetSelectedText(mAspectCombo))))
        ReflectAspectRatio();
}

void CSlideInfo2Controller::EnterAspectRatioByEditing() {
    if (mAspectRatio && GetObjectA() && UControlUtils::HasWindow(mAspectCombo) &&
        !mAspectRatio->SetInput(GetAspectRatio(UControlUtils::GetText(mAspectCombo))))
        ReflectAspectRatio();
}

// The field has no list, so this one method serves for its committed text.
void CSlideInfo2Controller::EnterDuration() {
    CSlideInfo2* slide = AsSlide(GetObjectA());
    if (slide && UControlUtils::HasWindow(mDurationField) &&
        !slide->SetDuration(atof(UControlUtils::GetText(mDurationField))))
        ReflectDuration();
}

void CSlideInfo2Controller::Refresh() {
    PopulateAspectRatioCombo();
    ReflectAspectRatio();
    ReflectDuration();
}

bool CSlideInfo2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The aspect ratio sends its own changes, apart from the slide's, which is why two senders are
    // compared here.
    if (sender && sender == mAspectRatio && code == CAspectRatioInfo2::kAspectRatioInputChanged) {
        ReflectAspectRatio();
        return true;
    }
    if (sender && sender == GetObjectA() && code == CSlideInfo2::kSlideInfoDurationChanged) {
        ReflectDuration();
        return true;
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}
