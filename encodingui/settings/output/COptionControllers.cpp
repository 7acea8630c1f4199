/*
 * Joins program settings to their controls: the bit rate limit and quality of the PSP and iPod
 * outputs, the path of the LAME library, the task bar option and the channels of the MPEG audio
 * decoder. The controllers follow one pattern, in which Reflect methods show the stored value,
 * Enter methods offer the user's value to the setting, and Respond shows it again when the setting
 * announces a change. Most Enter methods restore the display if the setter returns false. Typed
 * bit rates and paths arrive as commit messages, while list picks, slider moves and button clicks
 * need a call from the owner of the controls.
 */
#include "encodingui/settings/output/COptionControllers.h"

#include "encodingui/settings/output/UControlUtils.h"
#include "graphengine/registries/CSettingDecodeMpeg.h"
#include "graphengine/registries/CSettingLameDll.h"
#include "graphengine/registries/CSettingMinimizeTaskBar.h"
#include "graphengine/registries/CSettingQuilloVideoOutput.h"
#include "mfcutils/dialogs/CEntryCombo.h"
#include "mfcutils/dialogs/CEntryField.h"
#include "mfcutils/persist/CFilePrompter.h"
#include "windowsutils/CRegistry.h"

#include <cstdlib>

namespace {

// Bits per second in rising order. The list offers the lowest permitted limit first, so that entry
// follows the setting's own constant.
const ULONG kPspChoices[] = {CSettingQuilloVideoOutput::kLowestMaxBitrate,
                             196000,
                             240000,
                             320000,
                             384000,
                             512000,
                             640000,
                             720000,
                             768000};
// The same as the PSP list up to 720000, then its own steps up to 2048000.
const ULONG kiPodChoices[] = {CSettingQuilloVideoOutput::kLowestMaxBitrate,
                              196000,
                              240000,
                              320000,
                              384000,
                              512000,
                              640000,
                              720000,
                              800000,
                              1024000,
                              1400000,
                              1600000,
                              1800000,
                              2048000};

void Check(CButton* button, bool checked) {
    if (UControlUtils::HasWindow(button))
        button->SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
}

} // namespace

// Only the pointer to the choices is kept, so the array must outlive the controller. The tables
// above do, as they exist for the whole run of the program. The type and the two change codes are
// what set one device apart from another.
CDeviceSettingController::CDeviceSettingController(LONG type, LONG qualityCode, LONG bitrateCode,
                                                   const ULONG* choices, int choiceCount)
    : mQualityCode(qualityCode), mBitrateCode(bitrateCode), mChoices(choices), mChoiceCount(choiceCount),
      mBitrateCombo(nullptr), mSlider(nullptr), mQualityStatic(nullptr) {
    SetExpectedType(type);
}

// Releases the combo through FollowEntry. With a null slider the range setup is skipped.
CDeviceSettingController::~CDeviceSettingController() { SetControls(nullptr, nullptr); }

// The count is worked out from the table, here 9 entries, so a rate can be added without a change
// at this place.
CQuilloVideoSettingPspController::CQuilloVideoSettingPspController()
    : CDeviceSettingController(CSettingQuilloVideoPsp::kQuilloVideoPspType,
                               CSettingQuilloVideoPsp::kQuilloVideoPspQualityChanged,
                               CSettingQuilloVideoPsp::kQuilloVideoPspMaxBitrateChanged, kPspChoices,
                               sizeof kPspChoices / sizeof kPspChoices[0]) {}

CQuilloVideoSettingiPodController::CQuilloVideoSettingiPodController()
    : CDeviceSettingController(CSettingQuilloVideoiPod::kQuilloVideoiPodType,
                               CSettingQuilloVideoiPod::kQuilloVideoiPodQualityChanged,
                               CSettingQuilloVideoiPod::kQuilloVideoiPodMaxBitrateChanged, kiPodChoices,
                               sizeof kiPodChoices / sizeof kiPodChoices[0]) {}

// The PSP and iPod settings are both handled through this common type. The result is null when
// nothing is bound.
CSettingQuilloVideoOutput* CDeviceSettingController::GetSetting() const {
    return static_cast<CSettingQuilloVideoOutput*>(GetObjectA());
}

