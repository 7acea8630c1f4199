/*
 * Keeps a track's codec name, bit rate and quality in step with a codec combo, a bit rate combo
 * and a quality slider. The bound object is the media output, whose splitter type decides which
 * codecs are offered; the track is followed separately through SetOutput. A change of output or TV
 * type first repairs the codec by SetDefault and then refreshes everything, while a change of the
 * track reflects just that value. Enter methods write to the track and reflect again when it
 * refuses. The bit rate list and the type displays are left to derived classes.
 */
#include "encodingui/settings/output/CTrackOutputController.h"

#include "encodingui/settings/output/UControlUtils.h"
#include "encodingui/settings/output/UListenerUtils.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CTrackOutput.h"
#include "mfcutils/app/UWindowsUtils.h"

namespace {

// Four-character constants packed into a LONG. The two change codes are compared with the code
// given to Respond; the third is the object type the controller accepts.
enum : LONG { kOutputTypeChanged = 'out2', kTvTypeChanged = 'mdo5', kMediaOutputType = 'mdo2' };

} // namespace

CTrackOutputController::CTrackOutputController()
    : mCodecs(nullptr), mTrack(nullptr), mCodecCombo(nullptr), mBitrateLabel(nullptr), mBitrateCombo(nullptr),
      mQualityLabel(nullptr), mQualitySlider(nullptr), mQualityText(nullptr), mDisableButton(nullptr) {
    SetExpectedType(kMediaOutputType);
}

// A shallow copy: both controllers then point to the same controls, codec list and track.
CTrackOutputController::CTrackOutputController(const CTrackOutputController& other)
    : CObjectController2(other), mCodecs(other.mCodecs), mTrack(other.mTrack), mCodecCombo(other.mCodecCombo),
      mBitrateLabel(other.mBitrateLabel), mBitrateCombo(other.mBitrateCombo),
      mQualityLabel(other.mQualityLabel), mQualitySlider(other.mQualitySlider),
      mQualityText(other.mQualityText), mDisableButton(other.mDisableButton) {}

CTrackOutputController& CTrackOutputController::operator=(const CTrackOutputController& other) {
    if (this == &other)
        return *this;
    CObjectController2::operator=(other);
    mCodecs = other.mCodecs;
    mTrack = other.mTrack;
    mCodecCombo = other.mCodecCombo;
    mBitrateLabel = other.mBitrateLabel;
    mBitrateCombo = other.mBitrateCombo;
    mQualityLabel = other.mQualityLabel;
    mQualitySlider = other.mQualitySlider;
    mQualityText = other.mQualityText;
    mDisableButton = other.mDisableButton;
    return *this;
}

CTrackOutputController::~CTrackOutputController() {}

bool CTrackOutputController::ListenToMessage(LONG message, void* p, void* q) {
    // A followed object that dies before the bound output lets go of it.
    if (message == kMessageBroadcasterDied) {
        UListenerUtils::Forget(mTrack, p);
        UListenerUtils::Forget(mCodecs, p);
    }
    // The base class gets the message as well, because the bound output may be the object that
    // died.
    return CObjectController2::ListenToMessage(message, p, q);
}

void CTrackOutputController::SetControls(CComboBox* codecCombo, CComboBox* bitrateCombo,
                                         CSliderCtrl* qualitySlider) {
    mCodecCombo = codecCombo;
    mBitrateCombo = bitrateCombo;
    mQualitySlider = qualitySlider;
    // The range can only be set on an existing window, so the slider has to be attached to its
    // dialog before this call.
    if (UControlUtils::HasWindow(mQualitySlider))
        mQualitySlider->SetRange(0, 100);
}

void CTrackOutputController::SetStatic(CStatic* bitrateLabel, CStatic* qualityLabel, CStatic* qualityText) {
    mBitrateLabel = bitrateLabel;
    mQualityLabel = qualityLabel;
    mQualityText = qualityText;
}

