/*
 * Keeps one panel's encoder controls and a video track in step, in both directions. SetObjectSelf
 * takes the track out of the controlled media output; SetControls and SetStatic hand in the
 * widgets, which may be null where a panel lacks them. User input arrives through the Enter
 * methods, which write to the track, and the track's change messages arrive in Respond, which
 * calls the matching Reflect method. Where a setter returns false, the Enter method reflects by
 * itself, so the widget falls back to the stored value.
 */
#include "encodingui/settings/output/CVideoModeController.h"

#include "encodingui/settings/output/UControlUtils.h"
#include "encodingui/settings/output/UListenerUtils.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CVideoOutput2.h"
#include "mfcutils/app/UWindowsUtils.h"

#include <cstdlib>
#include <cstring>

namespace {

// Respond compares kOutputTypeChanged with messages from the controlled object. kMediaOutputType
// goes to SetExpectedType, and the casts of GetObjectA() to CMediaOutput2 rest on it.
enum : LONG { kOutputTypeChanged = 'out2', kMediaOutputType = 'mdo2' };

// Lowest bit first, and the order matters: the combo is filled in it, and EnterBitrateType takes
// the first bit whose text fits. Bits 2 and 16 share a text, as do 4 and 32, and 8 and 64, so with
// both 2 and 16 declared the text leads to 2.
const LONG kBitrateTypes[] = {1, 2, 4, 8, 16, 32, 64};

// In bits per second, while the combo shows kb/sec: 128000 reads "128.0 kb/sec".
const ULONG kBitrateChoices[] = {64000,  96000,  128000, 160000,  196000,  240000,  320000,  384000, 512000,
                                 640000, 720000, 800000, 1024000, 1400000, 1600000, 1800000, 2048000};

} // namespace

CVideoModeController::CVideoModeController()
    : mCodecs(CVideoCodecsInfo::sInfo), mTrack(nullptr), mBitrateTypeCombo(nullptr), mBitrateCombo(nullptr),
      mQualitySlider(nullptr), mBitrateLabel(nullptr), mQualityText(nullptr) {
    SetExpectedType(kMediaOutputType);
}

CVideoModeController::CVideoModeController(const CVideoModeController& other)
    : CObjectController2(other), mCodecs(other.mCodecs), mTrack(other.mTrack),
      mBitrateTypeCombo(other.mBitrateTypeCombo), mBitrateCombo(other.mBitrateCombo),
      mQualitySlider(other.mQualitySlider), mBitrateLabel(other.mBitrateLabel),
      mQualityText(other.mQualityText) {}

CVideoModeController& CVideoModeController::operator=(const CVideoModeController& other) {
    if (this == &other)
        return *this;
    CObjectController2::operator=(other);
    mCodecs = other.mCodecs;
    mTrack = other.mTrack;
    mBitrateTypeCombo = other.mBitrateTypeCombo;
    mBitrateCombo = other.mBitrateCombo;
    mQualitySlider = other.mQualitySlider;
    mBitrateLabel = other.mBitrateLabel;
    mQualityText = other.mQualityText;
    return *this;
}

// The track and the widgets belong to others, so nothing is deleted here. The null combo ends the
// following that SetControls began.
CVideoModeController::~CVideoModeController() {
    SetObject(nullptr, false);
    UControlUtils::FollowEntry(this, mBitrateCombo, static_cast<CEntryCombo*>(nullptr));
}

bool CVideoModeController::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted && UControlUtils::IsSender(p, mBitrateCombo)) {
        EnterBitrateByEdit();
        return true;
    }
    // The pointers must go before anything uses them again. CVideoModePanelBase declares its combo
    // after this controller, so the combo is destroyed first, and the destructor above still reads
    // mBitrateCombo. The message then goes on to the base class as well.
    if (message == kMessageBroadcasterDied) {
        UListenerUtils::Forget(mTrack, p);
        UControlUtils::ForgetEntry(p, mBitrateCombo);
    }
    return CObjectController2::ListenToMessage(message, p, q);
}

void CVideoModeController::SetObjectSelf(CPersistObject* object) {
    CObjectController2::SetObjectSelf(object);
    // Read after the base call, which takes in the new object. The track is part of that output,
    // so it has to be replaced whenever the object is.
    CMediaOutput2* output = static_cast<CMediaOutput2*>(GetObjectA());
    SetOutput(output ? &output->GetVideoOutput() : nullptr);
}

void CVideoModeController::SetOutput(CTrackOutput* track) { UListenerUtils::Relisten(this, mTrack, track); }