void CDeviceSettingController::SetControls(CEntryCombo* bitrateCombo, CSliderCtrl* slider) {
    UControlUtils::FollowEntry(this, mBitrateCombo, bitrateCombo);
    mSlider = slider;
    // Slider positions are the quality values themselves, without scaling, which is why the range
    // runs from 0 to 100. The range and line size are set only if the window exists, so
    // SetControls has to be called after the slider has been created.
    if (UControlUtils::HasWindow(mSlider)) {
        mSlider->SetRange(0, 100);
        // An arrow key moves one stored step: a smaller move would round back.
        mSlider->SetLineSize(CSettingQuilloVideoOutput::kQualityStep);
    }
}

CString CDeviceSettingController::GetBitrateText(ULONG bitrate) {
    // A rate of 0 is shown as a dash and not as "0.0 kb/sec".
    if (bitrate == 0)
        return "-";
    CString text;
    // 1400000 becomes "1400.0 kb/sec" and 196500 becomes "196.5 kb/sec". Anything below 100 bits
    // is lost to rounding, so the text is not an exact copy of the rate.
    text.Format("%.1f kb/sec", bitrate * 0.001);
    return text;
}

ULONG CDeviceSettingController::ParseKilobits(const char* text) {
    // Reads whole kilobits and stops at the first character that is not a digit, so the unit may
    // stay in the text: "320.0 kb/sec" gives 320, and "196.5" gives 196. Null is replaced by an
    // empty text, which gives 0.
    long long kilobits = std::atoll(text ? text : "");
    // Zero, negative numbers and text without a leading number all come out as 0.
    if (kilobits <= 0)
        return 0;
    // The limit is tested before the multiplication, so a huge entry can't overflow. 4294967
    // kilobits is the largest value that fits in 32 bits, as 4294967000, and from 4294968 on the
    // result is held at 4294967295.
    long long bits = kilobits > 4294967LL ? 4294967295LL : kilobits * 1000;
    return static_cast<ULONG>(bits > 4294967295LL ? 4294967295LL : bits);
}

void CDeviceSettingController::PopulateBitrateCombo() {
    if (!UControlUtils::HasWindow(mBitrateCombo))
        return;
    UControlUtils::ResetContent(mBitrateCombo);
    // Each item carries its exact rate as item data next to the rounded text, and EnterBitrate
    // reads that data.
    for (int i = 0; i < mChoiceCount; ++i)
        UControlUtils::AddItem(mBitrateCombo, GetBitrateText(mChoices[i]), mChoices[i]);
}

void CDeviceSettingController::ReflectBitrate() {
    CSettingQuilloVideoOutput* setting = GetSetting();
    if (!setting || !UControlUtils::HasWindow(mBitrateCombo))
        return;
    // A typed rate need not be one of the choices, so the display can't depend on finding a
    // matching item.
    UControlUtils::SelectOrShow(mBitrateCombo, GetBitrateText(setting->GetMaxBitrate()));
}

void CDeviceSettingController::ReflectQuality() {
    CSettingQuilloVideoOutput* setting = GetSetting();
    if (!setting)
        return;
    // The slider is tested separately, so the number is still updated when there is no slider
    // window.
    if (UControlUtils::HasWindow(mSlider)) {
        mSlider->SetPos(setting->GetQuality());
        mSlider->Invalidate();
    }
    UControlUtils::SetNumber(mQualityStatic, setting->GetQuality());
}

void CDeviceSettingController::EnterBitrate() {
    CSettingQuilloVideoOutput* setting = GetSetting();
    DWORD_PTR data = 0;
    // Serves a pick from the list and takes the rate from the item data, so the rounding of the
    // text does not matter. If no data can be had, the method stops here, since the 0 in data
    // would otherwise be stored as a rate.
    if (!setting || !UControlUtils::GetSelectedData(mBitrateCombo, data))
        return;
    if (!setting->SetMaxBitrate(static_cast<ULONG>(data)))
        ReflectBitrate();
}

void CDeviceSettingController::EnterBitrateByEdit() {
    CSettingQuilloVideoOutput* setting = GetSetting();
    if (!setting || !UControlUtils::HasWindow(mBitrateCombo))
        return;
    // Serves a typed entry. The result is not looked at because the text is rewritten either way:
    // an accepted "320" still has to become "320.0 kb/sec", and a refused entry has to give way to
    // the stored rate.
    setting->SetMaxBitrate(ParseKilobits(UControlUtils::GetText(mBitrateCombo)));
    ReflectBitrate();
}

