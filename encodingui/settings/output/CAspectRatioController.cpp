/*
 * Keeps two ratio combos and a scaling combo in step with a CAspectRatioInfo2. User input comes in
 * through the Enter methods, which turn combo text into a value and call a setter; if the setter
 * returns false, the matching Reflect method puts the combo back. Changes in the model arrive as
 * broadcasts in Respond, which redraws. The two ratios together decide which scaling labels apply,
 * so reflecting either one also refills the scaling combo. Labels double as keys, since text is
 * compared with them to get values back.
 */
#include "encodingui/settings/output/CAspectRatioController.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "mediadata/CAspectRatioInfo2.h"

#include <cstdlib>
#include <cstring>

namespace {

struct SRatioText {
    double ratio;
    const char* text;
};

// Read in both directions and also used to fill the ratio combos in this order, so one new row is
// offered, shown and parsed alike.
const SRatioText kRatioTexts[] = {{4.0 / 3.0, CAspectRatioController::k4x3Text},
                                  {16.0 / 9.0, CAspectRatioController::k16x9Text},
                                  {2.11, CAspectRatioController::k211Text},
                                  {2.35, CAspectRatioController::k235Text}};

// The cast is unchecked and relies on the expected type set in the constructor. Null stays null,
// which the callers test for.
CAspectRatioInfo2* AsInfo(CPersistObject* object) { return static_cast<CAspectRatioInfo2*>(object); }

} // namespace

CAspectRatioController::CAspectRatioController()
    : mInputCombo(nullptr), mOutputCombo(nullptr), mScalingCombo(nullptr) {
    SetExpectedType(CAspectRatioInfo2::kAspectRatioType);
}

CAspectRatioController::~CAspectRatioController() { SetControls(nullptr, nullptr, nullptr); }

void CAspectRatioController::SetControls(CEntryCombo* inputCombo, CEntryCombo* outputCombo,
                                         CComboBox* scalingCombo) {
    // Nothing else here stores the new entry combo, so FollowEntry has to update the member as
    // well as the listening.
    UControlUtils::FollowEntry(this, mInputCombo, inputCombo);
    UControlUtils::FollowEntry(this, mOutputCombo, outputCombo);
    mScalingCombo = scalingCombo;
}

bool CAspectRatioController::ListenToMessage(LONG message, void* p, void* q) {
    // Typed ratios arrive as commit messages, while picks from the list come in through EnterInput
    // and EnterOutput.
    if (message == CEntryField::kEntryCommitted) {
        if (UControlUtils::IsSender(p, mInputCombo)) {
            EnterInputByEditing();
            return true;
        }
        if (UControlUtils::IsSender(p, mOutputCombo)) {
            EnterOutputByEditing();
            return true;
        }
    }
    // Drops the pointer to a combo that has died, so that the SetControls call in the destructor
    // does not reach it. The message still goes on to the base class.
    if (message == kMessageBroadcasterDied) {
        UControlUtils::ForgetEntry(p, mInputCombo);
        UControlUtils::ForgetEntry(p, mOutputCombo);
    }
    return CObjectController2::ListenToMessage(message, p, q);
}

CString CAspectRatioController::GetAspectRatioText(double ratio) {
    // The comparison is exact: 4.0 / 3.0 gives "4 x 3 - TV", but 1.3333 misses the table and
    // becomes "1.33".
    for (const SRatioText& entry : kRatioTexts)
        if (entry.ratio == ratio)
            return entry.text;
    CString text;
    text.Format("%.2f", ratio);
    return text;
}

const char* CAspectRatioController::GetScalingText(LONG scaling) {
    CAspectRatioInfo2* info = AsInfo(GetObjectA());
    // Input 16:9 (about 1.78) with output 4:3 (about 1.33) is narrower and gives Letterbox and Pan
    // & Scan; the reverse gives Pillarbox and Tilt & Scan. Equal ratios or a missing object count
    // as not narrower.
    bool narrower = info && info->GetOutput() < info->GetInput();
    switch (scaling) {
    case CAspectRatioInfo2::kStretch:
        return kScaleToFitText;
    case CAspectRatioInfo2::kPanAndScan:
        return narrower ? kPanScanText : kTiltScanText;
    case CAspectRatioInfo2::kLetterbox:
        return narrower ? kLetterBoxText : kPillarBoxText;
    default:
        return "";
    }
}