void CVideoModeController::SetControls(CComboBox* bitrateTypeCombo, CEntryCombo* bitrateCombo,
                                       CSliderCtrl* qualitySlider) {
    mBitrateTypeCombo = bitrateTypeCombo;
    // Not a plain assignment: committed text in this combo has to reach ListenToMessage, so the
    // old combo is let go and the new one followed.
    UControlUtils::FollowEntry(this, mBitrateCombo, bitrateCombo);
    mQualitySlider = qualitySlider;
    // The range can be set only once the slider has a window, so the controls should be attached
    // before this call. Positions of 0 to 100 also fit the unsigned char that EnterQuality casts
    // to.
    if (UControlUtils::HasWindow(mQualitySlider))
        mQualitySlider->SetRange(0, 100);
}

void CVideoModeController::SetStatic(CStatic* bitrateLabel, CStatic* qualityText) {
    mBitrateLabel = bitrateLabel;
    mQualityText = qualityText;
}

ESplitterType CVideoModeController::GetSplitterType() {
    CMediaOutput2* output = static_cast<CMediaOutput2*>(GetObjectA());
    return output ? output->GetSplitterType() : kSplitterNone;
}

CFormatType* CVideoModeController::GetFormat() {
    return GetObjectA() ? CFormatTypes::sFormatTypes().FindFileType(GetSplitterType()) : nullptr;
}

// Looks the codec up by the output's splitter type and the track's display name. A codec that is
// found but not activated counts as none, so callers must expect null.
CCodecInfo* CVideoModeController::GetCodec() {
    if (!mTrack || !mCodecs)
        return nullptr;
    CCodecInfo* codec = mCodecs->FindCodec(GetSplitterType(), mTrack->GetDisplayName());
    return codec && codec->IsActivated() ? codec : nullptr;
}

// The text is also the key by which CheckBitrateType finds the bit again, so adding and matching
// must both go through here. A value that is not exactly one listed bit, such as 0 or 3, gives an
// empty string.
const char* CVideoModeController::GetBitrateTypeText(LONG bit) {
    switch (bit) {
    case 1:
        return "Quality";
    case 2:
    case 16:
        return "Constant Bitrate";
    case 4:
    case 32:
        return "Variable Bitrate - Target";
    case 8:
    case 64:
        return "Variable Bitrate - Peak";
    default:
        return "";
    }
}

const char* CVideoModeController::GetBitrateLabelText(LONG bit) {
    switch (bit) {
    case 2:
    case 16:
        return "Constant Bitrate:";
    case 4:
    case 32:
        return "Target Bitrate:";
    case 8:
    case 64:
        return "Peak Bitrate:";
    default:
        return "";
    }
}

void CVideoModeController::AddBitrateType(CCodecInfo* codec, LONG bit) {
    if (codec && (codec->GetEncoderControl() & bit))
        UControlUtils::AddItem(mBitrateTypeCombo, GetBitrateTypeText(bit));
}

// True means the text belonged to this bit and the search can stop, even if the track refused the
// value. In that case the combo is set back to the track's own type.
bool CVideoModeController::CheckBitrateType(CCodecInfo* codec, LONG bit, const char* text) {
    if (!codec || !(codec->GetEncoderControl() & bit) || !text || strcmp(text, GetBitrateTypeText(bit)) != 0)
        return false;
    if (mTrack && !mTrack->SetEncoderControl(bit))
        ReflectBitrateType();
    return true;
}

// Zero stands for no bit rate and shows as a dash, which GetBitrate turns back into 0.
CString CVideoModeController::GetBitrateText(ULONG bitrate) {
    if (bitrate == 0)
        return "-";
    CString text;
    text.Format("%.1f kb/sec", bitrate * 0.001);
    return text;
}

// atoi stops at the first character that is not a digit, so "128.0 kb/sec" gives 128 and then
// 128000. A fraction is dropped: "56.5" gives 56000.
ULONG CVideoModeController::GetBitrate(const char* text) {
    return text ? static_cast<ULONG>(atoi(text)) * 1000 : 0;
}

// The exact rate travels as item data, so EnterBitrate need not parse the rounded text.
void CVideoModeController::AddBitrateChoice(ULONG bitrate) {
    UControlUtils::AddItem(mBitrateCombo, GetBitrateText(bitrate), bitrate);
}

void CVideoModeController::PopulateBitrateTypeCombo() {
    if (!UControlUtils::HasWindow(mBitrateTypeCombo))
        return;
    UControlUtils::ResetContent(mBitrateTypeCombo);
    CCodecInfo* codec = GetCodec();
    if (!codec)
        return;
    for (LONG bit : kBitrateTypes)
        AddBitrateType(codec, bit);
}

void CVideoModeController::PopulateBitrateCombo() {
    if (!UControlUtils::HasWindow(mBitrateCombo))
        return;
    UControlUtils::ResetContent(mBitrateCombo);
    for (ULONG bitrate : kBitrateChoices)
        AddBitrateChoice(bitrate);
}