void CDeviceSettingController::EnterQuality() {
    CSettingQuilloVideoOutput* setting = GetSetting();
    if (!setting || !UControlUtils::HasWindow(mSlider))
        return;
    // The range set in SetControls keeps the position at 100 or below, so it fits into an unsigned
    // char. On false the slider goes back to the stored quality.
    if (!setting->SetQuality(static_cast<unsigned char>(mSlider->GetPos())))
        ReflectQuality();
}

void CDeviceSettingController::Refresh() {
    // Filling the combo empties it first, so the stored rate has to be shown afterwards.
    PopulateBitrateCombo();
    ReflectBitrate();
    ReflectQuality();
}

bool CDeviceSettingController::ListenToMessage(LONG message, void* p, void* q) {
    // Only a typed entry in the combo arrives this way. Picks from its list go to EnterBitrate.
    if (message == CEntryField::kEntryCommitted && UControlUtils::IsSender(p, mBitrateCombo)) {
        EnterBitrateByEdit();
        return true;
    }
    // Drops the pointer to a dying combo, which the destructor would otherwise pass on. The base
    // class still receives the message.
    if (message == kMessageBroadcasterDied)
        UControlUtils::ForgetEntry(p, mBitrateCombo);
    return CObjectController2::ListenToMessage(message, p, q);
}

bool CDeviceSettingController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA()) {
        // The codes are members because the PSP and iPod settings announce the same two changes
        // under different numbers.
        if (code == mQualityCode) {
            ReflectQuality();
            return true;
        }
        if (code == mBitrateCode) {
            ReflectBitrate();
            return true;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

// ---------------------------------------------------------------------------

CLameDllPathController::CLameDllPathController() : mPathField(nullptr), mBrowseButton(nullptr) {
    SetExpectedType(CSettingLameDll::kSettingLameDllType);
}

// Passing null ends the tie to the path field before the controller goes away.
CLameDllPathController::~CLameDllPathController() { SetControls(nullptr, nullptr); }

void CLameDllPathController::SetControls(CEntryField* pathField, CButton* browseButton) {
    // The path field is followed for its commit messages, while the button is merely remembered. A
    // click on it has to be passed to PromptFilePath by the owner.
    UControlUtils::FollowEntry(this, mPathField, pathField);
    mBrowseButton = browseButton;
}

void CLameDllPathController::ReflectFilePath() {
    CSettingLameDll* setting = static_cast<CSettingLameDll*>(GetObjectA());
    if (setting)
        UControlUtils::SetText(mPathField, setting->GetFilePath());
}

void CLameDllPathController::EnterFilePath() {
    CSettingLameDll* setting = static_cast<CSettingLameDll*>(GetObjectA());
    if (!setting || !UControlUtils::HasWindow(mPathField))
        return;
    // If the setting returns false, the field goes back to the stored path, so it does not keep
    // showing a path that is not in use.
    if (!setting->SetFilePath(UControlUtils::GetText(mPathField)))
        ReflectFilePath();
}

void CLameDllPathController::FillPrompter(CFilePrompter& prompter) {
    prompter.AddFilter("*.dll", "lame_enc.dll");
}

void CLameDllPathController::PromptFilePath() {
    CSettingLameDll* setting = static_cast<CSettingLameDll*>(GetObjectA());
    // The chosen path travels through the field, so without a field window there is no point in
    // asking.
    if (!setting || !UControlUtils::HasWindow(mPathField))
        return;
    // Declared before the prompter, which takes its address, so it is destroyed after it.
    CRegistry remembered("Open", "Lame", nullptr);
    CFilePrompter prompter(&remembered);
    FillPrompter(prompter);
    // The dialog starts from the path stored in the setting, not from text in the field that has
    // not been committed yet.
    prompter.SetDefault(setting->GetFilePath());
    // A cancelled dialog leaves both the field and the setting untouched. The count is tested
    // because the first file is read without a further check.
    if (!prompter.PromptOpen(false) || prompter.GetSelectedCount() < 1)
        return;
    CString folder;
    // The path is put into the field first because EnterFilePath reads it from there. A browsed
    // path is thus treated like a typed one, including the return to the old path if the setting
    // refuses it.
    UControlUtils::SetText(mPathField, prompter.GetFile(0, folder));
    EnterFilePath();
}

void CLameDllPathController::Refresh() { ReflectFilePath(); }

bool CLameDllPathController::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted && UControlUtils::IsSender(p, mPathField)) {
        EnterFilePath();
        return true;
    }
    if (message == kMessageBroadcasterDied)
        UControlUtils::ForgetEntry(p, mPathField);
    return CObjectController2::ListenToMessage(message, p, q);
}