double CAspectRatioController::ParseRatio(const char* text) {
    if (!text)
        return 0;
    // Labels must be tried before atof, which would read "16 x 9 - Wide" as 16. Other text gives
    // its leading number, so "1.85" gives 1.85, and text without one gives 0.
    for (const SRatioText& entry : kRatioTexts)
        if (strcmp(entry.text, text) == 0)
            return entry.ratio;
    return atof(text);
}

void CAspectRatioController::PopulateAspectRatioCombo(CComboBox* combo) {
    if (!UControlUtils::HasWindow(combo))
        return;
    UControlUtils::ResetContent(combo);
    for (const SRatioText& entry : kRatioTexts)
        UControlUtils::AddItem(combo, entry.text);
}

void CAspectRatioController::PopulateInputCombo() { PopulateAspectRatioCombo(mInputCombo); }

void CAspectRatioController::PopulateOutputCombo() { PopulateAspectRatioCombo(mOutputCombo); }

void CAspectRatioController::PopulateScalingCombo() {
    if (!UControlUtils::HasWindow(mScalingCombo))
        return;
    UControlUtils::ResetContent(mScalingCombo);
    UControlUtils::AddItem(mScalingCombo, kScaleToFitText);
    CAspectRatioInfo2* info = AsInfo(GetObjectA());
    if (!info)
        return;
    // Has to split the cases as GetScalingText does, or ReflectScaling would look for a label that
    // is not in the list. Equal ratios offer only Scale to Fit.
    if (info->GetOutput() < info->GetInput()) {
        UControlUtils::AddItem(mScalingCombo, kLetterBoxText);
        UControlUtils::AddItem(mScalingCombo, kPanScanText);
    } else if (info->GetOutput() > info->GetInput()) {
        UControlUtils::AddItem(mScalingCombo, kPillarBoxText);
        UControlUtils::AddItem(mScalingCombo, kTiltScanText);
    }
}

double CAspectRatioController::GetAspectRatio(CComboBox* combo) {
    return UControlUtils::HasWindow(combo) ? ParseRatio(UControlUtils::GetSelectedText(combo)) : 0;
}

// Reads the edit text instead of the list selection. Windows sends the selection change before it
// updates the edit part, so picks need GetAspectRatio and typed text needs this method.
double CAspectRatioController::GetAspectRatioByEditing(CComboBox* combo) {
    return UControlUtils::HasWindow(combo) ? ParseRatio(UControlUtils::GetText(combo)) : 0;
}

void CAspectRatioController::ReflectAspectRatio(double ratio, CComboBox* combo) {
    UControlUtils::SelectOrShow(combo, GetAspectRatioText(ratio));
}

void CAspectRatioController::ReflectInput() {
    CAspectRatioInfo2* info = AsInfo(GetObjectA());
    if (!info)
        return;
    ReflectAspectRatio(info->GetInput(), mInputCombo);
    // The labels depend on the new ratio, and emptying the list loses its selection, so
    // ReflectScaling has to follow.
    PopulateScalingCombo();
    ReflectScaling();
}

void CAspectRatioController::ReflectOutput() {
    CAspectRatioInfo2* info = AsInfo(GetObjectA());
    if (!info)
        return;
    ReflectAspectRatio(info->GetOutput(), mOutputCombo);
    PopulateScalingCombo();
    ReflectScaling();
}

void CAspectRatioController::ReflectScaling() {
    CAspectRatioInfo2* info = AsInfo(GetObjectA());
    if (info && UControlUtils::HasWindow(mScalingCombo))
        UControlUtils::SelectExact(mScalingCombo, GetScalingText(info->GetScaling()));
}

void CAspectRatioController::EnterInput() {
    CAspectRatioInfo2* info = AsInfo(GetObjectA());
    // Success needs no redraw here, because the change comes back through Respond.
    if (info && UControlUtils::HasWindow(mInputCombo) && !info->SetInput(GetAspectRatio(mInputCombo)))
        ReflectInput();
}