void CTrackOutputController::SetDisableButton(CButton* button) {
    mDisableButton = button;
    UWindowsUtils::ShowWindow(mDisableButton, false);
}

// Uses Relisten and not a plain assignment, because Respond depends on hearing the track's
// changes. The controls are not refreshed here.
void CTrackOutputController::SetOutput(CTrackOutput* track) { UListenerUtils::Relisten(this, mTrack, track); }

CMediaOutput2* CTrackOutputController::GetMediaOutput() const {
    return static_cast<CMediaOutput2*>(GetObjectA());
}

ESplitterType CTrackOutputController::GetSplitterType() {
    return GetMediaOutput() ? GetMediaOutput()->GetSplitterType() : kSplitterNone;
}

CFormatType* CTrackOutputController::GetFormat() {
    if (!GetObjectA())
        return nullptr;
    return CFormatTypes::sFormatTypes().FindFileType(GetSplitterType());
}

// Null when there is no output, the format is unknown or it has no TV options, so callers must
// test the result.
CTvCodecOption* CTrackOutputController::GetTvOption() {
    CFormatType* format = GetFormat();
    if (!format || format->GetTvOptionCount() == 0)
        return nullptr;
    return format->Find(static_cast<ETvType>(GetMediaOutput() ? GetMediaOutput()->GetTvType() : 0));
}

// A codec that is found but not activated counts as none, which makes SetDefaultCodec replace it.
CCodecInfo* CTrackOutputController::GetCodec() {
    if (!mTrack || !mCodecs)
        return nullptr;
    CCodecInfo* codec = mCodecs->FindCodec(GetSplitterType(), mTrack->GetDisplayName());
    return codec && codec->IsActivated() ? codec : nullptr;
}

// A null format gives false, so without an output the codec combo stays empty.
bool CTrackOutputController::IsCodecSupported(CCodecInfo* codec, CFormatType* format) {
    return codec && format && codec->IsSupported(format->GetSplitterType()) && codec->IsActivated();
}

// Uses 1000 bits to the kilobit: 128000 becomes "128.0 kb/sec". ReflectBitrate looks items up by
// this text, so the choices must be formatted here too.
CString CTrackOutputController::GetBitrateText(ULONG bitrate) {
    CString text;
    text.Format("%.1f kb/sec", bitrate * 0.001);
    return text;
}

void CTrackOutputController::AddBitrateChoice(ULONG bitrate) {
    if (!mBitrateCombo)
        return;
    // The exact rate travels as item data, because the text is rounded: 128040 also reads "128.0
    // kb/sec". EnterBitrate reads the data and not the text.
    UControlUtils::AddItem(mBitrateCombo, GetBitrateText(bitrate), bitrate);
}

// Clears support for the current output type only. The combo drops the codec the next time
// PopulateCodecCombo filters the list.
void CTrackOutputController::DisableCodec() {
    CCodecInfo* codec = GetCodec();
    if (codec)
        codec->SetSupported(GetSplitterType(), false);
}

CCodecInfo* CTrackOutputController::GetDefaultCodec() {
    return mCodecs ? mCodecs->FindCodec(GetSplitterType()) : nullptr;
}

void CTrackOutputController::PopulateCodecCombo() {
    // Done before the test for a codec list, so that names from an earlier list do not remain when
    // there is none.
    UControlUtils::ResetContent(mCodecCombo);
    if (!mCodecs || !UControlUtils::HasWindow(mCodecCombo))
        return;
    CFormatType* format = GetFormat();
    for (int i = 0; i < mCodecs->GetCodecInfoCount(); ++i) {
        CCodecInfo* codec = mCodecs->GetCodecInfo(i);
        if (IsCodecSupported(codec, format))
            UControlUtils::AddItem(mCodecCombo, codec->GetDisplayName());
    }
}

