/*
 * Ties a CSnapshotOutput, reached through GetObjectA, to the check boxes, combo and entry fields
 * that edit it. The Reflect methods copy a value from the object to its control and the Enter
 * methods copy it back; when a setter returns false, the Enter method reflects again so that the
 * control shows the stored value. Changes announced by the object arrive through Respond,
 * committed entry fields through ListenToMessage. The capture and resize flags also decide which
 * controls are visible. SetControls and SetStatics hand over the controls, which Refresh then
 * brings up to date in one pass.
 */
#include "encodingui/settings/output/CSnapshotOutputController.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "mediadata/CSnapshotOutput.h"
#include "mfcutils/app/UWindowsUtils.h"

#include <cmath>

namespace {

// The text is both the combo item and the key by which EnterImageType finds the type again, so no
// two entries may share a text.
struct SImageTypeText {
    CSnapshotOutput::EImageType type;
    const char* text;
};

// In the order the combo offers them.
const SImageTypeText kImageTypes[] = {{CSnapshotOutput::kImageGif, "GIF"},
                                      {CSnapshotOutput::kImageJpeg, "JPG"},
                                      {CSnapshotOutput::kImageBmp, "BMP"}};

// A static_cast checks nothing at run time, so the bound object must really be a CSnapshotOutput.
// Null stays null, which is why callers test the result.
CSnapshotOutput* AsSnapshot(CPersistObject* object) { return static_cast<CSnapshotOutput*>(object); }

// Rounds to the nearest whole percent instead of truncating. 0.29 * 100 comes out just below 29 in
// floating point and a plain cast would give 28; adding 0.5 before floor gives 29.
int Percent(double position) { return static_cast<int>(floor(position * 100.0 + 0.5)); }

} // namespace

// The entry pointers must start as null because the first SetControls passes them to FollowEntry
// as the fields followed so far.
CSnapshotOutputController::CSnapshotOutputController()
    : mCaptureCheck(nullptr), mImageTypeCombo(nullptr), mPositionField(nullptr), mResizeCheck(nullptr),
      mWidthField(nullptr), mHeightField(nullptr), mFormatLabel(nullptr), mPositionLabel(nullptr),
      mPercentLabel(nullptr), mWidthLabel(nullptr), mHeightLabel(nullptr) {
    SetExpectedType(CSnapshotOutput::kSnapshotType);
}

// Passing nulls takes the entry fields through FollowEntry once more, so that the controller stops
// following them before it goes. Nothing is deleted, as the controls belong to the caller.
CSnapshotOutputController::~CSnapshotOutputController() {
    SetControls(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Only the entry fields go through FollowEntry, because their commits reach this class as messages
// in ListenToMessage. The check boxes and the combo are plain pointers; whoever owns them calls
// the matching Enter method.
void CSnapshotOutputController::SetControls(CButton* captureCheck, CComboBox* imageTypeCombo,
                                            CEntryField* positionField, CButton* resizeCheck,
                                            CEntryField* widthField, CEntryField* heightField) {
    mCaptureCheck = captureCheck;
    mImageTypeCombo = imageTypeCombo;
    UControlUtils::FollowEntry(this, mPositionField, positionField);
    mResizeCheck = resizeCheck;
    UControlUtils::FollowEntry(this, mWidthField, widthField);
    UControlUtils::FollowEntry(this, mHeightField, heightField);
}

void CSnapshotOutputController::SetStatics(CStatic* formatLabel, CStatic* positionLabel,
                                           CStatic* percentLabel, CStatic* widthLabel, CStatic* heightLabel) {
    mFormatLabel = formatLabel;
    mPositionLabel = positionLabel;
    mPercentLabel = percentLabel;
    mWidthLabel = widthLabel;
    mHeightLabel = heightLabel;
}

// For both messages handled here p is the sender. A commit from one of the three fields is
// consumed with true; a commit from elsewhere falls through to the base class.
bool CSnapshotOutputController::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted) {
        if (UControlUtils::IsSender(p, mPositionField)) {
            EnterPosition();
            return true;
        }
        if (UControlUtils::IsSender(p, mWidthField)) {
            EnterWidth();
            return true;
        }
        if (UControlUtils::IsSender(p, mHeightField)) {
            EnterHeight();
            return true;
        }
    }
    // There is no return here: the base class must see the death too, since it may hold the same
    // object.
    if (message == kMessageBroadcasterDied) {
        UControlUtils::ForgetEntry(p, mPositionField);
        UControlUtils::ForgetEntry(p, mWidthField);
        UControlUtils::ForgetEntry(p, mHeightField);
    }
    return CObjectController2::ListenToMessage(message, p, q);
}