void CAspectRatioController::EnterInputByEditing() {
    CAspectRatioInfo2* info = AsInfo(GetObjectA());
    if (info && UControlUtils::HasWindow(mInputCombo) &&
        !info->SetInput(GetAspectRatioByEditing(mInputCombo)))
        ReflectInput();
}

void CAspectRatioController::EnterOutput() {
    CAspectRatioInfo2* info = AsInfo(GetObjectA());
    if (info && UControlUtils::HasWindow(mOutputCombo) && !info->SetOutput(GetAspectRatio(mOutputCombo)))
        ReflectOutput();
}

void CAspectRatioController::EnterOutputByEditing() {
    CAspectRatioInfo2* info = AsInfo(GetObjectA());
    if (info && UControlUtils::HasWindow(mOutputCombo) &&
        !info->SetOutput(GetAspectRatioByEditing(mOutputCombo)))
        ReflectOutput();
}

void CAspectRatioController::EnterScaling() {
    CAspectRatioInfo2* info = AsInfo(GetObjectA());
    if (!info || !UControlUtils::HasWindow(mScalingCombo))
        return;
    CString text = UControlUtils::GetSelectedText(mScalingCombo);
    // Turns the label back into a value by asking for each scaling's label under the current
    // ratios. Going from 1.78 to 1.33 with "Letterbox" picked, kStretch yields "Scale to Fit" and
    // fails, then kLetterbox matches.
    const CAspectRatioInfo2::TVideoScaling order[] = {
        CAspectRatioInfo2::kStretch, CAspectRatioInfo2::kLetterbox, CAspectRatioInfo2::kPanAndScan};
    for (CAspectRatioInfo2::TVideoScaling scaling : order)
        if (text == GetScalingText(scaling)) {
            if (!info->SetScaling(scaling))
                ReflectScaling();
            return;
        }
    // No label matched, for instance with nothing selected, so the combo returns to the model's
    // scaling.
    ReflectScaling();
}

void CAspectRatioController::ResetInput() {
    CAspectRatioInfo2* info = AsInfo(GetObjectA());
    // Sets only the input ratio. The combos follow through the broadcast that Respond handles.
    if (info)
        info->SetInput(info->GetOriginal());
}

void CAspectRatioController::Refresh() {
    // Each list is filled before its value is selected, since filling empties it first.
    PopulateInputCombo();
    ReflectInput();
    PopulateOutputCombo();
    ReflectOutput();
    PopulateScalingCombo();
    ReflectScaling();
}

const char* CAspectRatioController::GetText() {
    CAspectRatioInfo2* info = AsInfo(GetObjectA());
    if (!info)
        return CObjectController2::GetText();
    CString text;
    // Gives one of three forms: "Pan & Scan from 16 x 9 - Wide to 4 x 3 - TV", "Scale to 4 x 3 -
    // TV" when stretching, or just the ratio when both are equal.
    if (info->GetInput() != info->GetOutput()) {
        if (info->GetScaling() != CAspectRatioInfo2::kStretch)
            text.Format("%s from %s to %s", GetScalingText(info->GetScaling()),
                        static_cast<const char*>(GetAspectRatioText(info->GetInput())),
                        static_cast<const char*>(GetAspectRatioText(info->GetOutput())));
        else
            text.Format("Scale to %s", static_cast<const char*>(GetAspectRatioText(info->GetOutput())));
    } else {
        text = GetAspectRatioText(info->GetInput());
    }
    return UStringBuffer::Text(text);
}

bool CAspectRatioController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The codes count only when sent by the object now being edited; everything else is left to
    // the base class.
    if (sender && sender == GetObjectA()) {
        switch (code) {
        case CAspectRatioInfo2::kAspectRatioInputChanged:
            ReflectInput();
            return true;
        case CAspectRatioInfo2::kAspectRatioOutputChanged:
            ReflectOutput();
            return true;
        case CAspectRatioInfo2::kAspectRatioScalingChanged:
            ReflectScaling();
            return true;
        default:
            break;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}