void CTrackOutputController::ReflectCodec() {
    if (!mTrack || !UControlUtils::HasWindow(mCodecCombo))
        return;
    CString name = mTrack->GetDisplayName();
    if (UControlUtils::SelectExact(mCodecCombo, name))
        return;
    // A name that is not offered is still shown.
    int index = mCodecCombo->AddString(name);
    // Uses the index AddString returned, since a sorted combo may not put the new item at the end.
    mCodecCombo->SetCurSel(index);
}

void CTrackOutputController::ReflectBitrate() {
    if (!mTrack || !UControlUtils::HasWindow(mBitrateCombo))
        return;
    UControlUtils::SelectOrShow(mBitrateCombo, GetBitrateText(mTrack->GetBitrate()));
}

void CTrackOutputController::ReflectQuality() {
    if (!mTrack)
        return;
    if (UControlUtils::HasWindow(mQualitySlider))
        mQualitySlider->SetPos(mTrack->GetQuality());
    // Outside the slider test, so the number is updated even where there is no slider.
    UControlUtils::SetNumber(mQualityText, mTrack->GetQuality());
}

void CTrackOutputController::EnterCodec() {
    if (!mTrack || !UControlUtils::HasWindow(mCodecCombo))
        return;
    if (!mTrack->SetDisplayName(UControlUtils::GetSelectedText(mCodecCombo)))
        ReflectCodec();
}

void CTrackOutputController::EnterBitrate() {
    DWORD_PTR data = 0;
    // Without a selected item there is no rate to store, so the combo returns to the track's rate;
    // without a track ReflectBitrate does nothing.
    if (!mTrack || !UControlUtils::GetSelectedData(mBitrateCombo, data)) {
        ReflectBitrate();
        return;
    }
    if (!mTrack->SetBitrate(static_cast<ULONG>(data)))
        ReflectBitrate();
}

void CTrackOutputController::EnterQuality() {
    if (!mTrack || !UControlUtils::HasWindow(mQualitySlider))
        return;
    // SetControls limits the slider to 0 to 100, so the position fits an unsigned char.
    if (!mTrack->SetQuality(static_cast<unsigned char>(mQualitySlider->GetPos())))
        ReflectQuality();
}

void CTrackOutputController::SetDefault() { SetDefaultCodec(); }

// Leaves a usable codec alone. Only when the track's name leads to no activated codec for the
// output type is it replaced by the default, and if there is no default the name stays.
void CTrackOutputController::SetDefaultCodec() {
    if (!mTrack || GetCodec())
        return;
    CCodecInfo* codec = GetDefaultCodec();
    if (codec)
        mTrack->SetDisplayName(codec->GetDisplayName());
}

// Each list is filled before its value is reflected, since filling it afterwards would lose the
// selection. The type hooks come first and do nothing unless a derived class overrides them.
void CTrackOutputController::Refresh() {
    ReflectOutputType();
    ReflectTvType();
    PopulateCodecCombo();
    ReflectCodec();
    PopulateBitrateCombo();
    ReflectBitrate();
    ReflectQuality();
}

bool CTrackOutputController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    CBroadcaster* output = GetObjectA();
    CBroadcaster* track = mTrack;
    if (sender && sender == output) {
        switch (code) {
        case kOutputTypeChanged:
        case kTvTypeChanged:
            // The codec must be settled before the refresh, or the combo would show a name that
            // does not suit the new type.
            SetDefault();
            Refresh();
            return true;
        default:
            break;
        }
    }
    // The null test keeps a null sender from matching when no track is set.
    if (sender && sender == track) {
        switch (code) {
        case CTrackOutput::kTrackOutputDisplayNameChanged:
            ReflectCodec();
            return true;
        case CTrackOutput::kTrackOutputBitrateChanged:
            ReflectBitrate();
            return true;
        case CTrackOutput::kTrackOutputQualityChanged:
            ReflectQuality();
            return true;
        default:
            break;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}