bool CLameDllPathController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The change code comes from CPersistFile2 and not from the LAME setting's own class.
    if (sender && sender == GetObjectA() && code == CPersistFile2::kPersistFilePathChanged) {
        ReflectFilePath();
        return true;
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

// ---------------------------------------------------------------------------

CMinimizeTaskBarController::CMinimizeTaskBarController() : mCheck(nullptr) {
    SetExpectedType(CSettingMinimizeTaskBar::kMinimizeTaskBarType);
}

void CMinimizeTaskBarController::ReflectMinimizeTaskBar() {
    CSettingMinimizeTaskBar* setting = static_cast<CSettingMinimizeTaskBar*>(GetObjectA());
    if (setting)
        Check(mCheck, setting->GetMinimize());
}

void CMinimizeTaskBarController::EnterMinimizeTaskBar() {
    CSettingMinimizeTaskBar* setting = static_cast<CSettingMinimizeTaskBar*>(GetObjectA());
    if (!setting || !UControlUtils::HasWindow(mCheck))
        return;
    // The button's present state is taken as the wish, so this has to run after the box has
    // changed. On false the box is set back to the stored value.
    if (!setting->SetMinimize(mCheck->GetCheck() == BST_CHECKED))
        ReflectMinimizeTaskBar();
}

bool CMinimizeTaskBarController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA() &&
        code == CSettingMinimizeTaskBar::kMinimizeTaskBarMinimizeChanged) {
        // Keeps the box right when the option is changed somewhere other than this control.
        ReflectMinimizeTaskBar();
        return true;
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

// ---------------------------------------------------------------------------

CMpegAudioDecoderController::CMpegAudioDecoderController() : mLeft(nullptr), mRight(nullptr), mBoth(nullptr) {
    SetExpectedType(CSettingDecodeMpeg::kDecodeMpegType);
}

void CMpegAudioDecoderController::SetControls(CButton* left, CButton* right, CButton* both) {
    // The buttons are only remembered. Nothing is shown until ReflectChannel runs.
    mLeft = left;
    mRight = right;
    mBoth = both;
}

void CMpegAudioDecoderController::ReflectChannel() {
    CSettingDecodeMpeg* setting = static_cast<CSettingDecodeMpeg*>(GetObjectA());
    if (!setting)
        return;
    // Two stored flags are shown as three choices. Left on and right off checks only the first
    // button, and both on checks only the third. All three are written each time, so the earlier
    // mark is cleared.
    Check(mLeft, setting->GetLeft() && !setting->GetRight());
    Check(mRight, setting->GetRight() && !setting->GetLeft());
    Check(mBoth, setting->GetLeft() && setting->GetRight());
}

// Each order keeps a channel on at every step: the setting refuses to turn
// off the last one.
void CMpegAudioDecoderController::EnterLeft() {
    CSettingDecodeMpeg* setting = static_cast<CSettingDecodeMpeg*>(GetObjectA());
    if (!setting)
        return;
    // From right only, the setting passes through both and ends at left only. The results are not
    // looked at here: the buttons follow through the change notices in Respond.
    setting->SetLeft(true);
    setting->SetRight(false);
}

void CMpegAudioDecoderController::EnterRight() {
    CSettingDecodeMpeg* setting = static_cast<CSettingDecodeMpeg*>(GetObjectA());
    if (!setting)
        return;
    // The mirror image of EnterLeft: from left only, the setting passes through both and ends at
    // right only.
    setting->SetRight(true);
    setting->SetLeft(false);
}

void CMpegAudioDecoderController::EnterBoth() {
    CSettingDecodeMpeg* setting = static_cast<CSettingDecodeMpeg*>(GetObjectA());
    if (!setting)
        return;
    // Both calls only turn a channel on, so here the order does not matter.
    setting->SetRight(true);
    setting->SetLeft(true);
}

bool CMpegAudioDecoderController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // Either flag can change which of the three buttons is checked, so both codes lead to the same
    // full update.
    if (sender && sender == GetObjectA() &&
        (code == CSettingDecodeMpeg::kDecodeMpegLeftChanged ||
         code == CSettingDecodeMpeg::kDecodeMpegRightChanged)) {
        ReflectChannel();
        return true;
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}