bool CSnapshotOutputController::ShowCaptureOptions() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    return snapshot && snapshot->GetFrameCapture() == CSnapshotOutput::kCaptureOneFrame;
}

// Sizing depends on capture as well: with the resize flag set but capture off this is false, so
// the width and height stay hidden.
bool CSnapshotOutputController::ShowSizingOptions() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    return snapshot && ShowCaptureOptions() && snapshot->GetResize();
}

// Emptying the combo first keeps a second Refresh from doubling the items. It also drops the
// selection, so ReflectImageType has to follow.
void CSnapshotOutputController::PopulateImageTypeCombo() {
    if (!GetObjectA() || !UControlUtils::HasWindow(mImageTypeCombo))
        return;
    UControlUtils::ResetContent(mImageTypeCombo);
    for (const SImageTypeText& entry : kImageTypes)
        UControlUtils::AddItem(mImageTypeCombo, entry.text);
}

// Called for a change of either flag, since capture and resize together decide whether the size
// fields show.
void CSnapshotOutputController::ShowSizing() {
    bool sizing = ShowSizingOptions();
    UWindowsUtils::ShowWindow(mWidthLabel, sizing);
    UWindowsUtils::ShowWindow(mWidthField, sizing);
    UWindowsUtils::ShowWindow(mHeightLabel, sizing);
    UWindowsUtils::ShowWindow(mHeightField, sizing);
}

void CSnapshotOutputController::ReflectFrameCapture() {
    if (!GetObjectA() || !UControlUtils::HasWindow(mCaptureCheck))
        return;
    UWindowsUtils::SetCheck(mCaptureCheck, ShowCaptureOptions());
    bool capture = ShowCaptureOptions();
    UWindowsUtils::ShowWindow(mFormatLabel, capture);
    UWindowsUtils::ShowWindow(mImageTypeCombo, capture);
    UWindowsUtils::ShowWindow(mPositionLabel, capture);
    UWindowsUtils::ShowWindow(mPercentLabel, capture);
    UWindowsUtils::ShowWindow(mPositionField, capture);
    UWindowsUtils::ShowWindow(mResizeCheck, capture);
    // Turning capture off must hide the size fields too, although the resize flag itself has not
    // changed.
    ShowSizing();
}

// Goes from type to text through kImageTypes. A type that is not in the table leaves the selection
// as it is.
void CSnapshotOutputController::ReflectImageType() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    if (!snapshot || !UControlUtils::HasWindow(mImageTypeCombo))
        return;
    for (const SImageTypeText& entry : kImageTypes)
        if (entry.type == snapshot->GetImageType()) {
            UControlUtils::SelectExact(mImageTypeCombo, entry.text);
            return;
        }
}

void CSnapshotOutputController::ReflectPosition() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    if (snapshot)
        UControlUtils::SetNumber(mPositionField, Percent(snapshot->GetCapturePosition()));
}

void CSnapshotOutputController::ReflectResize() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    if (!snapshot)
        return;
    UWindowsUtils::SetCheck(mResizeCheck, snapshot->GetResize());
    ShowSizing();
}

void CSnapshotOutputController::ReflectWidth() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    if (snapshot)
        UControlUtils::SetNumber(mWidthField, snapshot->GetWidth());
}

void CSnapshotOutputController::ReflectHeight() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    if (snapshot)
        UControlUtils::SetNumber(mHeightField, snapshot->GetHeight());
}

// Nothing is reflected after a successful set; the visible options follow when the object reports
// the change and Respond calls ReflectFrameCapture.
void CSnapshotOutputController::EnterFrameCapture() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    if (!snapshot || !UControlUtils::HasWindow(mCaptureCheck))
        return;
    CSnapshotOutput::EFrameCapture capture = UWindowsUtils::GetCheck(mCaptureCheck)
                                                 ? CSnapshotOutput::kCaptureOneFrame
                                                 : CSnapshotOutput::kNoCapture;
    if (!snapshot->SetFrameCapture(capture))
        ReflectFrameCapture();
}