void CVideoModeController::ReflectOutputType() {
    CFormatType* format = GetFormat();
    if (!format)
        return;
    LONG configure = format->GetConfigureFlag();
    DWORD flag1 = format->GetFlag1();
    UWindowsUtils::EnableWindow(mBitrateTypeCombo, AllowBitrateType(configure, flag1));
    UWindowsUtils::EnableWindow(mBitrateCombo, AllowBitrate(configure, flag1));
    UWindowsUtils::EnableWindow(mQualitySlider, AllowQuality(configure, flag1));
}

void CVideoModeController::ReflectBitrateType() {
    if (!mTrack)
        return;
    LONG control = mTrack->GetEncoderControl();
    // Panels without a type combo keep their slider and bit-rate combo as they are; showing and
    // hiding is for the panel where the type can change. The label below is set in either case.
    if (UControlUtils::HasWindow(mBitrateTypeCombo) && GetCodec()) {
        UWindowsUtils::ShowWindow(mQualitySlider, mTrack->HasQualityEncoderControl());
        UWindowsUtils::ShowWindow(mQualityText, mTrack->HasQualityEncoderControl());
        UWindowsUtils::ShowWindow(mBitrateCombo, mTrack->HasBitrateEncoderControl());
        UControlUtils::SelectExact(mBitrateTypeCombo, GetBitrateTypeText(control));
    }
    UControlUtils::SetText(mBitrateLabel, GetBitrateLabelText(control));
}

void CVideoModeController::ReflectBitrate() {
    if (mTrack && UControlUtils::HasWindow(mBitrateCombo))
        UControlUtils::SelectOrShow(mBitrateCombo, GetBitrateText(mTrack->GetBitrate()));
}

void CVideoModeController::ReflectQuality() {
    if (!mTrack)
        return;
    if (UControlUtils::HasWindow(mQualitySlider))
        mQualitySlider->SetPos(mTrack->GetQuality());
    UControlUtils::SetNumber(mQualityText, mTrack->GetQuality());
}

void CVideoModeController::EnterBitrateType() {
    if (!mTrack || !UControlUtils::HasSelection(mBitrateTypeCombo))
        return;
    CCodecInfo* codec = GetCodec();
    if (!codec)
        return;
    CString text = UControlUtils::GetSelectedText(mBitrateTypeCombo);
    for (LONG bit : kBitrateTypes)
        if (CheckBitrateType(codec, bit, text))
            return;
}

void CVideoModeController::EnterBitrate() {
    DWORD_PTR data = 0;
    if (!mTrack || !UControlUtils::GetSelectedData(mBitrateCombo, data))
        return;
    // On success nothing is redrawn here; Respond does that when the track reports the change.
    if (!mTrack->SetBitrate(static_cast<ULONG>(data)))
        ReflectBitrate();
}

void CVideoModeController::EnterBitrateByEdit() {
    if (!mTrack || !UControlUtils::HasWindow(mBitrateCombo))
        return;
    // The result of SetBitrate is not needed, since the text is rewritten in either case: a typed
    // "500" asks for 500000 and then reads "500.0 kb/sec" if the track took it.
    mTrack->SetBitrate(GetBitrate(UControlUtils::GetText(mBitrateCombo)));
    // The typed text gives way to the stored value's.
    ReflectBitrate();
}

void CVideoModeController::EnterQuality() {
    if (!mTrack || !UControlUtils::HasWindow(mQualitySlider))
        return;
    if (!mTrack->SetQuality(static_cast<unsigned char>(mQualitySlider->GetPos())))
        ReflectQuality();
}

// Each list is filled before its value is reflected, because ResetContent empties the combo and a
// selection made earlier would be lost.
void CVideoModeController::Refresh() {
    ReflectOutputType();
    PopulateBitrateTypeCombo();
    ReflectBitrateType();
    PopulateBitrateCombo();
    ReflectBitrate();
    ReflectQuality();
}

bool CVideoModeController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA() && code == kOutputTypeChanged) {
        Refresh();
        return true;
    }
    // A new display name means a new codec, and with it other bit-rate types, so everything is
    // rebuilt. The other codes touch one value and redraw just that. Unhandled codes fall through
    // to the base class.
    if (sender && sender == static_cast<CBroadcaster*>(mTrack)) {
        switch (code) {
        case CTrackOutput::kTrackOutputDisplayNameChanged:
            Refresh();
            return true;
        case CTrackOutput::kTrackOutputBitrateChanged:
            ReflectBitrate();
            return true;
        case CTrackOutput::kTrackOutputQualityChanged:
            ReflectQuality();
            return true;
        case CTrackOutput::kTrackOutputEncoderControlChanged:
            ReflectBitrateType();
            return true;
        default:
            break;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}