void CSnapshotOutputController::EnterImageType() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    if (!snapshot || !UControlUtils::HasWindow(mImageTypeCombo))
        return;
    // Without a selection there is no text to look up, so the combo goes back to the stored type.
    if (!UControlUtils::HasSelection(mImageTypeCombo)) {
        ReflectImageType();
        return;
    }
    CString text = UControlUtils::GetSelectedText(mImageTypeCombo);
    for (const SImageTypeText& entry : kImageTypes)
        if (text == entry.text) {
            if (!snapshot->SetImageType(entry.type))
                ReflectImageType();
            return;
        }
    // Reached when the selected text matches no table entry; the object is left alone and the
    // combo restored.
    ReflectImageType();
}

void CSnapshotOutputController::EnterPosition() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    if (!snapshot || !UControlUtils::HasWindow(mPositionField))
        return;
    // The field holds whole percents and the object a fraction, so 25 is stored as 0.25. Limits
    // are left to the setter, whose refusal brings the old percentage back.
    if (!snapshot->SetCapturePosition(UControlUtils::GetNumber(mPositionField) * 0.01))
        ReflectPosition();
}

void CSnapshotOutputController::EnterResize() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    if (!snapshot || !UControlUtils::HasWindow(mResizeCheck))
        return;
    if (!snapshot->SetResize(UWindowsUtils::GetCheck(mResizeCheck)))
        ReflectResize();
}

void CSnapshotOutputController::EnterWidth() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    if (!snapshot || !UControlUtils::HasWindow(mWidthField))
        return;
    if (!snapshot->SetWidth(static_cast<unsigned short>(UControlUtils::GetNumber(mWidthField))))
        ReflectWidth();
}

void CSnapshotOutputController::EnterHeight() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    if (!snapshot || !UControlUtils::HasWindow(mHeightField))
        return;
    if (!snapshot->SetHeight(static_cast<unsigned short>(UControlUtils::GetNumber(mHeightField))))
        ReflectHeight();
}

// The combo must be filled before ReflectImageType, which can only select an item that is already
// there.
void CSnapshotOutputController::Refresh() {
    ReflectFrameCapture();
    PopulateImageTypeCombo();
    ReflectImageType();
    ReflectPosition();
    ReflectResize();
    ReflectWidth();
    ReflectHeight();
}

// The local CString ends with this call, so the text is returned through UStringBuffer and not as
// a pointer into it. A position of 0.25 reads "Capture thumbnail at position 25%"; the doubled
// percent sign prints one.
const char* CSnapshotOutputController::GetText() {
    CSnapshotOutput* snapshot = AsSnapshot(GetObjectA());
    if (!snapshot)
        return CObjectController2::GetText();
    CString text;
    if (snapshot->GetFrameCapture() != CSnapshotOutput::kNoCapture)
        text.Format("Capture thumbnail at position %d%%", Percent(snapshot->GetCapturePosition()));
    else
        text = "Do not capture thumbnail";
    return UStringBuffer::Text(text);
}

bool CSnapshotOutputController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The null test matters: without it a null sender would equal a null bound object and be taken
    // for it.
    if (sender && sender == GetObjectA()) {
        switch (code) {
        case CSnapshotOutput::kSnapshotFrameCaptureChanged:
            ReflectFrameCapture();
            return true;
        case CSnapshotOutput::kSnapshotImageTypeChanged:
            ReflectImageType();
            return true;
        case CSnapshotOutput::kSnapshotCapturePositionChanged:
            ReflectPosition();
            return true;
        case CSnapshotOutput::kSnapshotResizeChanged:
            ReflectResize();
            return true;
        case CSnapshotOutput::kSnapshotWidthChanged:
            ReflectWidth();
            return true;
        case CSnapshotOutput::kSnapshotHeightChanged:
            ReflectHeight();
            return true;
        default:
            break;
        }
    }
    // Unknown codes and other senders are passed on, so the base class can still handle them.
    return CObjectController2::Respond(code, sender, p1, p2);
}
